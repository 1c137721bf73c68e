#include "shell/date_entry.h"

#include <cmath>
#include <cstdint>

namespace sx {

double dateEntryToJulian(double entry, DateEntryState& state) {
    const bool negative = entry < 0.0;
    const double e = std::fabs(entry);

    if (e > 999999.0) {
        state.lastEntryWasJulian = true;
        return e;
    }
    if (e <= 999.0 && state.lastEntryWasJulian) return e;

    double result = 0.0;
    if (e > 999.0) {
        // Packed calendar date yymmdd; the products are multiplications by 0.0001 and
        // 0.01, not divisions, as the digits of the layout depend on them.
        const auto yy = static_cast<std::int32_t>(e * 0.0001);
        const auto mm = static_cast<std::int32_t>(std::fmod(e, 10000.0) * 0.01);
        const auto dd = static_cast<std::int32_t>(std::fmod(e, 100.0));
        const std::int32_t first = state.firstYearOfWindow;
        const std::int32_t year = first + ((yy - first) % 100 + 100) % 100;
        // Julian Day Number of the calendar date (Gregorian), integer arithmetic.
        const std::int32_t j0 =
            367 * year - (7 * (year + (mm + 9) / 12)) / 4 + (275 * mm) / 9 + dd + 1721013;
        result = j0 + 0.5;
    } else {
        result = std::trunc(e);
    }

    const double f = std::fmod(e, 1.0);
    if (f > 0.9 || f < 0.0000001) {
        result += f;
    } else {
        const double g = std::round(f * 1000000.0);
        const double hh = std::trunc(g * 0.0001);
        const double mi = std::trunc(std::fmod(g, 10000.0) * 0.01);
        const double ss = std::fmod(g, 100.0);
        const double t = hh / 24.0 + mi / 1440.0 + ss / 86400.0;
        result += negative ? -t : t;
    }
    state.lastEntryWasJulian = false;
    return result;
}

}  // namespace sx
