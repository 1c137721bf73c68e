#include "reports/navigation_report.h"

#include <cmath>
#include <string>

#include "astrometry/sidereal_time.h"
#include "astrometry/time_scales.h"
#include "astrometry/vector_steps.h"
#include "shell/cp437.h"
#include "shell/formatting.h"
#include "shell/menus.h"

namespace sx {

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kTwoPi = 6.283185307179586;
// Below this computed altitude (degrees) an object is not worth a sight.
constexpr double kLowestSight = -0.5;
// The Sun down to the end of nautical twilight still gets its short line.
constexpr double kLowestSun = -12.0;

void writeHeadings(Screen& screen, const CalendarDate& date, const std::string& time, const LatLongText& place) {
    screen.reportEmpty();
    screen.report(Line()
                      .x(9)
                      .a("Celestial Navigation Data for ")
                      .i(4, date.year)
                      .x(1)
                      .a(3, date.monthName)
                      .x(1)
                      .i(2, date.day)
                      .a(" at ")
                      .a(8, time)
                      .a(" UT (GMT)"));
    screen.reportEmpty();
    screen.report(Line().x(17).a("For Assumed Location:  Longitude   ").a(10, place.longitude));
    screen.report(Line().x(40).a("Latitude    ").a(10, place.latitude));
    screen.reportEmpty();
    screen.report(Line().t(22).a("Almanac Data").t(53).a(" ").t(58).a("Altitude Corrections"));
    screen.report(Line()
                      .a(" Object ")
                      .x(3).a("   GHA  ")
                      .x(3).a("   Dec  ")
                      .x(3).a("    Hc  ")
                      .x(3).a("  Zn ")
                      .x(2).a("   Refr")
                      .a("    SD ")
                      .a("    PA ")
                      .a("    Sum"));
    const std::string degree = cp437("°");
    Line units;
    for (const int column : {15, 26, 37, 49}) units.t(column).a(degree);
    for (const int column : {19, 30, 41, 57, 64, 71, 78}) units.t(column).a("'");
    units.t(53).a(" ");
    screen.report(units);
}

}  // namespace

SightReduction reduceSight(double gast, double ra, double dec, double latitude, double longitude) {
    SightReduction s;
    s.gha = (gast - ra) * 15.0;
    if (s.gha < 0.0) s.gha += 360.0;
    if (s.gha >= 360.0) s.gha -= 360.0;
    s.lha = s.gha + longitude;
    const double phi = latitude * kRadiansPerDegree;
    const double delta = dec * kRadiansPerDegree;
    const double lha = s.lha * kRadiansPerDegree;
    s.altitude = M_PI / 2.0 - std::acos(std::cos(phi) * std::cos(delta) * std::cos(lha) + std::sin(phi) * std::sin(delta));
    double z = std::atan2(-std::sin(lha), std::tan(delta) * std::cos(phi) - std::cos(lha) * std::sin(phi));
    if (z < 0.0) z += kTwoPi;
    s.azimuth = z / kRadiansPerDegree;
    return s;
}

