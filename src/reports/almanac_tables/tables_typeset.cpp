// The yearly tables typeset (see tables_typeset.h). The figures are the text format's; the
// critical tables and the grids are read from the blocks' cells, so that the pages and the
// CSV are one computation.
#include "reports/almanac_tables/tables_typeset.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "reports/almanac/typeset_page.h"
#include "shell/formatting.h"

namespace sx {

namespace {

using Face = TypesetPage::Face;
using Align = TypesetPage::Align;

constexpr double kMargin = 30.0;
const char* const kMonthNames[] = {"Jan.", "Feb.", "Mar.", "Apr.", "May", "June",
                                   "July", "Aug.", "Sept.", "Oct.", "Nov.", "Dec."};

struct Frame {
    double left = 0.0, right = 0.0, top = 0.0, bottom = 0.0;
};

// A value to 0.1 with its sign, as the correction tables print it: "+10.8", "-21.5", "0.0".
std::string signedTenths(double value) {
    const long long t = std::llround(value * 10.0);
    if (t == 0) return "0.0";
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld.%lld", t > 0 ? "+" : "-", std::llabs(t) / 10, std::llabs(t) % 10);
    return text;
}

// The text's figures without the blanks that align them in its fixed columns: the pages
// align them themselves.
std::string leftTrimmed(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    return text;
}
std::string tenths(double value) { return leftTrimmed(tableFixed(value, 8, 1)); }
std::string degreesMinutes(double arcmin) { return leftTrimmed(tableDegreesMinutes(arcmin)); }

// The size (points) at which a bold sans-serif heading of capitals fits a width: its own
// size when it fits, smaller when not. The capitals of DejaVu Sans Bold average 0.76 em,
// the blank 0.35.
double fittedSize(const std::string& text, double width, double size) {
    double ems = 0.0;
    for (const char c : text) ems += c == ' ' ? 0.35 : 0.76;
    return ems > 0.0 ? std::min(size, width / ems) : size;
}

// The title of a page and a rule under it; the y where the page's body begins.
double pageTitle(TypesetPage& page, const Frame& f, const std::string& title, const std::string& subtitle) {
    page.text((f.left + f.right) / 2.0, f.top + 12.0, title, Face::SerifBold, 12.0, Align::Centre);
    double y = f.top + 16.0;
    if (!subtitle.empty()) {
        page.text((f.left + f.right) / 2.0, y + 9.0, subtitle, Face::SerifItalic, 8.0, Align::Centre);
        y += 12.0;
    }
    page.rule(f.left, y + 3.0, f.right, y + 3.0, 0.8);
    return y + 6.0;
}

// The cells of each table of the blocks, by table name, in their order.
using CellsByTable = std::map<std::string, std::vector<const TableCell*>>;
CellsByTable cellsByTable(const std::vector<TableBlock>& blocks) {
    CellsByTable cells;
    for (const TableBlock& b : blocks)
        for (const TableCell& c : b.cells) cells[c.table].push_back(&c);
    return cells;
}

// "dd mm" (degrees and minutes) as minutes.
double altitudeMinutes(const std::string& text) {
    int d = 0, m = 0;
    std::sscanf(text.c_str(), "%d %d", &d, &m);
    return d * 60.0 + m;
}

// ---------------------------------------------------------------------------------
// Polaris.

void polarisPage(TypesetPage& page, const Frame& f, const PolarisTables& t, int part) {
    char title[96];
    std::snprintf(title, sizeof title, "POLARIS (POLE STAR) TABLES, %d", t.year);
    double y = pageTitle(page, f, title, "For determining latitude from sextant altitude and for azimuth");
    const int firstColumn = part * 12;
    // The label column, then twelve columns of ten degrees of LHA Aries.
    std::vector<double> widths(13, 10.0);
    widths[0] = 9.0;
    const std::vector<double> x = spreadColumns(widths, f.left, f.right - f.left);
    const double rows = 2.0 + 10.0 + 2.5 + 14.0 + 2.5 + 12.0 + 2.5 + 7.0 + 6.0 + 3.0;
    const double pitch = std::min(13.0, (f.bottom - y) / rows);
    const double fs = pitch * 0.72;
    y += pitch * 1.1;
    page.text(f.left, y, "LHA", Face::SansBold, fs);
    page.text(f.left, y + pitch, "ARIES", Face::SansBold, fs);
    // Each column's range of LHA Aries on two lines, beside LHA and ARIES: "350\u00b0\u2013" over
    // "359\u00b0" keeps within the column's rules, as one line would not.
    for (int c = 0; c < 12; ++c) {
        const int from = (firstColumn + c) * 10;
        const std::size_t at = static_cast<std::size_t>(c) + 1;
        page.text(x[at], y, std::to_string(from) + "\u00b0\u2013", Face::SansBold, fs, Align::Right);
        page.text(x[at], y + pitch, std::to_string(from + 9) + "\u00b0", Face::SansBold, fs, Align::Right);
    }
    const double headTop = y - pitch * 0.3;
    y += pitch * 1.5;
    page.rule(f.left, y, f.right, y, 0.6);
    // A section's name, and under it the name of its argument, right in the label column.
    auto section = [&](const std::string& name, const std::string& argument) {
        y += pitch * 1.1;
        page.text(f.left, y, name, Face::SerifBold, fs * 1.1);
        if (!argument.empty()) {
            y += pitch;
            page.text(x[0], y, argument, Face::SerifItalic, fs, Align::Right);
        }
        y += pitch * 0.3;
    };
    section("a0", "");
    for (int unit = 0; unit < 10; ++unit) {
        y += pitch;
        page.text(x[0], y, std::to_string(unit) + "\u00b0", Face::Sans, fs, Align::Right);
        for (int c = 0; c < 12; ++c)
            page.text(x[static_cast<std::size_t>(c) + 1], y,
                      degreesMinutes(t.a0[static_cast<std::size_t>((firstColumn + c) * 10 + unit)]), Face::Sans, fs,
                      Align::Right);
        if (unit == 4) y += pitch * 0.3;
    }
    y += pitch * 0.5;
    page.rule(f.left, y, f.right, y, 0.4);
    // A row of the table: its argument, then the value of each of the twelve columns.
    const auto row = [&](const std::string& argument, const std::function<double(std::size_t column)>& value) {
        y += pitch;
        page.text(x[0], y, argument, Face::Sans, fs, Align::Right);
        for (std::size_t c = 0; c < 12; ++c)
            page.text(x[c + 1], y, tenths(value(static_cast<std::size_t>(firstColumn) + c)), Face::Sans, fs, Align::Right);
    };
    const auto degrees = [](double latitude) { return std::to_string(static_cast<int>(latitude)) + "\u00b0"; };
    section("a1", "Lat.");
    for (std::size_t k = 0; k < polaris::kLatitudes.size(); ++k)
        row(degrees(polaris::kLatitudes[k]), [&](std::size_t c) { return t.a1[c][k]; });
    y += pitch * 0.5;
    page.rule(f.left, y, f.right, y, 0.4);
    section("a2", "Month");
    for (std::size_t m = 0; m < 12; ++m) row(kMonthNames[m], [&](std::size_t c) { return t.a2[c][m]; });
    y += pitch * 0.5;
    page.rule(f.left, y, f.right, y, 0.6);
    section("AZIMUTH", "Lat.");
    for (std::size_t k = 0; k < polaris::kAzimuthLatitudes.size(); ++k)
        row(degrees(polaris::kAzimuthLatitudes[k]), [&](std::size_t c) {
            const double v = t.azimuth[c][k];
            return v >= 359.95 ? 0.0 : v;  // printed as 0.0, never 360.0
        });
    y += pitch * 0.5;
    page.rule(f.left, y, f.right, y, 0.8);
    for (std::size_t c = 0; c < 12; ++c) page.rule(x[c] + fs * 0.6, headTop, x[c] + fs * 0.6, y, 0.3);
    const char* const notes[] = {
        "Latitude = apparent altitude (corrected for refraction) - 1\u00b0 + a0 + a1 + a2.",
        "a0 is taken with the unit degree of LHA Aries (interpolate); a1 and a2 from the column of LHA Aries,",
        "a1 by latitude (interpolate) and a2 by the month of the sight. The azimuth is the true bearing of Polaris."};
    for (const char* note : notes) {
        y += pitch;
        page.text(f.left, y, note, Face::SerifItalic, fs);
    }
}

// ---------------------------------------------------------------------------------
// Increments and corrections: two minutes to a page.

void incrementsPage(TypesetPage& page, const Frame& f, const CellsByTable& cells, int firstMinute) {
    double y = pageTitle(page, f, "INCREMENTS AND CORRECTIONS",
                         std::to_string(firstMinute) + "m and " + std::to_string(firstMinute + 1) + "m");
    const double rows = 3.0 + 60.0 + 11 * 0.4 + 1.0;
    const double pitch = std::min(12.0, (f.bottom - y) / rows);
    const double fs = pitch * 0.74;
    const double half = (f.right - f.left - 12.0) / 2.0;
    const auto& sun = cells.at("increment_sun_planets");
    const auto& aries = cells.at("increment_aries");
    const auto& moon = cells.at("increment_moon");
    const auto& corrections = cells.at("v_d_correction");
    for (int k = 0; k < 2; ++k) {
        const int minute = firstMinute + k;
        const double left = f.left + k * (half + 12.0);
        // s | Sun and planets | Aries | Moon | three pairs of v or d and its correction
        const std::vector<double> widths = {4.0, 8.5, 8.5, 8.5, 5.2, 4.0, 5.2, 4.0, 5.2, 4.0};
        const std::vector<double> x = spreadColumns(widths, left, half);
        double row = y + pitch * 1.1;
        page.text(left, row, std::to_string(minute) + "m", Face::SerifBold, fs * 1.3);
        page.text(x[1], row, "SUN", Face::SansBold, fs, Align::Right);
        page.text(x[2], row, "ARIES", Face::SansBold, fs, Align::Right);
        page.text(x[3], row, "MOON", Face::SansBold, fs, Align::Right);
        for (int g = 0; g < 3; ++g) {
            page.text(x[static_cast<std::size_t>(4 + 2 * g)], row, "v or", Face::Sans, fs, Align::Right);
            page.text(x[static_cast<std::size_t>(5 + 2 * g)], row, "Corr", Face::Sans, fs, Align::Right);
        }
        row += pitch;
        page.text(x[1], row, "PLANETS", Face::SansBold, fittedSize("PLANETS", x[1] - x[0] - 4.0, fs), Align::Right);
        for (int g = 0; g < 3; ++g) page.text(x[static_cast<std::size_t>(4 + 2 * g)], row, "d", Face::Sans, fs, Align::Right);
        row += pitch * 0.45;
        page.rule(left, row, left + half, row, 0.6);
        const double top = row;
        for (int s = 0; s < 60; ++s) {
            row += pitch * (s > 0 && s % 5 == 0 ? 1.4 : 1.0);
            const std::size_t at = static_cast<std::size_t>(minute * 60 + s);
            page.text(x[0], row, (s < 10 ? "0" : "") + std::to_string(s), Face::SansBold, fs, Align::Right);
            page.text(x[1], row, degreesMinutes(sun[at]->value), Face::Sans, fs, Align::Right);
            page.text(x[2], row, degreesMinutes(aries[at]->value), Face::Sans, fs, Align::Right);
            page.text(x[3], row, degreesMinutes(moon[at]->value), Face::Sans, fs, Align::Right);
            for (int g = 0; g < 3; ++g) {
                const TableCell& c = *corrections[static_cast<std::size_t>(minute * 180 + s * 3 + g)];
                page.text(x[static_cast<std::size_t>(4 + 2 * g)], row, c.column, Face::Sans, fs, Align::Right);
                page.text(x[static_cast<std::size_t>(5 + 2 * g)], row, tenths(c.value), Face::Sans, fs, Align::Right);
            }
        }
        row += pitch * 0.5;
        page.rule(left, row, left + half, row, 0.6);
        for (const std::size_t c : {0u, 3u, 5u, 7u})
            page.rule(x[c] + fs * 0.5, top - pitch * 1.9, x[c] + fs * 0.5, row, 0.3);
    }
}

// ---------------------------------------------------------------------------------
// The altitude corrections.

// A critical table's entries: the argument from which each value holds, and the value.
struct Entry {
    double from = 0.0;  // the argument in its own unit (minutes of altitude, metres, feet)
    std::string fromText;
    std::vector<double> values;  // one per table merged
};

// Critical tables of one argument merged: every boundary of any of them, with the value
// each holds from there on.
std::vector<Entry> mergedCritical(const std::vector<const std::vector<const TableCell*>*>& tables) {
    std::map<double, Entry> byFrom;
    for (std::size_t k = 0; k < tables.size(); ++k) {
        for (const TableCell* c : *tables[k]) {
            Entry& e = byFrom[altitudeMinutes(c->row)];
            e.from = altitudeMinutes(c->row);
            e.fromText = c->row;
        }
    }
    std::vector<Entry> out;
    std::vector<std::size_t> next(tables.size(), 0);
    std::vector<double> current(tables.size(), 0.0);
    for (auto& [from, e] : byFrom) {
        for (std::size_t k = 0; k < tables.size(); ++k) {
            while (next[k] < tables[k]->size() && altitudeMinutes((*tables[k])[next[k]]->row) <= from) {
                current[k] = (*tables[k])[next[k]]->value;
                ++next[k];
            }
        }
        e.values = current;
        out.push_back(e);
    }
    return out;
}

// One critical table in columns from `left` to `right`: the argument, then its values.
void criticalColumns(TypesetPage& page, double left, double right, double top, double pitch, double fs,
                     const std::vector<std::string>& heads, const std::vector<std::vector<std::string>>& rows) {
    std::vector<double> widths(heads.size(), 6.0);
    widths[0] = 6.5;
    const std::vector<double> x = spreadColumns(widths, left, right - left);
    for (std::size_t k = 0; k < heads.size(); ++k) page.text(x[k], top, heads[k], Face::Sans, fs, Align::Right);
    page.rule(left, top + pitch * 0.4, right, top + pitch * 0.4, 0.4);
    double y = top + pitch * 0.4;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        y += pitch;
        for (std::size_t k = 0; k < rows[r].size() && k < x.size(); ++k)
            page.text(x[k], y, rows[r][k], k == 0 ? Face::SansBold : Face::Sans, fs, Align::Right);
    }
}

// The entries of a merged critical table from `from` (minutes of altitude, inclusive)
// to `to` (exclusive); the first row is the value in force at `from`.
std::vector<Entry> between(const std::vector<Entry>& entries, double from, double to) {
    std::vector<Entry> out;
    for (const Entry& e : entries) {
        if (e.from < from) {
            Entry start = e;
            start.from = from;
            char text[16];
            std::snprintf(text, sizeof text, "%2d 00", static_cast<int>(from / 60.0));
            start.fromText = text;
            if (out.empty()) out.push_back(start);
            else out.front() = start;
            continue;
        }
        if (e.from >= to) break;
        if (!out.empty() && out.back().from == e.from) out.back() = e;
        else out.push_back(e);
    }
    return out;
}

using Rows = std::vector<std::vector<std::string>>;

Rows sunRows(const std::vector<Entry>& entries) {
    Rows rows;
    for (const Entry& e : entries) rows.push_back({e.fromText, signedTenths(e.values[0]), signedTenths(e.values[1])});
    return rows;
}

Rows starRows(const std::vector<Entry>& entries) {
    Rows rows;
    for (const Entry& e : entries) rows.push_back({e.fromText, signedTenths(e.values[0])});
    return rows;
}

// A table of titled column groups side by side; a group's rows beyond `most` run on into
// another set of its columns to the right.
struct Group {
    std::string title;
    std::vector<std::string> heads;
    Rows rows;
};

void groupsSideBySide(TypesetPage& page, double left, double right, double top, double bottom, double pitch, double fs,
                      const std::vector<Group>& groups, std::size_t most) {
    std::size_t columns = 0;
    for (const Group& g : groups) columns += g.heads.size() * ((g.rows.size() + most - 1) / most);
    const double gap = 8.0;
    const double unit = (right - left - gap * static_cast<double>(groups.size() - 1)) / static_cast<double>(columns);
    double x = left;
    for (std::size_t k = 0; k < groups.size(); ++k) {
        const Group& g = groups[k];
        const std::size_t sets = (g.rows.size() + most - 1) / most;
        const double width = unit * static_cast<double>(g.heads.size() * sets);
        page.text(x + width / 2.0, top, g.title, Face::SansBold, fittedSize(g.title, width + gap - 3.0, fs), Align::Centre);
        for (std::size_t s = 0; s < sets; ++s) {
            const Rows part(g.rows.begin() + static_cast<std::ptrdiff_t>(s * most),
                            g.rows.begin() + static_cast<std::ptrdiff_t>(std::min(g.rows.size(), (s + 1) * most)));
            const double setLeft = x + unit * static_cast<double>(g.heads.size() * s);
            criticalColumns(page, setLeft, setLeft + unit * static_cast<double>(g.heads.size()) - 2.0, top + pitch * 1.3,
                            pitch, fs, g.heads, part);
        }
        x += width + gap;
        if (k + 1 < groups.size()) page.rule(x - gap / 2.0, top - pitch, x - gap / 2.0, bottom, 0.3);
    }
}

void frontCover(TypesetPage& page, const Frame& f, const CellsByTable& cells) {
    const double y = pageTitle(page, f, "ALTITUDE CORRECTION TABLES 10\u00b0\u201390\u00b0 \u2014 SUN, STARS, PLANETS",
                               "Critical tables: each correction holds from the altitude (or height) beside it to the next");
    const std::vector<Entry> winter = mergedCritical({&cells.at("sun_oct_mar_lower"), &cells.at("sun_oct_mar_upper")});
    const std::vector<Entry> summer = mergedCritical({&cells.at("sun_apr_sep_lower"), &cells.at("sun_apr_sep_upper")});
    const std::vector<Entry> stars = mergedCritical({&cells.at("stars_planets")});
    // The dip: by its value, the height in metres and in feet from which it holds.
    std::map<long long, std::pair<std::string, std::string>> dip;
    for (const TableCell* c : cells.at("dip_m")) dip[std::llround(c->value * 10.0)].first = c->row;
    for (const TableCell* c : cells.at("dip_ft")) dip[std::llround(c->value * 10.0)].second = c->row;
    Rows dipRows;
    for (const auto& [d, heights] : dip) dipRows.push_back({heights.first, signedTenths(-static_cast<double>(d) / 10.0), heights.second});
    const std::vector<Group> groups = {
        {"OCT.\u2013MAR. SUN", {"App. Alt.", "Lower", "Upper"}, sunRows(between(winter, 600.0, 5401.0))},
        {"APR.\u2013SEPT. SUN", {"App. Alt.", "Lower", "Upper"}, sunRows(between(summer, 600.0, 5401.0))},
        {"STARS AND PLANETS", {"App. Alt.", "Corr."}, starRows(between(stars, 600.0, 5401.0))},
        {"DIP", {"Ht. m", "Dip", "Ht. ft"}, dipRows}};
    std::size_t most = 0;
    for (std::size_t k = 0; k < 3; ++k) most = std::max(most, groups[k].rows.size());
    most = std::max(most, (dipRows.size() + 1) / 2);
    const double bottom = f.bottom - 24.0;
    const double pitch = std::min(10.0, (bottom - y) / (static_cast<double>(most) + 3.5));
    groupsSideBySide(page, f.left, f.right, y + pitch * 1.1, bottom, pitch, pitch * 0.8, groups, most);
    page.rule(f.left, bottom, f.right, bottom, 0.6);
    page.text(f.left, bottom + 12.0, "App. Alt. = sextant altitude corrected for index error and dip. The Sun's corrections include "
                                     "refraction (10 \u00b0C, 1010 hPa),",
              Face::SerifItalic, 7.0);
    page.text(f.left, bottom + 21.0, "semidiameter and parallax (the SD of the half year in the title of each). The dip is subtracted.",
              Face::SerifItalic, 7.0);
}

// The altitudes below 10 degrees: every 10' to 5 degrees, critical tables from 5 to 10;
// and the additional refraction.
void lowAltitudePage(TypesetPage& page, const Frame& f, const CellsByTable& cells) {
    double y = pageTitle(page, f, "ALTITUDE CORRECTION TABLES 0\u00b0\u201310\u00b0 \u2014 SUN, STARS, PLANETS",
                         "To 5\u00b0 every 10' of apparent altitude (interpolate); from 5\u00b0 to 10\u00b0 critical tables");
    const std::vector<Entry> winter = mergedCritical({&cells.at("sun_oct_mar_lower"), &cells.at("sun_oct_mar_upper")});
    const std::vector<Entry> summer = mergedCritical({&cells.at("sun_apr_sep_lower"), &cells.at("sun_apr_sep_upper")});
    const std::vector<Entry> stars = mergedCritical({&cells.at("stars_planets")});
    const char* const names[5] = {"low_stars_planets", "low_sun_oct_mar_lower", "low_sun_oct_mar_upper",
                                  "low_sun_apr_sep_lower", "low_sun_apr_sep_upper"};
    Rows low;
    for (std::size_t r = 0; r < cells.at(names[0]).size(); ++r) {
        std::vector<std::string> row{cells.at(names[0])[r]->row};
        for (const char* name : names) row.push_back(signedTenths(cells.at(name)[r]->value));
        low.push_back(row);
    }
    const std::vector<Group> groups = {
        {"0\u00b0\u20135\u00b0: STARS, PLANETS AND SUN",
         {"App. Alt.", "Stars", "O\u2013M LL", "O\u2013M UL", "A\u2013S LL", "A\u2013S UL"},
         low},
        {"OCT.\u2013MAR. SUN", {"App. Alt.", "Lower", "Upper"}, sunRows(between(winter, 300.0, 600.0))},
        {"APR.\u2013SEPT. SUN", {"App. Alt.", "Lower", "Upper"}, sunRows(between(summer, 300.0, 600.0))},
        {"STARS, PLANETS", {"App. Alt.", "Corr."}, starRows(between(stars, 300.0, 600.0))}};
    std::size_t most = 0;
    for (const Group& g : groups) most = std::max(most, g.rows.size());
    const double pitch = std::min(10.0, (f.bottom - y) / (static_cast<double>(most) + 4.0 + 13.0 + 5.0));
    const double fs = pitch * 0.8;
    const double tableBottom = y + pitch * (static_cast<double>(most) + 3.2);
    groupsSideBySide(page, f.left, f.right, y + pitch * 1.1, tableBottom, pitch, fs, groups, most);
    y = tableBottom;
    page.rule(f.left, y, f.right, y, 0.6);
    // The additional refraction: by temperature at 1010 hPa, by pressure at 10 C.
    const auto& temperature = cells.at("additional_temperature");
    const auto& pressure = cells.at("additional_pressure");
    std::vector<std::string> heads{"App. Alt."};
    for (std::size_t k = 0; k < 7; ++k) heads.push_back(temperature[k]->column + " \u00b0C");
    for (std::size_t k = 0; k < 5; ++k) heads.push_back(pressure[k]->column + " hPa");
    Rows rows;
    for (std::size_t r = 0; r * 7 < temperature.size(); ++r) {
        std::vector<std::string> row{temperature[r * 7]->row + "\u00b0"};
        for (std::size_t k = 0; k < 7; ++k) row.push_back(signedTenths(temperature[r * 7 + k]->value));
        for (std::size_t k = 0; k < 5; ++k) row.push_back(signedTenths(pressure[r * 5 + k]->value));
        rows.push_back(row);
    }
    y += pitch * 1.5;
    page.text((f.left + f.right) / 2.0, y, "ADDITIONAL REFRACTION CORRECTION FOR NON-STANDARD CONDITIONS (add)",
              Face::SansBold, fs, Align::Centre);
    criticalColumns(page, f.left, f.right, y + pitch * 1.4, pitch, fs * 0.95, heads, rows);
}

// The Moon by apparent altitude and HP, both limbs.
void moonPage(TypesetPage& page, const Frame& f, const CellsByTable& cells) {
    double y = pageTitle(page, f, "ALTITUDE CORRECTION TABLES \u2014 MOON",
                         "Refraction, semidiameter (augmented) and parallax, by apparent altitude and HP");
    const auto& lower = cells.at("moon_lower");
    const auto& upper = cells.at("moon_upper");
    constexpr std::size_t kColumns = 16;
    const std::size_t altitudes = lower.size() / kColumns;
    const double pitch = std::min(10.0, (f.bottom - y) / (2.0 * (static_cast<double>(altitudes) + 4.0)));
    const double fs = pitch * 0.8;
    for (const auto& [name, table] : {std::pair{"LOWER LIMB", &lower}, std::pair{"UPPER LIMB", &upper}}) {
        std::vector<std::string> heads{"App. Alt."};
        for (std::size_t k = 0; k < kColumns; ++k) heads.push_back((*table)[k]->column.substr(3));
        std::vector<std::vector<std::string>> rows;
        for (std::size_t r = 0; r < altitudes; ++r) {
            std::vector<std::string> row{(*table)[r * kColumns]->row};
            for (std::size_t k = 0; k < kColumns; ++k) row.push_back(signedTenths((*table)[r * kColumns + k]->value));
            rows.push_back(row);
        }
        page.text(f.left, y + pitch * 0.9, std::string("MOON, ") + name, Face::SansBold, fs);
        page.text(f.right, y + pitch * 0.9, "HP", Face::SansBold, fs, Align::Right);
        criticalColumns(page, f.left, f.right, y + pitch * 2.0, pitch, fs, heads, rows);
        y += pitch * (2.4 + static_cast<double>(altitudes) + 1.0);
    }
}

}  // namespace

std::vector<std::vector<draw::Command>> typesetYearlyTables(const PolarisTables& polaris,
                                                            const std::vector<TableBlock>& blocks, double width,
                                                            double height) {
    const Frame f{kMargin, width - kMargin, kMargin, height - kMargin};
    const CellsByTable cells = cellsByTable(blocks);
    std::vector<std::vector<draw::Command>> pages;
    auto add = [&](TypesetPage& page) { pages.push_back(std::move(page.commands)); };
    for (int part = 0; part < 3; ++part) {
        TypesetPage page;
        polarisPage(page, f, polaris, part);
        add(page);
    }
    for (int minute = 0; minute < 60; minute += 2) {
        TypesetPage page;
        incrementsPage(page, f, cells, minute);
        add(page);
    }
    TypesetPage cover, low, moon;
    frontCover(cover, f, cells);
    add(cover);
    lowAltitudePage(low, f, cells);
    add(low);
    moonPage(moon, f, cells);
    add(moon);
    return pages;
}

}  // namespace sx
