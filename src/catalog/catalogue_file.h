#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "shell/file_result.h"

namespace sx {

// One star of a catalogue: the fields of a data record of a catalogue file, also the
// contents of a slot of the star window.
struct CatalogueRecord {
    std::string name1 = std::string(8, ' ');  // e.g. Bayer designation "ALP  AND"
    std::string name2 = std::string(8, ' ');  // e.g. proper name "ALPHERAT", may be blank
    std::string name3 = std::string(8, ' ');  // e.g. Durchmusterung number "+28    4"
    double rightAscension = 0.0;              // hours, J2000.0
    double declination = 0.0;                 // degrees, J2000.0
    double properMotionRA = 0.0;              // seconds of time per Julian century
    double properMotionDec = 0.0;             // seconds of arc per Julian century
    float parallax = 0.0f;                    // seconds of arc
    float radialVelocity = 0.0f;              // km/s
    float magnitude = 0.0f;                   // visual magnitude
};

// The header record of a catalogue file.
struct CatalogueHeader {
    std::string recordCount;  // 8 characters: the number of data records, as text
    std::string catalogueId;  // 60 characters of free text
};

// A catalogue file: fixed records of 68 bytes, record 1 the header, data record k in
// record k + 1. Texts are code page 437, blank-padded; numbers are IEEE 754, least
// significant byte first:
//   bytes  0-7 name1, 8-15 name2, 16-23 name3, 24-31 right ascension, 32-39 declination,
//          40-47 proper motion in RA, 48-55 in declination (binary64), 56-59 parallax,
//          60-63 radial velocity, 64-67 magnitude (binary32).
// Every read is checked against the file: a record the file does not hold in full is a
// failed read, never a read beyond it.
class CatalogueFile {
public:
    static constexpr std::size_t kRecordBytes = 68;

    using Result = FileResult;

    CatalogueFile() = default;
    ~CatalogueFile();
    CatalogueFile(const CatalogueFile&) = delete;
    CatalogueFile& operator=(const CatalogueFile&) = delete;

    // Opens an existing file for reading (closing the one open before).
    Result open(const std::string& path);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    void swap(CatalogueFile& other) noexcept { std::swap(fd_, other.fd_); }

    std::optional<CatalogueHeader> readHeader() const;
    // Data record k (k >= 1), that is record k + 1 of the file.
    std::optional<CatalogueRecord> readData(std::int32_t k) const;
    // The first `length` bytes of record n (n >= 1) of the file.
    std::optional<std::string> readRecordBytes(std::int64_t n, std::size_t length) const;

private:
    int fd_ = -1;
};

// The bytes of a header and of a data record, as a catalogue file holds them.
std::string encodeHeader(std::string_view recordCount, std::string_view catalogueId);
std::string encodeRecord(const CatalogueRecord& record);
// The record a data record's 68 bytes hold (bytes.size() must be 68).
CatalogueRecord decodeRecord(std::string_view bytes);

}  // namespace sx
