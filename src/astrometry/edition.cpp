#include "astrometry/edition.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "astrometry/edition_format.h"
#include "astrometry/time_scales.h"

namespace sx::astro {

namespace fmt = edition_format;

namespace {

// Julian Date of 0h of a Gregorian calendar date.
double julianDate(int year, int month, int day) {
    const int a = (14 - month) / 12;
    const int y = year + 4800 - a;
    const int m = month + 12 * a - 3;
    const long jdn = day + (153 * m + 2) / 5 + 365L * y + y / 4 - y / 100 + y / 400 - 32045;
    return static_cast<double>(jdn) - 0.5;
}

SeriesSpan spanFromDates(double first, double last) {
    return SeriesSpan{last, first, 0.5 * (first + last), 0.5 * (last - first)};
}

// Little-endian readers over a byte buffer whose size the caller has checked.
std::uint64_t readUnsigned(const unsigned char* p, int bytes) {
    std::uint64_t v = 0;
    for (int k = bytes - 1; k >= 0; --k) v = (v << 8) | p[k];
    return v;
}
std::uint32_t u32(const unsigned char* p) { return static_cast<std::uint32_t>(readUnsigned(p, 4)); }
std::uint16_t u16(const unsigned char* p) { return static_cast<std::uint16_t>(readUnsigned(p, 2)); }
double f64(const unsigned char* p) { return std::bit_cast<double>(readUnsigned(p, 8)); }

// The whole file: editions files are a few megabytes.
bool readFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::string("cannot be opened - ") + std::strerror(errno);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot be read";
        return false;
    }
    return true;
}

constexpr std::size_t kBlockBytes = fmt::coefficientsPerEdition() * 8;

// The header and directory of an editions file, checked: the format, the layout of the
// tables, the directory's checksum, each entry's dates and delta T, and the file's size.
bool readDirectory(const std::vector<unsigned char>& bytes, std::vector<EditionSummary>& out, std::string& error) {
    if (bytes.size() < fmt::kHeaderBytes) {
        error = "is truncated (no complete header)";
        return false;
    }
    const unsigned char* b = bytes.data();
    if (std::memcmp(b, fmt::kMagic, sizeof fmt::kMagic) != 0) {
        error = "is not an editions file";
        return false;
    }
    if (u32(b + 8) != fmt::kEditionFormatVersion) {
        error = "has format version " + std::to_string(u32(b + 8)) + ", this program reads version " +
                std::to_string(fmt::kEditionFormatVersion);
        return false;
    }
    char name[9] = {};
    std::memcpy(name, b + 12, 8);
    const std::uint32_t count = u32(b + 20);
    bool layoutOk = u32(b + 24) == fmt::kEditionTables;
    for (std::size_t k = 0; layoutOk && k < fmt::kEditionTables; ++k) {
        const unsigned char* t = b + 28 + 8 * k;
        layoutOk = u16(t) == fmt::kLayout[k].full && u16(t + 2) == fmt::kLayout[k].reduced &&
                   u16(t + 4) == fmt::kLayout[k].intervals;
    }
    if (!layoutOk) {
        error = "has series of another layout";
        return false;
    }
    const std::size_t directoryEnd = fmt::kHeaderBytes + std::size_t{count} * fmt::kDirectoryEntryBytes;
    const std::size_t dataStart = directoryEnd + fmt::kChecksumBytes;
    if (count == 0 || count > 1000 || bytes.size() < dataStart) {
        error = "is truncated (incomplete directory)";
        return false;
    }
    if (fmt::fnv1a(b, directoryEnd) != readUnsigned(b + directoryEnd, 8)) {
        error = "is corrupted (the checksum of its directory differs)";
        return false;
    }
    if (bytes.size() != dataStart + std::size_t{count} * kBlockBytes) {
        error = bytes.size() < dataStart + std::size_t{count} * kBlockBytes ? "is truncated (series missing)"
                                                                            : "has bytes after its last edition";
        return false;
    }
    out.clear();
    for (std::uint32_t k = 0; k < count; ++k) {
        const unsigned char* e = b + fmt::kHeaderBytes + std::size_t{k} * fmt::kDirectoryEntryBytes;
        EditionSummary s;
        s.year = static_cast<std::int32_t>(u32(e));
        s.ephemeris = name;
        s.deltaTPredicted = (u32(e + 4) & fmt::kPredictedDeltaT) != 0;
        const double first = f64(e + 8), last = f64(e + 16);
        s.deltaT = f64(e + 24);
        s.span = spanFromDates(first, last);
        if (!std::isfinite(first) || !std::isfinite(last) || last - first < 300.0 || last - first > 500.0 ||
            !std::isfinite(s.deltaT) || std::fabs(s.deltaT) > 1000.0) {
            error = "is corrupted (edition " + std::to_string(k + 1) + " has impossible dates or delta T)";
            return false;
        }
        out.push_back(s);
    }
    return true;
}