void navigationReport(Almanac& almanac) {
    Screen& screen = almanac.screen;
    almanac.session.accuracyLevel = 2;
    // Local copies: the wrapped longitude is this report's, the initial values keep theirs.
    double longitude = almanac.program.longitude;
    const double latitude = almanac.program.latitude;

    screen.showEmpty(18);
    screen.show(Line().t(30).a("* * * Navigation * * *"));

    std::string typed;
    bool wholeList = false;
    for (;;) {
        typed = askObjectName(screen, 5, 4);
        if (nonBlankCount(typed) == 0) return;
        wholeList = typed == "ALL     " || typed == "all     ";
        if (wholeList) break;
        const std::int16_t code = findObject(typed, almanac.starWindow, almanac.catalogueFile, screen).objectCode;
        if (code == astro::body::kEarth) {
            // The observer's own planet has no place in its sky.
            screen.show("Impossible coordinate request!  Try again.");
            pausePrompt(screen);
            continue;
        }
        if (code != kNotFound) break;
        screen.show("Name not found. Try again.");
        pausePrompt(screen);
    }
    if (wholeList && almanac.starWindow.catalogNumber != 1) {
        screen.show("'ALL' option requires Catalog 1.");
        pausePrompt(screen);
        return;
    }

    const double jd = dateEntryToJulian(almanac.program.startDate, almanac.dateEntry);  // UT
    if (longitude > 180.0) longitude -= 360.0;
    if (longitude < -180.0) longitude += 360.0;
    const LatLongText place = formatLatLong(longitude, latitude);
    const CalendarDate date = julianToCalendar(jd);
    writeHeadings(screen, date, formatSexagesimal(date.hours, 3, 0, 2, 0, 8), place);

    const std::int16_t level = almanac.session.accuracyLevel;
    const double gast = astro::greenwichSiderealTime(jd, 0.0, 1, level);
    const double ghaAries = 15.0 * gast;
    const double jdTdt = almanac.caches.edition->tdtOfUt(jd);

    const int count = wholeList ? kNavigationListLength : 2;
    bool firstWasSun = false;
    for (int k = 1; k <= count; ++k) {
        std::string name;
        if (wholeList) {
            name = navigationListName(k);
        } else if (k == 1) {
            name = typed;
        } else {
            if (firstWasSun) break;  // never a second Sun line
            name = "SUN     ";
        }
        const ObjectMatch match = findObject(name, almanac.starWindow, almanac.catalogueFile, screen);
        const bool isSun = match.objectName == "SUN     ";
        const bool isMoon = match.objectName == "MOON    ";
        if (k == 1) firstWasSun = isSun;

        const astro::StarData star =
            match.objectCode < 0 ? starDataOf(almanac.starWindow.slot(-match.objectCode)) : astro::StarData{};
        const astro::Place p = almanac.places().placeOfObject(jdTdt, astro::kApparentPlace, match.objectCode, star);
        if (p.status != 0) {
            pausePrompt(screen);  // the lines so far stay; no Aries line
            return;
        }

        const SightReduction sight = reduceSight(gast, p.ra, p.dec, latitude, longitude);
        const double h = sight.altitude;
        const double hc = h / kRadiansPerDegree;
        Line line = Line()
                        .x(1)
                        .a(8, match.objectName)
                        .x(3)
                        .a(formatDegMin(sight.gha, 1, 8))
                        .x(3)
                        .a(formatDegMin(p.dec, 2, 8))
                        .x(3)
                        .a(formatDegMin(hc, 3, 8))
                        .x(3)
                        .f(5, 1, sight.azimuth)
                        .t(52);
        if (hc > kLowestSight) {
            // Corrections from the computed to the observed altitude, minutes of arc:
            // parallax in altitude, semidiameter (the Moon's augmented for its nearness
            // to the observer), and refraction at the apparent altitude.
            const double pa = (p.parallax / 60.0) * std::cos(h - (p.parallax / 206264.8) * std::cos(h));
            double sd = p.semidiameter + (isSun ? 1.55 : 0.0);
            sd /= 60.0;
            if (isMoon) sd *= 1.0 + std::sin(h) / 60.27;
            const double apparent = hc - pa / 60.0 - sd / 60.0;
            const double refraction = -60.0 * astro::refractionOfAltitude(apparent);
            line.f(7, 1, refraction).f(7, 1, sd).f(7, 1, pa).f(7, 1, refraction + sd + pa);
            screen.report(line);
        } else if ((k == 1 && !wholeList) || (isSun && hc >= kLowestSun)) {
            const std::string dash = "    " + cp437("───");
            line.a(dash).a(dash).a(dash).a(dash);
            screen.report(line);
        }
    }
    screen.report(Line().x(1).a("ARIES   ").x(3).a(formatDegMin(ghaAries, 1, 8)));
    pausePrompt(screen);
}

}  // namespace sx
