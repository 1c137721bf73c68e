// Fits the almanac's Chebyshev series to the JPL DE200 ephemeris.
//
// For each table (the Sun, the planets, the Earth's position and velocity, the
// geocentric Moon) and each interval of its layout, the series of the table's full
// length is the Chebyshev interpolant at the nodes of that interval: for N terms the
// function is sampled at t_k = cos(pi (k + 1/2) / N) and c_j = 2/N sum_k f_k cos(pi j
// (k + 1/2) / N), with the first coefficient counted half in the sum. The reduced series
// are the leading terms of the same series.
//
// DE200 is read with casacore's MeasJPL (Debian: casacore-dev, casacore-data-jpl-de200).
// MeasJPL gives barycentric positions and velocities in AU and AU/day on the J2000
// equator and equinox, argument MJD(TDB). Its Moon is the Earth-Moon barycentre plus the
// geocentric Moon, so the geocentric Moon is (Moon - Earth) / (1 + 1 / (1 + EMRAT)).
//
// Usage: fit_de200 SERIES_SOURCE FIT_REPORT   (run by tools/ephemeris/regenerate.sh)

#include <casacore/casa/Arrays/Vector.h>
#include <casacore/casa/Quanta/MVEpoch.h>
#include <casacore/casa/aips.h>
#include <casacore/measures/Measures/MeasJPL.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "astrometry/chebyshev.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFirstDate = 2449336.5;
constexpr double kLastDate = 2449736.5;
constexpr double kMiddleDate = 2449536.5;
constexpr double kHalfSpan = 200.0;
constexpr int kSubIntervals = 5;
constexpr double kSubLength = 80.0;
constexpr int kReportInstants = 20001;  // every 0.02 day over the 400 days

using Vec3 = std::array<double, 3>;
using Vec6 = std::array<double, 6>;

Vec6 jpl(casacore::MeasJPL::Types type, double jd) {
    // MJD split into its whole day and fraction so that the date keeps its digits.
    const double mjd = jd - 2400000.5;
    const double day = std::floor(mjd);
    casacore::Vector<casacore::Double> value(6);
    if (!casacore::MeasJPL::get(value, casacore::MeasJPL::DE200, type, casacore::MVEpoch(day, mjd - day))) {
        std::fprintf(stderr, "fit_de200: DE200 has no value for type %d at JD %.6f\n", static_cast<int>(type), jd);
        std::exit(1);
    }
    return Vec6{value[0], value[1], value[2], value[3], value[4], value[5]};
}