// The checksum of edition `index`'s coefficient block.
bool blockIntact(const std::vector<unsigned char>& bytes, std::size_t index) {
    const std::uint32_t count = u32(bytes.data() + 20);
    const std::size_t directoryEnd = fmt::kHeaderBytes + std::size_t{count} * fmt::kDirectoryEntryBytes;
    const unsigned char* block = bytes.data() + directoryEnd + fmt::kChecksumBytes + index * kBlockBytes;
    const unsigned char* entry = bytes.data() + fmt::kHeaderBytes + index * fmt::kDirectoryEntryBytes;
    return fmt::fnv1a(block, kBlockBytes) == readUnsigned(entry + 32, 8);
}

}  // namespace

double Edition::tdtOfUt(double ut) const { return ut + deltaT / kSecondsPerDay; }

const Edition& builtinEdition() {
    static const Edition edition = [] {
        Edition e;
        e.bodies = data::kBodySeries;
        e.earthVelocity = data::kEarthVelocitySeries;
        return e;
    }();
    return edition;
}

SeriesSpan spanOfYear(int year) { return spanFromDates(julianDate(year - 1, 12, 15), julianDate(year + 1, 1, 19)); }

EditionLoad listEditions(const std::string& path) {
    EditionLoad result;
    std::vector<unsigned char> bytes;
    if (!readFile(path, bytes, result.error) || !readDirectory(bytes, result.editions, result.error)) return result;
    for (std::size_t k = 0; k < result.editions.size(); ++k) {
        if (!blockIntact(bytes, k)) {
            result.error = "is corrupted (the series of " + std::to_string(result.editions[k].year) + " fail their checksum)";
            return result;
        }
    }
    return result;
}

EditionLoad loadEdition(const std::string& path, int year) {
    EditionLoad result;
    std::vector<unsigned char> bytes;
    if (!readFile(path, bytes, result.error) || !readDirectory(bytes, result.editions, result.error)) return result;
    std::size_t index = 0;
    while (index < result.editions.size() && result.editions[index].year != year) ++index;
    if (index == result.editions.size()) {
        result.error = "has no edition for " + std::to_string(year);
        return result;
    }
    const EditionSummary& s = result.editions[index];
    const SeriesSpan expected = spanOfYear(year);
    if (s.span.firstDate != expected.firstDate || s.span.lastDate != expected.lastDate) {
        result.error = "is corrupted (the span of " + std::to_string(year) + " is not its year's)";
        return result;
    }
    if (!blockIntact(bytes, index)) {
        result.error = "is corrupted (the series of " + std::to_string(year) + " fail their checksum)";
        return result;
    }

    auto edition = std::make_unique<Edition>();
    edition->year = year;
    edition->ephemeris = s.ephemeris;
    edition->span = s.span;
    edition->deltaT = s.deltaT;
    edition->deltaTPredicted = s.deltaTPredicted;
    const std::uint32_t count = u32(bytes.data() + 20);
    const unsigned char* block = bytes.data() + fmt::kHeaderBytes + std::size_t{count} * fmt::kDirectoryEntryBytes +
                                 fmt::kChecksumBytes + index * kBlockBytes;
    edition->coefficients.resize(fmt::coefficientsPerEdition());
    for (std::size_t k = 0; k < edition->coefficients.size(); ++k) {
        edition->coefficients[k] = f64(block + 8 * k);
        if (!std::isfinite(edition->coefficients[k])) {
            result.error = "is corrupted (a coefficient of " + std::to_string(year) + " is not a number)";
            return result;
        }
    }
    std::size_t at = 0;
    for (std::size_t t = 0; t < fmt::kEditionTables; ++t) {
        const fmt::TableLayout& layout = fmt::kLayout[t];
        const std::size_t n = std::size_t{layout.full} * layout.intervals;
        const std::span<const double> all(edition->coefficients);
        const data::BodySeries series{all.subspan(at, n), all.subspan(at + n, n), all.subspan(at + 2 * n, n),
                                      static_cast<std::int16_t>(layout.full), static_cast<std::int16_t>(layout.reduced)};
        at += 3 * n;
        if (t < 11) {
            edition->bodies[t] = series;
        } else {
            edition->earthVelocity = series;
        }
    }
    result.edition = std::move(edition);
    return result;
}

}  // namespace sx::astro
