#pragma once

// Fuzz targets: each takes arbitrary bytes and must neither crash, read outside a buffer,
// hang nor show undefined behaviour. libFuzzer drives them (tests/fuzz/fuzz_main.cpp,
// built with -DSTARCODEXARIUM_FUZZ=ON and clang); the tests replay the committed corpus.

#include <cstddef>
#include <cstdint>

namespace sx::fuzz {

// The settings file reader.
void settingsFile(const std::uint8_t* data, std::size_t size);
// Date entry and the formatters on arbitrary doubles and parameters.
void dateAndFormatting(const std::uint8_t* data, std::size_t size);
// A catalogue file of arbitrary bytes: Change Catalog, its listing, and lookups that page.
void catalogueFile(const std::uint8_t* data, std::size_t size);
// The terminal key decoder over an arbitrary byte stream.
void keyDecoder(const std::uint8_t* data, std::size_t size);
// The whole program with the bytes as its input.
void wholeProgram(const std::uint8_t* data, std::size_t size);
// An editions file of arbitrary bytes: its listing and the loading of a year.
void editionFile(const std::uint8_t* data, std::size_t size);
// The command line of a report (words split at NUL bytes), an ISO date and a typed answer
// line read as a terminal's.
void commandLine(const std::uint8_t* data, std::size_t size);

// A sights file of arbitrary bytes reduced by the sight report, as CSV and as text.
void sightsFile(const std::uint8_t* data, std::size_t size);

// The parsers of a zone (offsets, names, the rules of compiled zone files), of an angle and
// of an ISO date, on the same text.
void zoneAngleDate(const std::uint8_t* data, std::size_t size);

// A fresh working directory for the targets that read and write files.
void enterScratchDirectory();

}  // namespace sx::fuzz
