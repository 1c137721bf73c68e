#include "reports/sidereal_time_report.h"

#include <cmath>

#include "astrometry/sidereal_time.h"
#include "shell/formatting.h"
#include "shell/menus.h"

namespace sx {

void siderealTimeReport(Almanac& almanac) {
    Screen& screen = almanac.screen;
    ProgramState& program = almanac.program;
    almanac.session.accuracyLevel = 1;

    double jd = dateEntryToJulian(program.startDate, almanac.dateEntry);
    const double step = dateEntryToJulian(program.interval, almanac.dateEntry);
    // The longitude itself is passed: one outside -180..180 is corrected in place.
    const LatLongText place = formatLatLong(program.longitude, 0.0);

    screen.showEmpty(17);
    screen.report(Line().t(18).a("* * Sidereal Times for Longitude ").a(place.longitude).a(" * *"));
    screen.reportEmpty();
    screen.report(Line().t(41).a("Greenwich Sidereal Times").t(67).a("Local Apparent"));
    screen.report(Line().t(13).a("Date").t(31).a("Time").t(42).a("Apparent").t(56).a("Mean").t(68).a("Sidereal Time"));
    screen.report(Line()
                      .t(3).a("Julian Date")
                      .t(17).a("Year")
                      .t(22).a("Mon")
                      .t(26).a("Da")
                      .t(30).a("h  m  s")
                      .t(40).a("h  m  s")
                      .t(54).a("h  m  s")
                      .t(69).a("h  m  s"));

    const std::int16_t level = almanac.session.accuracyLevel;
    for (int i = 1; i <= program.lineCount; ++i) {
        const double jdHigh = std::trunc(jd);
        const double jdLow = jd - jdHigh;
        const double gmst = astro::greenwichSiderealTime(jdHigh, jdLow, 0, level);
        const double gast = astro::greenwichSiderealTime(jdHigh, jdLow, 1, level);
        // Local apparent sidereal time; its text reduces it into the day.
        const double last = program.longitude / 15.0 + gast;
        screen.report(dateColumns(jd)
                          .x(1)
                          .a(formatSexagesimal(gast, 3, 0, 2, 4, 14))
                          .x(1)
                          .a(formatSexagesimal(gmst, 3, 0, 2, 4, 13))
                          .x(1)
                          .a(formatSexagesimal(last, 3, 0, 2, 4, 14)));
        jd += step;
    }
    pausePrompt(screen);
}

}  // namespace sx
