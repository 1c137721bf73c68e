#include "astrometry/edition.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include "astrometry/calendar.h"
#include "astrometry/edition_format.h"
#include "astrometry/time_scales.h"

namespace sx::astro {

namespace fmt = edition_format;

namespace {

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

constexpr std::size_t kBlockBytes = fmt::coefficientsPerEdition() * 8;
// More editions than any file of one ephemeris can hold (a year each, 1000 years).
constexpr std::uint32_t kMostEditions = 1000;

// An editions file open for reading: its header and directory are read and checked
// whole; of the coefficients, only the blocks asked for are read.
class EditionFile {
public:
    // Opens the file and checks the format, the layout of the tables, the directory's
    // checksum, each entry's dates and delta T, and the file's size.
    bool open(const std::string& path, std::string& error) {
        in_.open(path, std::ios::binary);
        if (!in_) {
            error = std::string("cannot be opened - ") + std::strerror(errno);
            return false;
        }
        in_.seekg(0, std::ios::end);
        const std::streamoff size = in_.tellg();
        if (size < 0) {
            error = "cannot be read";
            return false;
        }
        size_ = static_cast<std::uint64_t>(size);
        return readHead(error);
    }

    const std::vector<EditionSummary>& editions() const { return editions_; }

    // The coefficient block of edition `index`, its checksum verified.
    bool block(std::size_t index, std::vector<unsigned char>& out, std::string& error) {
        out.resize(kBlockBytes);
        if (!readAt(dataStart_ + index * kBlockBytes, out.data(), kBlockBytes)) {
            error = "cannot be read";
            return false;
        }
        const unsigned char* entry = head_.data() + fmt::kHeaderBytes + index * fmt::kDirectoryEntryBytes;
        if (fmt::fnv1a(out.data(), kBlockBytes) != readUnsigned(entry + 32, 8)) {
            error = "is corrupted (the series of " + std::to_string(editions_[index].year) + " fail their checksum)";
            return false;
        }
        return true;
    }

private:
    bool readAt(std::uint64_t offset, unsigned char* to, std::size_t count) {
        if (offset + count > size_) return false;
        in_.clear();
        in_.seekg(static_cast<std::streamoff>(offset));
        in_.read(reinterpret_cast<char*>(to), static_cast<std::streamsize>(count));
        return in_.gcount() == static_cast<std::streamsize>(count);
    }

    bool readHead(std::string& error) {
        head_.resize(fmt::kHeaderBytes);
        if (!readAt(0, head_.data(), fmt::kHeaderBytes)) {
            error = "is truncated (no complete header)";
            return false;
        }
        const unsigned char* b = head_.data();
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
        // The count is checked before anything is sized by it: a damaged count must not
        // ask for gigabytes.
        if (count == 0 || count > kMostEditions) {
            error = "is corrupted (it counts " + std::to_string(count) + " editions)";
            return false;
        }
        const std::size_t directoryEnd = fmt::kHeaderBytes + std::size_t{count} * fmt::kDirectoryEntryBytes;
        dataStart_ = directoryEnd + fmt::kChecksumBytes;
        head_.resize(dataStart_);
        if (!readAt(fmt::kHeaderBytes, head_.data() + fmt::kHeaderBytes, dataStart_ - fmt::kHeaderBytes)) {
            error = "is truncated (incomplete directory)";
            return false;
        }
        b = head_.data();
        if (fmt::fnv1a(b, directoryEnd) != readUnsigned(b + directoryEnd, 8)) {
            error = "is corrupted (the checksum of its directory differs)";
            return false;
        }
        const std::uint64_t expected = dataStart_ + std::uint64_t{count} * kBlockBytes;
        if (size_ != expected) {
            error = size_ < expected ? "is truncated (series missing)" : "has bytes after its last edition";
            return false;
        }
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
            editions_.push_back(s);
        }
        return true;
    }

    std::ifstream in_;
    std::uint64_t size_ = 0;
    std::size_t dataStart_ = 0;
    std::vector<unsigned char> head_;  // the header, the directory and its checksum
    std::vector<EditionSummary> editions_;
};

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

SeriesSpan spanOfYear(int year) { return spanFromDates(julianDateOf(year - 1, 12, 15), julianDateOf(year + 1, 1, 19)); }

EditionLoad listEditions(const std::string& path) {
    EditionLoad result;
    EditionFile file;
    if (!file.open(path, result.error)) return result;
    std::vector<unsigned char> block;
    for (std::size_t k = 0; k < file.editions().size(); ++k)
        if (!file.block(k, block, result.error)) return result;
    result.editions = file.editions();
    return result;
}

EditionLoad loadEdition(const std::string& path, int year) {
    EditionLoad result;
    EditionFile file;
    if (!file.open(path, result.error)) return result;
    const std::vector<EditionSummary>& editions = file.editions();
    std::size_t index = 0;
    while (index < editions.size() && editions[index].year != year) ++index;
    if (index == editions.size()) {
        result.error = "has no edition for " + std::to_string(year);
        return result;
    }
    const EditionSummary& s = editions[index];
    const SeriesSpan expected = spanOfYear(year);
    if (s.span.firstDate != expected.firstDate || s.span.lastDate != expected.lastDate) {
        result.error = "is corrupted (the span of " + std::to_string(year) + " is not its year's)";
        return result;
    }
    std::vector<unsigned char> block;
    if (!file.block(index, block, result.error)) return result;

    auto edition = std::make_unique<Edition>();
    edition->year = year;
    edition->ephemeris = s.ephemeris;
    edition->span = s.span;
    edition->deltaT = s.deltaT;
    edition->deltaTPredicted = s.deltaTPredicted;
    edition->coefficients.resize(fmt::coefficientsPerEdition());
    for (std::size_t k = 0; k < edition->coefficients.size(); ++k) {
        edition->coefficients[k] = f64(block.data() + 8 * k);
        if (!std::isfinite(edition->coefficients[k])) {
            result.error = "is corrupted (a coefficient of " + std::to_string(year) + " is not a number)";
            return result;
        }
    }
    std::size_t at = 0;
    const std::span<const double> all(edition->coefficients);
    for (std::size_t t = 0; t < fmt::kEditionTables; ++t) {
        const fmt::TableLayout& layout = fmt::kLayout[t];
        const std::size_t n = std::size_t{layout.full} * layout.intervals;
        const data::BodySeries series{all.subspan(at, n), all.subspan(at + n, n), all.subspan(at + 2 * n, n),
                                      static_cast<std::int16_t>(layout.full), static_cast<std::int16_t>(layout.reduced)};
        at += 3 * n;
        if (t < 11) {
            edition->bodies[t] = series;
        } else {
            edition->earthVelocity = series;
        }
    }
    result.editions = editions;
    result.edition = std::move(edition);
    return result;
}

}  // namespace sx::astro
