/*
 * Reads and writes the fixed 68-byte records of a catalogue file. CatalogueFile holds one
 * read-only descriptor. readRecordBytes is the only method that touches the file, and readHeader
 * and readData cut up or decode what it returns, so each read is positional and limited by the
 * file's real length. decodeRecord, encodeHeader and encodeRecord convert between records and
 * bytes without a file. Names are padded to fixed widths, and numbers are stored least significant
 * byte first whatever the host's byte order.
 */
#include "catalog/catalogue_file.h"

#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>

namespace sx {

namespace {

// Byte k lands in bits 8k to 8k+7, so the result does not depend on the host's byte order. The
// cast through unsigned char stops a byte of 0x80 or more from sign-extending into the higher
// bits.
template <typename Unsigned>
Unsigned fromLittleEndian(const char* bytes) {
    Unsigned value = 0;
    for (std::size_t k = 0; k < sizeof(Unsigned); ++k)
        value |= static_cast<Unsigned>(static_cast<unsigned char>(bytes[k])) << (8 * k);
    return value;
}

template <typename Unsigned>
void toLittleEndian(Unsigned value, std::string& out) {
    for (std::size_t k = 0; k < sizeof(Unsigned); ++k) out += static_cast<char>((value >> (8 * k)) & 0xFF);
}

double readDouble(const char* bytes) { return std::bit_cast<double>(fromLittleEndian<std::uint64_t>(bytes)); }
float readFloat(const char* bytes) { return std::bit_cast<float>(fromLittleEndian<std::uint32_t>(bytes)); }

// Cuts longer text and fills shorter text with blanks, so a field always takes exactly width
// bytes; "VEGA" at width 8 becomes "VEGA" followed by four blanks.
std::string padded(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

}  // namespace

CatalogueFile::~CatalogueFile() { close(); }

CatalogueFile::Result CatalogueFile::open(const std::string& path) {
    // Closing first means a failed open leaves no file open, rather than the one opened before.
    close();
    // c_str() would end the name at the NUL and so name a different file.
    if (path.find('\0') != std::string::npos) return Result{false, "the name contains a NUL character"};
    // Not blocking on the open: a name that is a pipe must give a message, not a hang.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return Result{false, std::strerror(errno)};
    struct stat info {};
    // fstat on the descriptor checks the very file that was opened; a directory or device is
    // refused and its descriptor closed.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Result{false, "not a regular file"};
    }
    fd_ = fd;
    return {};
}

void CatalogueFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::optional<std::string> CatalogueFile::readRecordBytes(std::int64_t n, std::size_t length) const {
    if (fd_ < 0 || n < 1 || length > kRecordBytes) return std::nullopt;
    std::string bytes(length, '\0');
    // Record n starts (n - 1) * 68 bytes in; for example, record 3 starts at byte 136.
    const off_t offset = static_cast<off_t>(n - 1) * static_cast<off_t>(kRecordBytes);
    std::size_t got = 0;
    // pread may return fewer bytes than asked, so it repeats from where it stopped and retries
    // after an interruption. pread leaves the file position alone, which lets this method stay
    // const.
    while (got < length) {
        const ssize_t r = ::pread(fd_, bytes.data() + got, length - got, offset + static_cast<off_t>(got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return std::nullopt;  // the file ends inside the record, or cannot be read
        got += static_cast<std::size_t>(r);
    }
    return bytes;
}

std::optional<CatalogueHeader> CatalogueFile::readHeader() const {
    const auto bytes = readRecordBytes(1, kRecordBytes);
    if (!bytes) return std::nullopt;
    return CatalogueHeader{bytes->substr(0, 8), bytes->substr(8, 60)};
}

std::optional<CatalogueRecord> CatalogueFile::readData(std::int32_t k) const {
    if (k < 1) return std::nullopt;
    const auto bytes = readRecordBytes(static_cast<std::int64_t>(k) + 1, kRecordBytes);
    if (!bytes) return std::nullopt;
    const CatalogueRecord r = decodeRecord(*bytes);
    // A field that is not a number would give places that are not numbers either: the
    // record cannot be read, as a record missing from the file cannot.
    for (const double v : {r.rightAscension, r.declination, r.properMotionRA, r.properMotionDec,
                           static_cast<double>(r.parallax), static_cast<double>(r.radialVelocity),
                           static_cast<double>(r.magnitude)}) {
        if (!std::isfinite(v)) return std::nullopt;
    }
    return r;
}

CatalogueRecord decodeRecord(std::string_view bytes) {
    CatalogueRecord r;
    // A buffer shorter than a record gives the default record: blank names and zero numbers.
    if (bytes.size() < CatalogueFile::kRecordBytes) return r;
    const char* b = bytes.data();
    r.name1 = std::string(b, 8);
    r.name2 = std::string(b + 8, 8);
    r.name3 = std::string(b + 16, 8);
    r.rightAscension = readDouble(b + 24);
    r.declination = readDouble(b + 32);
    r.properMotionRA = readDouble(b + 40);
    r.properMotionDec = readDouble(b + 48);
    r.parallax = readFloat(b + 56);
    r.radialVelocity = readFloat(b + 60);
    r.magnitude = readFloat(b + 64);
    return r;
}

std::string encodeHeader(std::string_view recordCount, std::string_view catalogueId) {
    return padded(recordCount, 8) + padded(catalogueId, 60);
}

std::string encodeRecord(const CatalogueRecord& r) {
    // Three names of 8 bytes, four doubles of 8 bytes and three floats of 4 bytes make 68 bytes,
    // exactly one record.
    std::string out = padded(r.name1, 8) + padded(r.name2, 8) + padded(r.name3, 8);
    for (const double d : {r.rightAscension, r.declination, r.properMotionRA, r.properMotionDec})
        toLittleEndian(std::bit_cast<std::uint64_t>(d), out);
    for (const float f : {r.parallax, r.radialVelocity, r.magnitude}) toLittleEndian(std::bit_cast<std::uint32_t>(f), out);
    return out;
}

}  // namespace sx
