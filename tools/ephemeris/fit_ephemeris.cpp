// Fits the almanac's Chebyshev series to a JPL ephemeris: the built-in 1994 series to
// DE200, and the editions of the years 1961..2058 to DE405.
//
// For each table (the Sun, the planets, the Earth's position and velocity, the
// geocentric Moon) and each interval of its layout, the series of the table's full
// length is the Chebyshev interpolant at the nodes of that interval: for N terms the
// function is sampled at t_k = cos(pi (k + 1/2) / N) and c_j = 2/N sum_k f_k cos(pi j
// (k + 1/2) / N), with the first coefficient counted half in the sum. The reduced series
// are the leading terms of the same series. An edition of year Y spans December 15.0 of
// Y - 1 to January 19.0 of Y + 1 (TDB), 400 or 401 days; the Earth and the Moon have five
// equal sub-intervals of it.
//
// The ephemerides are read with casacore's MeasJPL (Debian: casacore-dev,
// casacore-data-jpl-de200, casacore-data-jpl-de405). MeasJPL gives barycentric positions
// and velocities in AU and AU/day on the J2000 equator and equinox, argument MJD(TDB). Its
// Moon is the Earth-Moon barycentre plus the geocentric Moon, so the geocentric Moon is
// (Moon - Earth) / (1 + 1 / (1 + EMRAT)).
//
// Usage (run by tools/ephemeris/regenerate.sh):
//   fit_ephemeris de200 SERIES_SOURCE FIT_REPORT
//   fit_ephemeris de405 DELTA_T_CSV EDITIONS_FILE FIT_REPORT [YEAR...]

#include <casacore/casa/Arrays/Vector.h>
#include <casacore/casa/Quanta/MVEpoch.h>
#include <casacore/casa/aips.h>
#include <casacore/measures/Measures/MeasJPL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "astrometry/calendar.h"
#include "astrometry/chebyshev.h"
#include "astrometry/edition_format.h"