double emrat() {
    casacore::Double value = 0.0;
    if (!casacore::MeasJPL::getConst(value, casacore::MeasJPL::DE200, "EMRAT")) {
        std::fprintf(stderr, "fit_de200: DE200 has no EMRAT\n");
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

struct Fitted {
    std::array<std::vector<double>, 3> coefficients;  // x, y, z
};

Fitted fit(const Table& table) {
    Fitted out;
    const int intervals = table.subIntervals ? kSubIntervals : 1;
    const int n = table.full;
    for (int m = 0; m < intervals; ++m) {
        const double start = table.subIntervals ? kFirstDate + kSubLength * m : kFirstDate;
        const double end = table.subIntervals ? start + kSubLength : kLastDate;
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
Vec3 evaluate(const Table& table, const Fitted& f, double jd, int terms) {
    std::size_t first = 0;
    double t = (jd - kMiddleDate) / kHalfSpan;
    if (table.subIntervals) {
        int m = static_cast<int>(std::trunc((jd - kFirstDate) / kSubLength));
        if (m > kSubIntervals - 1) m = kSubIntervals - 1;
        first = static_cast<std::size_t>(m * table.full);
        t = (jd - (kFirstDate + kSubLength * m + kSubLength / 2)) / (kSubLength / 2);
    }
    Vec3 v{};
    for (std::size_t axis = 0; axis < 3; ++axis) v[axis] = sx::astro::chebyshevSum(f.coefficients[axis].data() + first, terms, t);
    return v;
}

double distance(const Vec3& a, const Vec3& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fit_de200 SERIES_SOURCE FIT_REPORT\n");
        return 2;
    }
    using casacore::MeasJPL;
    const double moonScale = 1.0 + 1.0 / (1.0 + emrat());
    auto position = [](MeasJPL::Types type) {
        return [type](double jd) {
            const Vec6 v = jpl(type, jd);
            return Vec3{v[0], v[1], v[2]};
        };
    };
    const std::vector<Table> tables = {
        {"Sun", "Sun", position(MeasJPL::SUN), false, 40, 16, "AU"},
        {"Mercury", "Mercury", position(MeasJPL::MERCURY), false, 200, 120, "AU"},
        {"Venus", "Venus", position(MeasJPL::VENUS), false, 40, 20, "AU"},
        {"Earth", "Earth", position(MeasJPL::EARTH), true, 50, 20, "AU"},
        {"Mars", "Mars", position(MeasJPL::MARS), false, 24, 14, "AU"},
        {"Jupiter", "Jupiter", position(MeasJPL::JUPITER), false, 10, 6, "AU"},
        {"Saturn", "Saturn", position(MeasJPL::SATURN), false, 6, 4, "AU"},
        {"Uranus", "Uranus", position(MeasJPL::URANUS), false, 6, 4, "AU"},
        {"Neptune", "Neptune", position(MeasJPL::NEPTUNE), false, 6, 4, "AU"},
        {"Pluto", "Pluto", position(MeasJPL::PLUTO), false, 6, 4, "AU"},
        {"Moon (geocentric)", "Moon",
         [moonScale](double jd) {
             const Vec6 moon = jpl(MeasJPL::MOON, jd);
             const Vec6 earth = jpl(MeasJPL::EARTH, jd);
             return Vec3{(moon[0] - earth[0]) / moonScale, (moon[1] - earth[1]) / moonScale,
                         (moon[2] - earth[2]) / moonScale};
         },
         true, 80, 50, "AU"},
        {"Earth velocity", "EarthVelocity",
         [](double jd) {
             const Vec6 v = jpl(MeasJPL::EARTH, jd);
             return Vec3{v[3], v[4], v[5]};
         },
         false, 120, 10, "AU/day"},
    };

    std::vector<Fitted> fitted;
    for (const Table& t : tables) fitted.push_back(fit(t));

    // The series source.
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out,
                 "// Chebyshev series of the Sun, the Moon and the planets, 1993 December 15.0 to 1995\n"
                 "// January 19.0 (TDB), fitted to the JPL DE200 ephemeris (Standish 1990, read with\n"
                 "// casacore's MeasJPL from Debian's casacore-data-jpl-de200) by interpolation at the\n"
                 "// Chebyshev nodes of each interval. AU and AU/day, mean equator and equinox of J2000.0.\n"
                 "// Generated by tools/ephemeris/fit_de200; generated; do not edit.\n"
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
    const char* order[11] = {"Sun", "Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto", "Moon"};
    for (const char* name : order) {
        for (const Table& t : tables) {
            if (t.ident == name)
                std::fprintf(out, "    series(k%sX, k%sY, k%sZ, %d, %d),\n", name, name, name, t.full, t.reduced);
        }
    }
    std::fprintf(out, "};\n\n");
    std::fprintf(out, "const BodySeries kEarthVelocitySeries = series(kEarthVelocityX, kEarthVelocityY, kEarthVelocityZ, %d, %d);\n",
                 tables.back().full, tables.back().reduced);
    std::fprintf(out, "\n}  // namespace sx::data\n");
    std::fclose(out);

    // The fit report.
    std::FILE* report = std::fopen(argv[2], "w");
    if (report == nullptr) {
        std::perror(argv[2]);
        return 1;
    }
    std::fprintf(report,
                 "# Fit of the stored series to JPL DE200\n\n"
                 "Generated by `tools/ephemeris/fit_de200` with `src/data/ephemeris_series.cpp`; regenerate both\n"
                 "with `tools/ephemeris/regenerate.sh`.\n\n"
                 "Largest distance between the series and DE200 over %d instants spread evenly over\n"
                 "1993 December 15.0 to 1995 January 19.0 (TDB), every 0.02 day, both ends included. The\n"
                 "Moon is geocentric. Full accuracy is the whole series, reduced accuracy its leading terms.\n\n"
                 "| Table | Layout | Terms (full / reduced) | Largest difference, full | Largest difference, reduced | Unit |\n"
                 "|---|---|---|---|---|---|\n",
                 kReportInstants);
    for (std::size_t k = 0; k < tables.size(); ++k) {
        const Table& t = tables[k];
        double worstFull = 0.0, worstReduced = 0.0;
        for (int i = 0; i < kReportInstants; ++i) {
            const double jd = kFirstDate + (kLastDate - kFirstDate) * i / (kReportInstants - 1);
            const Vec3 truth = t.truth(jd);
            worstFull = std::max(worstFull, distance(evaluate(t, fitted[k], jd, t.full), truth));
            worstReduced = std::max(worstReduced, distance(evaluate(t, fitted[k], jd, t.reduced), truth));
        }
        std::fprintf(report, "| %s | %s | %d / %d | %.3e | %.3e | %s |\n", t.name.c_str(),
                     t.subIntervals ? "5 × 80 days" : "400 days", t.full, t.reduced, worstFull, worstReduced, t.unit);
    }

    // The worked values at JD 2449536.5 (barycentric; the Moon as Earth + geocentric Moon).
    auto at = [&](const std::string& ident) {
        for (std::size_t k = 0; k < tables.size(); ++k)
            if (tables[k].ident == ident) return evaluate(tables[k], fitted[k], kMiddleDate, tables[k].full);
        return Vec3{};
    };
    const Vec3 earth = at("Earth");
    const Vec3 geoMoon = at("Moon");
    struct Worked {
        const char* name;
        Vec3 series;
        Vec3 given;
        const char* format;
    };
    const Worked worked[] = {
        {"Sun", at("Sun"), {0.000178426, 0.006381502, 0.002741273}, "%.9f"},
        {"Earth", earth, {0.192996652, -0.909490284, -0.394351271}, "%.9f"},
        {"Moon", {earth[0] + geoMoon[0], earth[1] + geoMoon[1], earth[2] + geoMoon[2]}, {0.195217158, -0.908105002, -0.393667838}, "%.9f"},
        {"Jupiter", at("Jupiter"), {-3.850205466, -3.532342368, -1.420300230}, "%.9f"},
        {"Earth velocity", at("EarthVelocity"), {0.0166101759, 0.0029327183, 0.0012723382}, "%.10f"},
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
