#include "reports/almanac_tables/yearly_tables.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "astrometry/constants.h"
#include "shell/formatting.h"
#include "terminal/cp437.h"

namespace sx {

namespace {

namespace alt = altitude_convention;

const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string tableFixed(double value, int width, int decimals) {
    const double scale = std::pow(10.0, decimals);
    if (std::round(value * scale) == 0.0) value = 0.0;
    return formatFixed(width, decimals, value, false);
}

std::string tableDegreesMinutes(double arcmin) {
    const long long tenths = std::llround(arcmin * 10.0);
    char text[64];
    std::snprintf(text, sizeof text, "%2lld %02lld.%lld", tenths / 600, tenths % 600 / 10, tenths % 10);
    return text;
}

namespace {

// The text's own names for the two shared figures.
std::string fixed(double value, int width, int decimals) { return tableFixed(value, width, decimals); }
std::string degMin(double arcmin) { return tableDegreesMinutes(arcmin); }

// A whole number right-aligned in `width` columns ("-20", "1010").
std::string whole(int value, std::size_t width) {
    const std::string text = std::to_string(value);
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}
// A number as a CSV cell names its argument: as wide as it needs.
std::string argument(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string pad(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// "dd mm" of degrees, rounded to the minute.
std::string altitudeText(double degrees) {
    const long long m = std::llround(degrees * 60.0);
    char text[64];
    std::snprintf(text, sizeof text, "%2lld %02lld", m / 60, m % 60);
    return text;
}

// A critical table: for a correction that changes monotonically with the altitude, the
// altitudes at which its value rounded to 0.1' changes, and the value between them. A
// value read for an altitude between two boundaries is the one printed between them; at
// a boundary, the upper one (the Nautical Almanac's rule).
void criticalTable(TableBlock& block, const std::string& name, const std::function<double(double)>& correction,
                   double low, double high, double step) {
    double previous = std::round(correction(low) * 10.0) / 10.0;
    std::string line = " " + altitudeText(low) + " " + fixed(previous, 6, 1);
    block.cells.push_back(TableCell{name, altitudeText(low), "correction_arcmin", previous});
    int onLine = 1;
    for (double h = low + step; h <= high + 1e-9; h += step) {
        const double value = std::round(correction(h) * 10.0) / 10.0;
        if (value == previous) continue;
        previous = value;
        line += "  |" + altitudeText(h) + " " + fixed(value, 6, 1);
        block.cells.push_back(TableCell{name, altitudeText(h), "correction_arcmin", value});
        if (++onLine == 5) {
            block.lines.push_back(line);
            line.clear();
            onLine = 0;
        }
    }
    if (!line.empty()) block.lines.push_back(line);
}

}  // namespace


std::vector<TableBlock> polarisBlocks(const PolarisTables& t) {
    std::vector<TableBlock> blocks;
    for (int part = 0; part < 3; ++part) {
        TableBlock b;
        const int firstColumn = part * 12;
        char title[128];
        std::snprintf(title, sizeof title, "POLARIS (POLE STAR) TABLES, %d, FOR DETERMINING LATITUDE FROM SEXTANT ALTITUDE",
                      t.year);
        b.lines.push_back(title);
        b.lines.push_back("Latitude = apparent altitude (corrected for refraction) - 1" + cp437("°") + " + a0 + a1 + a2");
        std::string head = "LHA ARIES";
        for (int c = firstColumn; c < firstColumn + 12; ++c) {
            char col[40];
            std::snprintf(col, sizeof col, "%3d-%-3d", c * 10, c * 10 + 9);
            head += " " + std::string(col);
        }
        b.lines.push_back(head);
        b.lines.push_back("a0");
        for (int unit = 0; unit < 10; ++unit) {
            std::string row = pad("  " + std::to_string(unit), 9);
            for (int c = firstColumn; c < firstColumn + 12; ++c) {
                const double v = t.a0[static_cast<std::size_t>(c * 10 + unit)];
                row += " " + degMin(v);
                b.cells.push_back(TableCell{"polaris_a0", std::to_string(c * 10 + unit), "lha_aries_deg", v});
            }
            b.lines.push_back(row);
        }
        b.lines.push_back("a1  Lat.");
        for (std::size_t k = 0; k < polaris::kLatitudes.size(); ++k) {
            std::string row = pad("  " + std::to_string(static_cast<int>(polaris::kLatitudes[k])), 9);
            for (int c = firstColumn; c < firstColumn + 12; ++c) {
                const double v = t.a1[static_cast<std::size_t>(c)][k];
                row += "     " + fixed(v, 3, 1);  // under the 8 columns of LHA Aries
                b.cells.push_back(TableCell{"polaris_a1", std::to_string(c * 10) + "-" + std::to_string(c * 10 + 9),
                                            "latitude_" + std::to_string(static_cast<int>(polaris::kLatitudes[k])), v});
            }
            b.lines.push_back(row);
        }
        b.lines.push_back("a2  Month");
        for (std::size_t m = 0; m < 12; ++m) {
            std::string row = pad(std::string("  ") + kMonthNames[m], 9);
            for (int c = firstColumn; c < firstColumn + 12; ++c) {
                const double v = t.a2[static_cast<std::size_t>(c)][m];
                row += "     " + fixed(v, 3, 1);
                b.cells.push_back(TableCell{"polaris_a2", std::to_string(c * 10) + "-" + std::to_string(c * 10 + 9),
                                            kMonthNames[m], v});
            }
            b.lines.push_back(row);
        }
        b.lines.push_back("AZIMUTH  Lat.");
        for (std::size_t k = 0; k < polaris::kAzimuthLatitudes.size(); ++k) {
            std::string row = pad("  " + std::to_string(static_cast<int>(polaris::kAzimuthLatitudes[k])), 9);
            for (int c = firstColumn; c < firstColumn + 12; ++c) {
                const double v = t.azimuth[static_cast<std::size_t>(c)][k];
                row += "   " + fixed(v >= 359.95 ? 0.0 : v, 5, 1);  // printed as 0.0, never 360.0
                b.cells.push_back(TableCell{"polaris_azimuth", std::to_string(c * 10) + "-" + std::to_string(c * 10 + 9),
                                            "latitude_" + std::to_string(static_cast<int>(polaris::kAzimuthLatitudes[k])), v});
            }
            b.lines.push_back(row);
        }
        b.lines.push_back("a0 by whole degrees of LHA Aries (interpolate); a1 and a2 from the column of LHA Aries;");
        b.lines.push_back("a1 by latitude (interpolate), a2 by the month of the sight.");
        blocks.push_back(std::move(b));
    }
    return blocks;
}

TableBlock incrementsBlock() {
    // The hourly rates: the Sun and planets 15 degrees, Aries the sidereal day's, the Moon
    // 14 degrees 19.0'; v and d corrections for the middle of the minute.
    constexpr double kSun = 15.0, kAries = 15.0 * 1.00273790935, kMoon = 14.0 + 19.0 / 60.0;
    TableBlock b;
    b.lines.push_back("INCREMENTS AND CORRECTIONS: the change of GHA in minutes and seconds of time, and the");
    b.lines.push_back("correction for v or d over the minute (at its middle)");
    for (int m = 0; m < 60; ++m) {
        char head[128];
        std::snprintf(head, sizeof head, "%2dm  SUN PLANETS   ARIES      MOON    v/d corr  v/d corr  v/d corr", m);
        b.lines.push_back("");
        b.lines.push_back(head);
        for (int s = 0; s < 60; ++s) {
            const double hours = (m * 60.0 + s) / 3600.0;
            const double sun = kSun * hours * 60.0, aries = kAries * hours * 60.0, moon = kMoon * hours * 60.0;
            std::string row = "  " + std::string(s < 10 ? "0" : "") + std::to_string(s) + "  " + degMin(sun) + "  " +
                              degMin(aries) + "  " + degMin(moon);
            for (int group = 0; group < 3; ++group) {
                const double v = group * 6.0 + s / 10.0;
                const double corr = std::round(v * (m + 0.5) / 60.0 * 10.0) / 10.0;
                row += "  " + fixed(v, 4, 1) + fixed(corr, 5, 1);
                b.cells.push_back(TableCell{"v_d_correction", std::to_string(m) + "m", argument(v, 1), corr});
            }
            b.cells.push_back(TableCell{"increment_sun_planets", std::to_string(m) + "m", std::to_string(s) + "s", sun});
            b.cells.push_back(TableCell{"increment_aries", std::to_string(m) + "m", std::to_string(s) + "s", aries});
            b.cells.push_back(TableCell{"increment_moon", std::to_string(m) + "m", std::to_string(s) + "s", moon});
            b.lines.push_back(row);
        }
    }
    return b;
}

namespace {

// The Sun's correction at an apparent altitude (degrees) for a limb: refraction,
// semidiameter and parallax HP cos Ha (minutes; the Sun's 0.15' changes by under 0.001'
// between the limb's altitude and the centre's).
double sunCorrection(double h, double sd, bool upperLimb) {
    return -refractionArcmin(h) + (upperLimb ? -sd : sd) + alt::kSunHorizontalParallax * std::cos(h * astro::kRadiansPerDegree);
}

TableBlock dipBlock() {
    TableBlock b;
    b.lines.push_back("DIP OF THE SEA HORIZON (subtract): height of eye and dip, critical tables");
    b.lines.push_back("Height in metres from which the dip holds:");
    auto dip = [&](double rootPer, const char* unit, double most) {
        // The critical table's rows: each dip with the height from which it holds. At the
        // lowest heights the dip changes faster than the printed tenth of the height: the
        // table begins where the printed heights part, the formula said for below.
        std::vector<std::pair<double, double>> rows;  // (from, dip)
        for (double d = 0.1; d <= rootPer * std::sqrt(most) + 1e-9; d += 0.1) rows.emplace_back(std::pow((d - 0.05) / rootPer, 2.0), d);
        auto printed = [](double h) { return std::llround(h * 10.0); };
        std::size_t first = 0;
        for (std::size_t k = 0; k + 1 < rows.size(); ++k)
            if (printed(rows[k].first) == printed(rows[k + 1].first)) first = k + 1;
        if (first > 0) {
            char below[120];
            std::snprintf(below, sizeof below, "(below %.1f %s: dip = %.2f' x the square root of the height in %s)",
                          rows[first].first, unit, rootPer, std::string(unit) == "m" ? "metres" : "feet");
            b.lines.push_back(below);
        }
        std::string line;
        int onLine = 0;
        for (std::size_t k = first; k < rows.size(); ++k) {
            const auto [from, d] = rows[k];
            char cell[40];
            std::snprintf(cell, sizeof cell, " %6.1f %s %5.1f |", from, unit, d);
            line += cell;
            b.cells.push_back(TableCell{std::string("dip_") + unit, argument(from, 1), "dip_arcmin", d});
            if (++onLine == 5) {
                b.lines.push_back(line);
                line.clear();
                onLine = 0;
            }
        }
        if (!line.empty()) b.lines.push_back(line);
    };
    dip(alt::kDipPerRootMetre, "m", 40.0);
    b.lines.push_back("Height in feet from which the dip holds:");
    dip(alt::kDipPerRootFoot, "ft", 130.0);
    return b;
}

TableBlock starsPlanetsBlock() {
    TableBlock b;
    b.lines.push_back("STARS AND PLANETS: refraction by apparent altitude (10 C, 1010 hPa), critical table");
    criticalTable(b, "stars_planets", [](double h) { return -refractionArcmin(h); }, 5.0, 90.0, 1.0 / 600.0);
    return b;
}

// The Sun's limbs in the two halves of the year.
void sunBlocks(double sunSdOctMar, double sunSdAprSep, std::vector<TableBlock>& blocks) {
    for (const auto& [name, sd] : {std::pair{"OCT.-MAR.", sunSdOctMar}, std::pair{"APR.-SEPT.", sunSdAprSep}}) {
        for (const bool lower : {true, false}) {
            TableBlock b;
            char title[160];
            std::snprintf(title, sizeof title, "SUN %s, %s LIMB (SD %.1f', HP 0.15'): refraction, semidiameter, parallax", name,
                          lower ? "LOWER" : "UPPER", sd);
            b.lines.push_back(title);
            const std::string table = std::string("sun_") + (sd == sunSdOctMar ? "oct_mar" : "apr_sep") +
                                      (lower ? "_lower" : "_upper");
            criticalTable(
                b, table,
                [semidiameter = sd, lower](double h) { return sunCorrection(h, semidiameter, !lower); },
                5.0, 90.0, 1.0 / 600.0);
            blocks.push_back(std::move(b));
        }
    }
}

// Below 5 degrees the corrections change too fast for critical tables: the printed
// almanac gives them every 10' of apparent altitude, to be interpolated.
TableBlock lowAltitudeBlock(double sunSdOctMar, double sunSdAprSep) {
    TableBlock b;
    b.lines.push_back("LOW ALTITUDES, 0-5 degrees: stars and planets, and the Sun's limbs (interpolate)");
    char head[160];
    std::snprintf(head, sizeof head, "App.Alt.  STARS   OCT.-MAR. SUN (SD %.1f')   APR.-SEPT. SUN (SD %.1f')", sunSdOctMar,
                  sunSdAprSep);
    b.lines.push_back(head);
    b.lines.push_back("          PLANETS   LOWER    UPPER              LOWER    UPPER");
    for (int minutes = 0; minutes <= 300; minutes += 10) {
        const double h = minutes / 60.0;
        const double values[5] = {-refractionArcmin(h), sunCorrection(h, sunSdOctMar, false),
                                  sunCorrection(h, sunSdOctMar, true), sunCorrection(h, sunSdAprSep, false),
                                  sunCorrection(h, sunSdAprSep, true)};
        const char* names[5] = {"low_stars_planets", "low_sun_oct_mar_lower", "low_sun_oct_mar_upper",
                                "low_sun_apr_sep_lower", "low_sun_apr_sep_upper"};
        std::string row = " " + altitudeText(h) + "  " + fixed(values[0], 7, 1) + "  " + fixed(values[1], 7, 1) +
                          "  " + fixed(values[2], 7, 1) + "            " + fixed(values[3], 7, 1) + "  " +
                          fixed(values[4], 7, 1);
        for (int k = 0; k < 5; ++k) b.cells.push_back(TableCell{names[k], altitudeText(h), "correction_arcmin", values[k]});
        b.lines.push_back(row);
    }
    return b;
}

// The Moon by apparent altitude and HP, for one limb: refraction, the semidiameter
// (0.2725 HP, augmented by 1 + sin Ha / 60.27) and the parallax of the centre, at the
// centre's altitude.
TableBlock moonBlock(bool lower) {
    TableBlock b;
    b.lines.push_back(std::string("MOON, ") + (lower ? "LOWER" : "UPPER") +
                      " LIMB: refraction, semidiameter (augmented) and parallax, by apparent altitude and HP");
    std::string head = "App.Alt.";
    for (double hp = 54.0; hp <= 61.5 + 1e-9; hp += 0.5) head += fixed(hp, 6, 1);
    b.lines.push_back(head);
    // Rows every 20' below 5 degrees, every degree to 20, then every 5 degrees: close
    // enough that interpolating between them is good to about 0.1'.
    std::vector<double> altitudes;
    for (int m = 0; m < 300; m += 20) altitudes.push_back(m / 60.0);
    for (int h = 5; h < 20; ++h) altitudes.push_back(h);
    for (int h = 20; h <= 90; h += 5) altitudes.push_back(h);
    for (const double h : altitudes) {
        std::string row = pad(" " + altitudeText(h), 8);
        for (double hp = 54.0; hp <= 61.5 + 1e-9; hp += 0.5) {
            const double r = refractionArcmin(h);
            const LimbCorrections limb = limbCorrections(h, r, moonSemidiameter(hp, h), hp, !lower);
            const double corr = -r + limb.semidiameter + limb.parallax;
            row += fixed(corr, 6, 1);
            b.cells.push_back(TableCell{lower ? "moon_lower" : "moon_upper", altitudeText(h), "hp_" + argument(hp, 1), corr});
        }
        b.lines.push_back(row);
    }
    return b;
}

TableBlock additionalBlock() {
    TableBlock b;
    b.lines.push_back("ADDITIONAL REFRACTION CORRECTION for non-standard temperature and pressure (add)");
    b.lines.push_back("App.Alt.  by temperature at 1010 hPa (C)                 by pressure at 10 C (hPa)");
    std::string head = "        ";
    for (int t = -20; t <= 40; t += 10) head += whole(t, 6);
    for (int p = 970; p <= 1050; p += 20) head += whole(p, 6);
    b.lines.push_back(head);
    for (const double h : {0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0, 15.0, 20.0, 30.0, 50.0}) {
        std::string row = pad("  " + std::to_string(static_cast<int>(h)), 8);
        const double standard = refractionArcmin(h);
        for (int t = -20; t <= 40; t += 10) {
            const double c = standard - refractionArcmin(h, t);
            row += fixed(c, 6, 1);
            b.cells.push_back(TableCell{"additional_temperature", std::to_string(static_cast<int>(h)), std::to_string(t), c});
        }
        for (int p = 970; p <= 1050; p += 20) {
            const double c = standard - refractionArcmin(h, alt::kStandardTemperature, p);
            row += fixed(c, 6, 1);
            b.cells.push_back(TableCell{"additional_pressure", std::to_string(static_cast<int>(h)), std::to_string(p), c});
        }
        b.lines.push_back(row);
    }
    return b;
}

}  // namespace

std::vector<TableBlock> altitudeBlocks(double sunSdOctMar, double sunSdAprSep) {
    std::vector<TableBlock> blocks;
    blocks.push_back(dipBlock());
    blocks.push_back(starsPlanetsBlock());
    sunBlocks(sunSdOctMar, sunSdAprSep, blocks);
    blocks.push_back(lowAltitudeBlock(sunSdOctMar, sunSdAprSep));
    blocks.push_back(moonBlock(true));
    blocks.push_back(moonBlock(false));
    blocks.push_back(additionalBlock());
    return blocks;
}

}  // namespace sx
