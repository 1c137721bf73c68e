#include "shell/formatting.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "data/constants.h"
#include "shell/line.h"

namespace sx {

namespace {

using data::kTimeSecondsPerRadian;
constexpr double kArcsecPerRadian = data::kArcsecPerRadianExact;
using data::kSecondsPerDay;
constexpr double kArcsecPerCircle = data::kArcsecPerTurn;
constexpr double kArcminPerCircle = 21600.0;

std::string stars(int width) { return std::string(static_cast<std::size_t>(width), '*'); }

// The first `digits` decimals of a fraction 0 <= fraction < 1, rounded, without the
// digits before the point.
std::string fractionDigits(double fraction, int digits) {
    const std::string text = formatFixed(digits + 2, digits, std::fabs(fraction), false);
    const auto point = text.find('.');
    return text.substr(point + 1, static_cast<std::size_t>(digits));
}

// Minutes or seconds in two digits; a value that cannot be minutes or seconds (from an
// angle too large for the double to keep its fraction) shows as asterisks.
std::string twoDigits(double value) {
    if (!(value >= 0.0 && value < 100.0)) return "**";
    return formatInteger(2, 2, static_cast<std::int64_t>(value), false);
}

}  // namespace

CalendarDate julianToCalendar(double jd) {
    const double x = jd + 0.5;
    CalendarDate date;
    if (!(std::fabs(x) < 1e12)) {
        // Beyond any calendar: no date, rather than an integer overflow.
        date.monthName = "***";
        return date;
    }
    // The integer algorithm in 64-bit arithmetic: the same results as 32 bits wherever
    // 32 bits suffice, and no overflow where they do not.
    const auto z = static_cast<std::int64_t>(x);
    date.hours = std::fmod(x, 1.0) * 24.0;

    std::int64_t l = z + 68569;
    const std::int64_t n = (4 * l) / 146097;
    l = l - (146097 * n + 3) / 4;
    const std::int64_t i = (4000 * (l + 1)) / 1461001;
    l = l - (1461 * i) / 4 + 31;
    const std::int64_t j = (80 * l) / 2447;
    date.day = static_cast<std::int16_t>(l - (2447 * j) / 80);
    l = j / 11;
    date.month = static_cast<std::int16_t>(j + 2 - 12 * l);
    date.year = static_cast<std::int16_t>(100 * (n - 49) + i + l);

    static constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
    if (date.month >= 1 && date.month <= 12) {
        date.monthName = std::string(kMonths.substr(static_cast<std::size_t>(3 * date.month - 3), 3));
    } else {
        date.monthName = "***";
    }
    return date;
}

std::string formatSexagesimal(double value, Sexagesimal unit, SignColumn signColumn, int leadDigits, int decimals,
                              int width) {
    const int unitMode = static_cast<int>(unit);
    const int signMode = static_cast<int>(signColumn);
    if (width < 4 || width > 40) return stars(std::max(width, 0));
    if (leadDigits < 1 || decimals + leadDigits + 4 > width) return stars(width);

    double s = 0.0;
    double period = kArcsecPerCircle;
    switch (unitMode) {
        case 1:
            s = value * kTimeSecondsPerRadian;
            period = kSecondsPerDay;
            break;
        case 2:
            s = value * kArcsecPerRadian;
            break;
        case 3:
            s = value * 3600.0;
            period = kSecondsPerDay;
            break;
        default:
            s = value * 3600.0;
            break;
    }
    if (!std::isfinite(s)) return stars(width);

    if (signMode == 0) {
        s = std::fmod(s, period);
        if (s < 0.0) s += period;
    }

    const double scale = decimals < 0 ? 0.016666666666666666 : std::pow(10.0, decimals);
    // A value rounded to whole display units splits into its fields exactly: every grid
    // value n / scale is the nearest double to the exact one and at least it at each
    // field boundary (checked for every unit and 0..4 decimals by the tests).
    s = std::round(s * scale) / scale;

    char sign = ' ';
    if (signMode != 0 && s < 0.0) sign = '-';
    if (signMode >= 2 && s > 0.0) sign = '+';

    s = std::fabs(s);
    const double h = std::trunc(s / 3600.0);
    const double m = std::trunc((s - 3600.0 * h) / 60.0);
    const double r = s - 60.0 * m - 3600.0 * h;
    const double whole = std::trunc(r);
    const double fraction = r - whole;

    int needed = leadDigits + 3;
    if (signMode != 0) needed += 1;
    if (decimals >= 0) needed += 3;
    if (decimals > 0) needed += decimals + 1;
    if (width < needed) return stars(width);

    std::string out(static_cast<std::size_t>(width - needed), ' ');
    if (signMode != 0) out += sign;
    // Hours or degrees beyond the lead columns (or beyond any integer) show as asterisks.
    if (h < 1e15) {
        out += formatInteger(leadDigits, 1, static_cast<std::int64_t>(h), false);
    } else {
        out += stars(leadDigits);
    }
    out += ' ';
    out += twoDigits(m);
    if (decimals >= 0) {
        out += ' ';
        out += twoDigits(whole);
    }
    if (decimals > 0) {
        out += '.';
        out += fractionDigits(fraction, decimals);
    }
    return out;
}

std::string formatDegMin(double degrees, int style, int width) {
    if (width < 8 || width > 40) return stars(std::max(width, 0));
    double m = degrees * 60.0;
    if (!std::isfinite(m)) return stars(width);
    if (style < 2) {
        m = std::fmod(m, kArcminPerCircle);
        if (m < 0.0) m += kArcminPerCircle;
    }
    m = std::round(m * 10.0) / 10.0;

    char sign = ' ';
    if (style == 2) {
        if (m > 0.0) sign = 'n';
        if (m < 0.0) sign = 's';
    } else if (style == 3) {
        if (m > 0.0) sign = '+';
        if (m < 0.0) sign = '-';
    }

    m = std::fabs(m);
    const double d = std::trunc(m / 60.0);
    const double r = m - 60.0 * d;
    const double whole = std::trunc(r);
    const double fraction = r - whole;

    const int degreeColumns = style < 2 ? 3 : 2;
    std::string columns;
    if (style >= 2) columns += sign;
    if (d < 1e15) {
        columns += formatInteger(degreeColumns, 1, static_cast<std::int64_t>(d), false);
    } else {
        columns += stars(degreeColumns);
    }
    columns += ' ';
    columns += twoDigits(whole);
    columns += '.';
    columns += fractionDigits(fraction, 1);
    return std::string(static_cast<std::size_t>(width - 8), ' ') + columns;
}

Line dateColumns(double jd, bool withYear, bool blankBeforeTime) {
    const CalendarDate date = julianToCalendar(jd);
    Line line = Line().x(1).f(13, 5, jd);
    if (withYear) line.i(6, date.year);
    line.x(1).a(3, date.monthName).i(3, date.day);
    if (blankBeforeTime) line.x(1);
    line.a(9, formatSexagesimal(date.hours, Sexagesimal::HoursAsTime, SignColumn::None, 2, 0, 9));
    return line;
}

double wrapLongitude(double longitude) {
    if (longitude > 180.0) return longitude - 360.0;
    if (longitude < -180.0) return longitude + 360.0;
    return longitude;
}

LatLongText formatLatLong(double longitude, double latitude) {
    longitude = wrapLongitude(longitude);
    // What formatDegMin shows for a value that rounds to zero degrees and 00.0 minutes.
    constexpr std::string_view kZero = "  0 00.0";

    auto piece = [kZero](double value, const char* positive, const char* negative) {
        const std::string columns = formatDegMin(std::fabs(value), 1, 8);
        std::string letters = value >= 0.0 ? positive : negative;
        if (columns == kZero) letters = "  ";
        return letters + columns;
    };
    return LatLongText{piece(longitude, "E ", "W "), piece(latitude, "N ", "S ")};
}

std::vector<std::string> wrappedText(std::string_view text, std::size_t width, std::size_t indent) {
    auto trimmed = [](std::string row) {
        while (!row.empty() && row.back() == ' ') row.pop_back();
        return row;
    };
    std::string rest = trimmed(std::string(text));
    const std::size_t lead = rest.find_first_not_of(' ');
    const std::string continuation(std::min(lead == std::string::npos ? 0 : lead, width / 2) + indent, ' ');
    std::vector<std::string> rows;
    while (rest.size() > width) {
        const std::size_t start = rows.empty() ? 0 : continuation.size();
        // Between clauses where one ends in the second half of the row (after "; " or
        // ": ", before " ("), so that a clause stays whole; else at the last blank.
        std::size_t cut = std::string::npos;
        for (const std::string_view mark : {"; ", ": ", " ("}) {
            const std::size_t at = rest.rfind(mark, width - 1);
            if (at == std::string::npos || at < width / 2) continue;
            const std::size_t after = mark[1] == '(' ? at : at + 1;
            if (cut == std::string::npos || after > cut) cut = after;
        }
        if (cut == std::string::npos) cut = rest.rfind(' ', width);
        if (cut == std::string::npos || cut <= start) cut = width;
        rows.push_back(trimmed(rest.substr(0, cut)));
        std::size_t next = cut;
        while (next < rest.size() && rest[next] == ' ') ++next;
        rest = continuation + rest.substr(next);
    }
    rows.push_back(rest);
    return rows;
}

}  // namespace sx