namespace {

namespace fmt = sx::astro::edition_format;

constexpr double kPi = 3.14159265358979323846;
constexpr int kSubIntervals = 5;

using Vec3 = std::array<double, 3>;
using Vec6 = std::array<double, 6>;

// The dates an edition covers (TDB Julian Dates).
struct Span {
    double first;
    double last;
    double middle() const { return 0.5 * (first + last); }
    double half() const { return 0.5 * (last - first); }
};

Span editionSpan(int year) {
    return Span{sx::astro::julianDateOf(year - 1, 12, 15), sx::astro::julianDateOf(year + 1, 1, 19)};
}

struct Ephemeris {
    casacore::MeasJPL::Files file;
    const char* name;
};

Vec6 jpl(const Ephemeris& e, casacore::MeasJPL::Types type, double jd) {
    // MJD split into its whole day and fraction so that the date keeps its digits.
    const double mjd = jd - 2400000.5;
    const double day = std::floor(mjd);
    casacore::Vector<casacore::Double> value(6);
    if (!casacore::MeasJPL::get(value, e.file, type, casacore::MVEpoch(day, mjd - day))) {
        std::fprintf(stderr, "fit_ephemeris: %s has no value for type %d at JD %.6f\n", e.name, static_cast<int>(type), jd);
        std::exit(1);
    }
    return Vec6{value[0], value[1], value[2], value[3], value[4], value[5]};
}

double emrat(const Ephemeris& e) {
    casacore::Double value = 0.0;
    if (!casacore::MeasJPL::getConst(value, e.file, "EMRAT")) {
        std::fprintf(stderr, "fit_ephemeris: %s has no EMRAT\n", e.name);
        std::exit(1);
    }
    return value;
}

struct Table {
    std::string name;    // for the report
    std::string ident;   // C++ name stem
    std::function<Vec3(double)> truth;
    bool subIntervals;
    int full;
    int reduced;
    const char* unit;
};

// The twelve tables in the order of the editions file: bodies 0..10, then the Earth's
// velocity. Term counts and intervals are the editions file's layout.
std::vector<Table> tablesOf(const Ephemeris& e) {
    using casacore::MeasJPL;
    const double moonScale = 1.0 + 1.0 / (1.0 + emrat(e));
    auto position = [&e](MeasJPL::Types type) {
        return [&e, type](double jd) {
            const Vec6 v = jpl(e, type, jd);
            return Vec3{v[0], v[1], v[2]};
        };
    };
    std::vector<Table> tables = {
        {"Sun", "Sun", position(MeasJPL::SUN), false, 0, 0, "AU"},
        {"Mercury", "Mercury", position(MeasJPL::MERCURY), false, 0, 0, "AU"},
        {"Venus", "Venus", position(MeasJPL::VENUS), false, 0, 0, "AU"},
        {"Earth", "Earth", position(MeasJPL::EARTH), true, 0, 0, "AU"},
        {"Mars", "Mars", position(MeasJPL::MARS), false, 0, 0, "AU"},
        {"Jupiter", "Jupiter", position(MeasJPL::JUPITER), false, 0, 0, "AU"},
        {"Saturn", "Saturn", position(MeasJPL::SATURN), false, 0, 0, "AU"},
        {"Uranus", "Uranus", position(MeasJPL::URANUS), false, 0, 0, "AU"},
        {"Neptune", "Neptune", position(MeasJPL::NEPTUNE), false, 0, 0, "AU"},
        {"Pluto", "Pluto", position(MeasJPL::PLUTO), false, 0, 0, "AU"},
        {"Moon (geocentric)", "Moon",
         [&e, moonScale](double jd) {
             const Vec6 moon = jpl(e, MeasJPL::MOON, jd);
             const Vec6 earth = jpl(e, MeasJPL::EARTH, jd);
             return Vec3{(moon[0] - earth[0]) / moonScale, (moon[1] - earth[1]) / moonScale,
                         (moon[2] - earth[2]) / moonScale};
         },
         true, 0, 0, "AU"},
        {"Earth velocity", "EarthVelocity",
         [&e](double jd) {
             const Vec6 v = jpl(e, MeasJPL::EARTH, jd);
             return Vec3{v[3], v[4], v[5]};
         },
         false, 0, 0, "AU/day"},
    };
    for (std::size_t k = 0; k < tables.size(); ++k) {
        tables[k].full = fmt::kLayout[k].full;
        tables[k].reduced = fmt::kLayout[k].reduced;
        if ((fmt::kLayout[k].intervals == kSubIntervals) != tables[k].subIntervals) std::abort();
    }
    return tables;
}

struct Fitted {
    std::array<std::vector<double>, 3> coefficients;  // x, y, z
};

Fitted fit(const Table& table, const Span& span) {
    Fitted out;
    const int intervals = table.subIntervals ? kSubIntervals : 1;
    const double length = (span.last - span.first) / intervals;
    const int n = table.full;
    for (int m = 0; m < intervals; ++m) {
        const double start = span.first + length * m;
        const double end = m + 1 == intervals ? span.last : start + length;
        const double mid = 0.5 * (start + end);
        const double half = 0.5 * (end - start);
        std::vector<Vec3> samples(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) samples[static_cast<std::size_t>(k)] = table.truth(mid + half * std::cos(kPi * (k + 0.5) / n));
        for (int axis = 0; axis < 3; ++axis) {
            for (int j = 0; j < n; ++j) {
                double sum = 0.0;
                for (int k = 0; k < n; ++k)
                    sum += samples[static_cast<std::size_t>(k)][static_cast<std::size_t>(axis)] * std::cos(kPi * j * (k + 0.5) / n);
                out.coefficients[static_cast<std::size_t>(axis)].push_back(2.0 * sum / n);
            }
        }
    }
    return out;
}

// The series at a date, choosing the interval as the program does: a boundary date
// belongs to the later interval, the last date is the end of the last one.
Vec3 evaluate(const Table& table, const Fitted& f, const Span& span, double jd, int terms) {
    std::size_t first = 0;
    double t = (jd - span.middle()) / span.half();
    if (table.subIntervals) {
        const double length = 2.0 * span.half() / kSubIntervals;
        int m = static_cast<int>(std::trunc((jd - span.first) / length));
        if (m > kSubIntervals - 1) m = kSubIntervals - 1;
        first = static_cast<std::size_t>(m * table.full);
        t = (jd - (span.first + length * m + length / 2)) / (length / 2);
    }
    Vec3 v{};
    for (std::size_t axis = 0; axis < 3; ++axis) v[axis] = sx::astro::chebyshevSum(f.coefficients[axis].data() + first, terms, t);
    return v;
}

double distance(const Vec3& a, const Vec3& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The largest distance of the full and the reduced series from the ephemeris over
// `instants` dates spread evenly over the span, both ends included.
struct Worst {
    double full = 0.0;
    double reduced = 0.0;
};
Worst worstDifference(const Table& t, const Fitted& f, const Span& span, int instants) {
    Worst w;
    for (int i = 0; i < instants; ++i) {
        const double jd = span.first + (span.last - span.first) * i / (instants - 1);
        const Vec3 truth = t.truth(jd);
        w.full = std::max(w.full, distance(evaluate(t, f, span, jd, t.full), truth));
        w.reduced = std::max(w.reduced, distance(evaluate(t, f, span, jd, t.reduced), truth));
    }
    return w;
}

void writeArray(std::FILE* out, const std::string& name, const std::vector<double>& values) {
    std::fprintf(out, "constexpr double %s[%zu] = {\n", name.c_str(), values.size());
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (k % 3 == 0) std::fprintf(out, "    ");
        std::fprintf(out, "%.17g,", values[k]);
        std::fprintf(out, (k % 3 == 2 || k + 1 == values.size()) ? "\n" : " ");
    }
    std::fprintf(out, "};\n");
}

// ---- DE200: the built-in 1994 series as C++ source --------------------------------

int fitDe200(const char* sourcePath, const char* reportPath) {
    const Ephemeris de200{casacore::MeasJPL::DE200, "DE200"};
    const Span span = editionSpan(1994);
    constexpr int kReportInstants = 20001;  // every 0.02 day over the 400 days
    const std::vector<Table> tables = tablesOf(de200);
    std::vector<Fitted> fitted;
    for (const Table& t : tables) fitted.push_back(fit(t, span));

    std::FILE* out = std::fopen(sourcePath, "w");
    if (out == nullptr) {
        std::perror(sourcePath);
        return 1;
    }
    std::fprintf(out,
                 "// Chebyshev series of the Sun, the Moon and the planets, 1993 December 15.0 to 1995\n"
                 "// January 19.0 (TDB), fitted to the JPL DE200 ephemeris (Standish 1990, read with\n"
                 "// casacore's MeasJPL from Debian's casacore-data-jpl-de200) by interpolation at the\n"
                 "// Chebyshev nodes of each interval. AU and AU/day, mean equator and equinox of J2000.0.\n"
                 "// Generated by tools/ephemeris/fit_ephemeris; generated; do not edit.\n"
                 "// Regenerate: tools/ephemeris/regenerate.sh (the fit report is tools/ephemeris/FIT_REPORT.md)\n"
                 "\n"
                 "#include \"data/ephemeris_series.h\"\n"
                 "\n"
                 "namespace sx::data {\n"
                 "\n"
                 "namespace {\n"
                 "\n");
    for (std::size_t k = 0; k < tables.size(); ++k) {
        const Table& t = tables[k];
        std::fprintf(out, "// %s: %s, %d terms (reduced %d)\n", t.name.c_str(),
                     t.subIntervals ? "five 80-day sub-intervals" : "one series over the span", t.full, t.reduced);
        const char* axes[3] = {"X", "Y", "Z"};
        for (std::size_t a = 0; a < 3; ++a) writeArray(out, "k" + t.ident + axes[a], fitted[k].coefficients[a]);
        std::fprintf(out, "\n");
    }
    std::fprintf(out, "BodySeries series(std::span<const double> x, std::span<const double> y, std::span<const double> z,\n"
                      "                  std::int16_t full, std::int16_t reduced) {\n"
                      "    return BodySeries{x, y, z, full, reduced};\n"
                      "}\n\n}  // namespace\n\n");
    std::fprintf(out, "const std::array<BodySeries, 11> kBodySeries = {\n");
    for (std::size_t k = 0; k < 11; ++k) {
        const char* name = tables[k].ident.c_str();
        std::fprintf(out, "    series(k%sX, k%sY, k%sZ, %d, %d),\n", name, name, name, tables[k].full, tables[k].reduced);
    }
    std::fprintf(out, "};\n\n");
    std::fprintf(out, "const BodySeries kEarthVelocitySeries = series(kEarthVelocityX, kEarthVelocityY, kEarthVelocityZ, %d, %d);\n",
                 tables.back().full, tables.back().reduced);
    std::fprintf(out, "\n}  // namespace sx::data\n");
    std::fclose(out);

    std::FILE* report = std::fopen(reportPath, "w");
    if (report == nullptr) {
        std::perror(reportPath);
        return 1;
    }
    std::fprintf(report,
                 "# Fit of the stored series to JPL DE200\n\n"
                 "Generated by `tools/ephemeris/fit_ephemeris` with `src/data/ephemeris_series.cpp`; regenerate both\n"
                 "with `tools/ephemeris/regenerate.sh`. The editions of the other years are fitted to DE405:\n"
                 "see `EDITIONS_FIT_REPORT.md`.\n\n"
                 "Largest distance between the series and DE200 over %d instants spread evenly over\n"
                 "1993 December 15.0 to 1995 January 19.0 (TDB), every 0.02 day, both ends included. The\n"
                 "Moon is geocentric. Full accuracy is the whole series, reduced accuracy its leading terms.\n\n"
                 "| Table | Layout | Terms (full / reduced) | Largest difference, full | Largest difference, reduced | Unit |\n"
                 "|---|---|---|---|---|---|\n",
                 kReportInstants);
    for (std::size_t k = 0; k < tables.size(); ++k) {
        const Table& t = tables[k];
        const Worst w = worstDifference(t, fitted[k], span, kReportInstants);
        std::fprintf(report, "| %s | %s | %d / %d | %.3e | %.3e | %s |\n", t.name.c_str(),
                     t.subIntervals ? "5 × 80 days" : "400 days", t.full, t.reduced, w.full, w.reduced, t.unit);
    }

    // The worked values at JD 2449536.5 (barycentric; the Moon as Earth + geocentric Moon).
    auto at = [&](std::size_t k) { return evaluate(tables[k], fitted[k], span, span.middle(), tables[k].full); };
    const Vec3 earth = at(3);
    const Vec3 geoMoon = at(10);
    struct Worked {
        const char* name;
        Vec3 series;
        Vec3 given;
        const char* format;
    };
    const Worked worked[] = {
        {"Sun", at(0), {0.000178426, 0.006381502, 0.002741273}, "%.9f"},
        {"Earth", earth, {0.192996652, -0.909490284, -0.394351271}, "%.9f"},
        {"Moon", {earth[0] + geoMoon[0], earth[1] + geoMoon[1], earth[2] + geoMoon[2]}, {0.195217158, -0.908105002, -0.393667838}, "%.9f"},
        {"Jupiter", at(5), {-3.850205466, -3.532342368, -1.420300230}, "%.9f"},
        {"Earth velocity", at(11), {0.0166101759, 0.0029327183, 0.0012723382}, "%.10f"},
    };
    std::fprintf(report,
                 "\nThe worked values at JD 2449536.5 (TDB, barycentric) as the series give them, and their\n"
                 "distance from the worked values as printed:\n\n"
                 "| Body | x | y | z | Distance |\n|---|---|---|---|---|\n");
    for (const Worked& w : worked) {
        std::fprintf(report, "| %s |", w.name);
        for (std::size_t a = 0; a < 3; ++a) {
            std::fprintf(report, " ");
            std::fprintf(report, w.format, w.series[a]);
            std::fprintf(report, " |");
        }
        std::fprintf(report, " %.1e |\n", distance(w.series, w.given));
    }
    std::fclose(report);
    return 0;
}

// ---- DE405: the editions file -----------------------------------------------------

struct DeltaT {
    double seconds;
    bool predicted;
};

// The delta T table written by gen_delta_t.py: "year,delta_t_s,status" rows.
std::map<int, DeltaT> readDeltaT(const char* path) {
    std::map<int, DeltaT> table;
    std::FILE* in = std::fopen(path, "r");
    if (in == nullptr) {
        std::perror(path);
        std::exit(1);
    }
    char line[256];
    while (std::fgets(line, sizeof line, in) != nullptr) {
        int year = 0;
        double seconds = 0.0;
        char status[32] = {};
        if (std::sscanf(line, "%d,%lf,%31s", &year, &seconds, status) == 3)
            table[year] = DeltaT{seconds, std::strcmp(status, "predicted") == 0};
    }
    std::fclose(in);
    return table;
}

// Little-endian writers (the tool runs on little-endian hosts only; checked in main).
void put(std::vector<unsigned char>& out, const void* bytes, std::size_t count) {
    const auto* b = static_cast<const unsigned char*>(bytes);
    out.insert(out.end(), b, b + count);
}
template <typename T>
void putValue(std::vector<unsigned char>& out, T value) {
    put(out, &value, sizeof value);
}

struct EditionFit {
    int year;
    Span span;
    DeltaT deltaT;
    std::vector<unsigned char> block;
    std::vector<Worst> worst;  // per table
};

int fitDe405(const char* deltaTPath, const char* editionsPath, const char* reportPath, std::vector<int> years) {
    const Ephemeris de405{casacore::MeasJPL::DE405, "DE405"};
    const std::map<int, DeltaT> deltaT = readDeltaT(deltaTPath);
    if (years.empty())
        for (int y = 1961; y <= 2058; ++y)
            if (y != 1994) years.push_back(y);  // 1994 is the built-in DE200 almanac
    constexpr int kReportInstants = 4011;  // every 0.1 day over 401 days
    const std::vector<Table> tables = tablesOf(de405);

    std::vector<EditionFit> editions;
    for (const int year : years) {
        const auto dt = deltaT.find(year);
        if (dt == deltaT.end()) {
            std::fprintf(stderr, "fit_ephemeris: no delta T for %d in %s\n", year, deltaTPath);
            return 1;
        }
        EditionFit e{year, editionSpan(year), dt->second, {}, {}};
        for (const Table& t : tables) {
            const Fitted f = fit(t, e.span);
            for (const auto& axis : f.coefficients)
                for (const double c : axis) putValue(e.block, c);
            e.worst.push_back(worstDifference(t, f, e.span, kReportInstants));
        }
        std::fprintf(stderr, "fitted %d\n", year);
        editions.push_back(std::move(e));
    }

    std::vector<unsigned char> file;
    put(file, fmt::kMagic, sizeof fmt::kMagic);
    putValue(file, fmt::kEditionFormatVersion);
    char name[8] = {'D', 'E', '4', '0', '5', 0, 0, 0};
    put(file, name, sizeof name);
    putValue(file, static_cast<std::uint32_t>(editions.size()));
    putValue(file, static_cast<std::uint32_t>(fmt::kEditionTables));
    for (const fmt::TableLayout& t : fmt::kLayout) {
        putValue(file, t.full);
        putValue(file, t.reduced);
        putValue(file, t.intervals);
        putValue(file, std::uint16_t{0});
    }
    putValue(file, std::uint32_t{0});
    if (file.size() != fmt::kHeaderBytes) std::abort();
    for (const EditionFit& e : editions) {
        putValue(file, static_cast<std::int32_t>(e.year));
        putValue(file, e.deltaT.predicted ? fmt::kPredictedDeltaT : std::uint32_t{0});
        putValue(file, e.span.first);
        putValue(file, e.span.last);
        putValue(file, e.deltaT.seconds);
        putValue(file, fmt::fnv1a(e.block.data(), e.block.size()));
    }
    putValue(file, fmt::fnv1a(file.data(), file.size()));
    for (const EditionFit& e : editions) put(file, e.block.data(), e.block.size());

    std::FILE* out = std::fopen(editionsPath, "wb");
    if (out == nullptr || std::fwrite(file.data(), 1, file.size(), out) != file.size() || std::fclose(out) != 0) {
        std::perror(editionsPath);
        return 1;
    }

    std::FILE* report = std::fopen(reportPath, "w");
    if (report == nullptr) {
        std::perror(reportPath);
        return 1;
    }
    std::fprintf(report,
                 "# Fit of the editions to JPL DE405\n\n"
                 "Generated by `tools/ephemeris/fit_ephemeris` with `editions/DE405.SXE`; regenerate both\n"
                 "with `tools/ephemeris/regenerate.sh`.\n\n"
                 "Each edition of year Y spans December 15.0 of Y - 1 to January 19.0 of Y + 1 (TDB) with the\n"
                 "layout of the built-in 1994 series (term counts, five sub-intervals for the Earth and the\n"
                 "Moon). The differences are the largest distance between the series and DE405 over %d\n"
                 "instants spread evenly over the edition's span, both ends included; the Moon is geocentric.\n\n"
                 "## Largest difference over all editions\n\n"
                 "| Table | Terms (full / reduced) | Largest, full | Year | Largest, reduced | Year | Unit |\n"
                 "|---|---|---|---|---|---|---|\n",
                 kReportInstants);
    for (std::size_t k = 0; k < tables.size(); ++k) {
        const EditionFit* full = &editions.front();
        const EditionFit* reduced = &editions.front();
        for (const EditionFit& e : editions) {
            if (e.worst[k].full > full->worst[k].full) full = &e;
            if (e.worst[k].reduced > reduced->worst[k].reduced) reduced = &e;
        }
        std::fprintf(report, "| %s | %d / %d | %.3e | %d | %.3e | %d | %s |\n", tables[k].name.c_str(), tables[k].full,
                     tables[k].reduced, full->worst[k].full, full->year, reduced->worst[k].reduced, reduced->year,
                     tables[k].unit);
    }
    std::fprintf(report, "\n## Largest difference at full accuracy, every edition\n\n"
                         "Positions in units of 1e-9 AU, the Earth's velocity in 1e-9 AU/day.\n\n| Year | ΔT (s) |");
    for (const Table& t : tables) std::fprintf(report, " %s |", t.ident.c_str());
    std::fprintf(report, "\n|---|---|");
    for (std::size_t k = 0; k < tables.size(); ++k) std::fprintf(report, "---|");
    std::fprintf(report, "\n");
    for (const EditionFit& e : editions) {
        std::fprintf(report, "| %d | %.2f%s |", e.year, e.deltaT.seconds, e.deltaT.predicted ? " (predicted)" : "");
        for (const Worst& w : e.worst) std::fprintf(report, " %.2f |", w.full * 1e9);
        std::fprintf(report, "\n");
    }
    std::fclose(report);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::uint16_t probe = 1;
    if (*reinterpret_cast<const unsigned char*>(&probe) != 1) {
        std::fprintf(stderr, "fit_ephemeris: the editions file is written on little-endian hosts only\n");
        return 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "de200") == 0) return fitDe200(argv[2], argv[3]);
    if (argc >= 5 && std::strcmp(argv[1], "de405") == 0) {
        std::vector<int> years;
        for (int k = 5; k < argc; ++k) years.push_back(std::atoi(argv[k]));
        return fitDe405(argv[2], argv[3], argv[4], years);
    }
    std::fprintf(stderr,
                 "usage: fit_ephemeris de200 SERIES_SOURCE FIT_REPORT\n"
                 "       fit_ephemeris de405 DELTA_T_CSV EDITIONS_FILE FIT_REPORT [YEAR...]\n");
    return 2;
}
