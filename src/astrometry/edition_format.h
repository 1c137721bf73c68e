#pragma once

// The layout of an editions file: the Chebyshev series of many almanac years fitted to
// one JPL ephemeris, written by tools/ephemeris/fit_ephemeris and read by
// loadEdition(). Every number is little-endian.
//
//   header (128 bytes)
//     0   8 bytes   magic "SXEDITN\0"
//     8   uint32    format version (kEditionFormatVersion)
//    12   8 bytes   ephemeris name, NUL-padded ("DE405")
//    20   uint32    number of editions
//    24   uint32    number of tables (kEditionTables)
//    28   12 x      per table: uint16 full terms, uint16 reduced terms,
//                   uint16 intervals, uint16 zero
//   124   uint32    zero
//   directory: per edition (40 bytes)
//     int32 year, uint32 flags (bit 0: the delta T is a prediction),
//     float64 first date, float64 last date (TDB Julian Dates), float64 delta T (s),
//     uint64 checksum of the edition's coefficient block (64-bit FNV-1a)
//   uint64 checksum of the header and the directory (64-bit FNV-1a)
//   the coefficient blocks, one per edition in directory order: for each table in
//   order, all x coefficients, then all y, then all z (float64), intervals x full each

#include <cstddef>
#include <cstdint>

namespace sx::astro::edition_format {

inline constexpr char kMagic[8] = {'S', 'X', 'E', 'D', 'I', 'T', 'N', '\0'};
inline constexpr std::uint32_t kEditionFormatVersion = 1;
inline constexpr std::size_t kHeaderBytes = 128;
inline constexpr std::size_t kDirectoryEntryBytes = 40;
inline constexpr std::size_t kChecksumBytes = 8;
inline constexpr std::uint32_t kPredictedDeltaT = 1;

// The tables of an edition: the Sun, the planets, the Earth and the Moon by body number
// 0..10, then the Earth's velocity; their term counts and intervals are those of the
// built-in 1994 series, so that one evaluation serves every edition.
struct TableLayout {
    std::uint16_t full;
    std::uint16_t reduced;
    std::uint16_t intervals;
};
inline constexpr std::size_t kEditionTables = 12;
inline constexpr TableLayout kLayout[kEditionTables] = {
    {40, 16, 1}, {200, 120, 1}, {40, 20, 1}, {50, 20, 5}, {24, 14, 1}, {10, 6, 1},
    {6, 4, 1},   {6, 4, 1},     {6, 4, 1},   {6, 4, 1},   {80, 50, 5}, {120, 10, 1},
};

// Coefficients of one edition (float64 values).
constexpr std::size_t coefficientsPerEdition() {
    std::size_t n = 0;
    for (const TableLayout& t : kLayout) n += 3u * t.full * t.intervals;
    return n;
}

// 64-bit FNV-1a of a run of bytes, continuing from `hash`.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
inline std::uint64_t fnv1a(const unsigned char* bytes, std::size_t count, std::uint64_t hash = kFnvOffset) {
    for (std::size_t k = 0; k < count; ++k) {
        hash ^= bytes[k];
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace sx::astro::edition_format
