#pragma once

#include <string>
#include <vector>

#include "reports/almanac/almanac_pages.h"
#include "shell/screen.h"

#include "shell/whole_file.h"

namespace sx {

// printOpening — one opening of the daily pages as report lines: the title with delta T,
// the left page (Aries and the planets hour by hour, their v, d, SHA and meridian
// passages), the stars, the right page (the Sun and the Moon hour by hour, SD, the
// equation of time, the Moon's passages, age and phase) and the events at the standard
// latitudes.
void printOpening(const Opening& opening, ReportLines& out);

// Report lines gathered for a file or a printed page: without their control column,
// control characters shown as '?', in UTF-8 or (for another locale) ASCII.
class GatheredLines final : public ReportLines {
public:
    explicit GatheredLines(bool utf8) : utf8_(utf8) {}
    void report(const Line& line) override;
    // The lines, each ended by a line feed.
    std::string text() const;

    std::vector<std::string> lines;

private:
    bool utf8_;
};

// Report lines written into a file as they come, as GatheredLines encodes them.
class FileLines final : public ReportLines {
public:
    FileLines(WholeFile& file, bool utf8) : file_(file), utf8_(utf8) {}
    void report(const Line& line) override;
    // What is held written into the file; its first failure.
    FileResult flush();

private:
    WholeFile& file_;
    bool utf8_;
    std::string pending_;
};

// The three parts of an opening, each under the opening's title: a page each in print.
enum class OpeningPart { Planets, SunAndMoon, StarsAndEvents };
void printOpeningPart(const Opening& opening, OpeningPart part, ReportLines& out);

}  // namespace sx
