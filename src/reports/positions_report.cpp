/*
 * Runs the Position menu: it draws the menu, waits for F1 to F5, asks for an object name and
 * refuses combinations the tables cannot give. It then prints one table whose lines step from the
 * start date by the interval. The menu key's offset from F1 is cast straight to Choice, so the
 * enum's order must follow the menu's. writeHeadings and writeDataLine switch on the same Choice
 * and must agree column for column; stars, which have negative codes, drop the distance column in
 * both. A data line that fails ends the table early.
 */
#include "reports/positions_report.h"

#include <cmath>
#include <string>

#include "astrometry/constants.h"
#include "astrometry/ephemeris.h"
#include "astrometry/precession_nutation.h"
#include "shell/cp437.h"
#include "shell/formatting.h"
#include "shell/menus.h"

namespace sx {

namespace {

// The order is that of F1 to F4 on the menu. positionsReport turns the key into a Choice by
// subtracting F1's scan code, so reordering these values would pick the wrong table.
enum class Choice { Apparent, Astrometric, Heliocentric, Barycentric };

// Degrees, arcminutes and arcseconds over their columns in the headings.
const std::string kAngleUnits = cp437("°  '  \"");

// Negative codes are catalogue stars, and the star window slot is the code negated, as
// writeDataLine does with slot(-code).
bool isStar(std::int16_t code) { return code < 0; }

// Prints the title and the two heading lines of the chosen table. Apparent and astrometric share
// one layout and differ only in the title. The Dist column is added only for non-stars, matching
// writeDataLine, which writes a distance only then.
void writeHeadings(Screen& screen, Choice choice, const std::string& name, bool star) {
    switch (choice) {
        case Choice::Apparent:
        case Choice::Astrometric: {
            if (choice == Choice::Apparent) {
                screen.report(Line().t(28).a("Apparent Places of ").a(name));
            } else {
                screen.report(Line().t(26).a("Astrometric Places of ").a(name));
            }
            Line first = Line().t(13).a("Date").t(31).a("Time").t(43).a("RA").t(59).a("Dec");
            Line second = Line().t(3).a("Julian Date   Year Mon Da  h  m  s    h  m  s").t(57).a(kAngleUnits);
            if (!star) {
                first.t(71).a("Dist");
                second.a("        AU");
            }
            screen.report(first);
            screen.report(second);
            break;
        }
        case Choice::Heliocentric:
            screen.report(Line().t(23).a("Heliocentric Coordinates of ").a(name));
            screen.report(Line().t(13).a("Date").t(31).a("Time").t(43).a("Long").t(59).a("Lat").t(71).a("Dist"));
            screen.report(Line()
                              .t(3).a("Julian Date   Year Mon Da  h  m  s")
                              .t(43).a(kAngleUnits)
                              .t(58).a(kAngleUnits)
                              .t(72).a("AU"));
            break;
        case Choice::Barycentric:
            screen.report(Line().t(23).a("Barycentric Coordinates of ").a(name));
            screen.report(Line().t(13).a("Date").t(31).a("Time").t(46).a("X").t(60).a("Y").t(74).a("Z"));
            screen.report(
                Line().t(3).a("Julian Date   Year Mon Da  h  m  s").t(46).a("AU").t(60).a("AU").t(74).a("AU"));
            break;
    }
}

// One data line; false when the instant is outside the span of the series (the
// ephemeris has written its message, and the table ends).
bool writeDataLine(Almanac& almanac, Choice choice, std::int16_t code, double jd) {
    Screen& screen = almanac.screen;
    const std::int16_t level = almanac.session.accuracyLevel;
    // Every table starts with the date columns for jd, and each choice appends the rest.
    Line line = dateColumns(jd);
    switch (choice) {
        case Choice::Apparent:
        case Choice::Astrometric: {
            const astro::StarData star =
                isStar(code) ? starDataOf(almanac.starWindow.slot(-code)) : astro::StarData{};
            const std::int16_t kind = choice == Choice::Apparent ? astro::kApparentPlace : astro::kAstrometricPlace;
            const astro::Place place = almanac.places().placeOfObject(jd, kind, code, star);
            // A nonzero status leaves the line unreported, so no partial row is ever printed.
            if (place.status != 0) return false;
            line.x(1).a(14, formatSexagesimal(place.ra, 3, 0, 2, 3, 14));
            line.x(1).a(14, formatSexagesimal(place.dec, 4, 2, 3, 2, 14));
            if (!isStar(code)) line.f(12, 7, place.distance);
            break;
        }
        case Choice::Heliocentric: {
            const astro::EphemerisResult e =
                astro::bodyEphemeris(*almanac.caches.edition, jd, code, 1, level, almanac.caches.earth, almanac.messages);
            // The same rule as for places: the row is dropped and the caller stops its loop.
            if (e.status != 0) return false;
            // To the mean equator and equinox of date, then about the x axis into the
            // mean ecliptic of date.
            const astro::Vector3 v =
                astro::precessVector(astro::kJ2000, e.position, jd, level, almanac.caches.rotations.precession);
            // t is Julian centuries from J2000: the difference in days over the days per century.
            const double t = (jd - astro::kJ2000) / astro::kDaysPerCentury;
            // Mean obliquity of the ecliptic: a cubic in t gives arcseconds, divided by 3600 for
            // degrees and multiplied by π/180 for radians. At t = 0 it is 84381.448″, about
            // 23.4393°.
            const double eps =
                (((0.001813 * t - 0.00059) * t - 46.815) * t + 84381.448) / 3600.0 * 0.017453292519943295;
            const double x = v.x;
            // Rotating by +eps about the x axis takes the equatorial y and z into the ecliptic
            // frame. The x axis, toward the equinox, is shared by both frames.
            const double y = v.y * std::cos(eps) + v.z * std::sin(eps);
            const double z = v.z * std::cos(eps) - v.y * std::sin(eps);
            const double r = std::sqrt(x * x + y * y + z * z);
            // Latitude comes from the out-of-plane component over the distance, so it stays within
            // ±π/2. Longitude from atan2 lies in (−π, π].
            const double latitude = std::asin(z / r);
            const double longitude = std::atan2(y, x);
            line.x(1).a(14, formatSexagesimal(longitude, 2, 0, 3, 1, 14));
            line.x(1).a(14, formatSexagesimal(latitude, 2, 2, 3, 1, 14));
            // r is the heliocentric distance, which the two rotations leave unchanged; it fills
            // the Dist column.
            line.f(12, 7, r);
            break;
        }
        case Choice::Barycentric: {
            const astro::EphemerisResult e =
                astro::bodyEphemeris(*almanac.caches.edition, jd, code, 0, level, almanac.caches.earth, almanac.messages);
            if (e.status != 0) return false;
            // The barycentric table prints the ephemeris vector as it comes, one column per axis,
            // with no precession.
            line.f(14, 7, e.position.x).f(14, 7, e.position.y).f(14, 7, e.position.z);
            break;
        }
    }
    // Reached only when the choice's computation succeeded.
    screen.report(line);
    return true;
}

}  // namespace

void drawPositionMenu(Screen& screen) {
    // The box-drawing characters go through cp437 before display.
    static constexpr const char* kMenu[] = {
        "╔════╤═════════════════════════════════════╗",
        "║ F1 │ Apparent geocentric coordinates     ║",
        "╟────┼─────────────────────────────────────╢",
        "║ F2 │ Astrometric geocentric coordinates  ║",
        "╟────┼─────────────────────────────────────╢",
        "║ F3 │ Heliocentric coordinates            ║",
        "╟────┼─────────────────────────────────────╢",
        "║ F4 │ Barycentric rectangular coordinates ║",
        "╟────┼─────────────────────────────────────╢",
        "║ F5 │ Leave Position calculation          ║",
        "╚════╧═════════════════════════════════════╝",
    };
    // 8 blank lines, the title, the 11 rows of the box and 5 blank lines fill the 25 lines.
    screen.showEmpty(8);
    screen.show(Line().t(29).a("* * *  Position Menu * * *"));
    for (const char* text : kMenu) screen.show(Line().t(20).a(cp437(text)));
    screen.showEmpty(5);
}

void positionsReport(Almanac& almanac) {
    Screen& screen = almanac.screen;
    ProgramState& program = almanac.program;
    // Every visit sets accuracy level 1, which writeDataLine passes to the ephemeris and
    // precession. The rise-set report sets its own level.
    almanac.session.accuracyLevel = 1;

    for (;;) {
        drawPositionMenu(screen);
        KeyPress key;
        do {
            key = screen.readKey();
        } while (key.scanCode < scan::kF1 || key.scanCode > scan::kF1 + 4);
        if (key.scanCode == scan::kF1 + 4) return;
        // F1 to F4 give offsets 0 to 3, the Apparent to Barycentric choices.
        const auto choice = static_cast<Choice>(key.scanCode - scan::kF1);

        screen.showEmpty(13);
        switch (choice) {
            case Choice::Apparent:
                screen.show(Line().t(19).a("* * * Apparent Geocentric Coordinates * * *"));
                break;
            case Choice::Astrometric:
                screen.show(Line().t(18).a("* * * Astrometric Geocentric Coordinates * * *"));
                break;
            case Choice::Heliocentric:
                screen.show(Line().t(23).a("* * * Heliocentric Coordinates * * *"));
                break;
            case Choice::Barycentric:
                screen.show(Line().t(18).a("* * * Barycentric rectangular coordinates * * *"));
                break;
        }

        ObjectMatch match;
        for (;;) {
            const std::string typed = askObjectName(screen, 5, 4);
            // A blank name leaves the whole report, not just this prompt, and no table is printed.
            if (nonBlankCount(typed) == 0) return;
            match = findObject(typed, almanac.starWindow, almanac.catalogueFile, screen);
            if (match.objectCode != kNotFound) break;
            screen.show("Name not found.  Try again.");
            pausePrompt(screen);
        }

        const std::int16_t code = match.objectCode;
        const bool geocentric = choice == Choice::Apparent || choice == Choice::Astrometric;
        // Code 3 cannot have geocentric places and code 0 cannot have heliocentric coordinates.
        // The continue goes back to the menu, not to the name prompt.
        if ((code == 3 && geocentric) || (code == 0 && choice == Choice::Heliocentric)) {
            screen.show("Impossible coordinate request!  Try again.");
            pausePrompt(screen);
            continue;
        }
        // Stars have only geocentric places here, because the heliocentric and barycentric paths
        // ask the ephemeris for a body code.
        if (isStar(code) && !geocentric) {
            screen.show("Choice is for solar system objects only.");
            pausePrompt(screen);
            continue;
        }

        // The start date and the interval go through the same date-entry conversion; the interval
        // is then added to jd once per line.
        double jd = dateEntryToJulian(program.startDate, almanac.dateEntry);
        const double step = dateEntryToJulian(program.interval, almanac.dateEntry);
        writeHeadings(screen, choice, match.objectName, isStar(code));
        // At most lineCount lines are printed. The first refused instant ends the table, and the
        // lines before it remain.
        for (int line = 1; line <= program.lineCount; ++line) {
            if (!writeDataLine(almanac, choice, code, jd)) break;
            jd += step;
        }
        pausePrompt(screen);
        // One table per visit: after the pause the report returns instead of redrawing the menu.
        return;
    }
}

}  // namespace sx
