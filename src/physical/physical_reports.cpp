/*
 * Builds two screen reports from the physical ephemeris. physicalEphemerisReport asks for a body
 * and a table kind, then prints one row per interval from the start date, each row filled by
 * computePhysicalEphemeris. dailyConfigurationReport takes the apparent places at one instant of
 * the objects named by the two-letter prefixes in kNames. It measures each against the Sun, adds
 * magnitude, diameter and illuminated fraction, and prints the rows ordered by signed elongation.
 * Both reports set the session accuracy level to 2 before any computation and end at a pause
 * prompt.
 */
#include "physical/physical_reports.h"

#include <array>
#include <cmath>
#include <string>

#include "physical/physical_ephemeris.h"
#include "shell/cp437.h"
#include "shell/formatting.h"
#include "shell/menus.h"

namespace sx {

namespace {

// The degree sign converted through cp437, for the column headings of both reports.
const std::string kDegree = cp437("°");

// Picks both the headings and the column layout of each row; the two switches must stay in step.
enum class Table { PlanetIllumination, MoonIllumination, Rotation };

// Each case writes its heading lines at tab stops that line up with the field widths used in the
// matching row format of physicalEphemerisReport.
void writeColumnHeadings(Screen& screen, Table table) {
    switch (table) {
        case Table::PlanetIllumination:
            screen.report(Line()
                              .t(13).a("Date").t(31).a("Time").t(39).a("Light")
                              .t(46).a("Vis Sq\"")
                              .t(55).a("Diam Phase Angle")
                              .t(72).a("Dfect"));
            screen.report(Line()
                              .t(3).a("Julian Date").t(17).a("Year Mon Da").t(30).a("h  m  s")
                              .t(40).a("Min").t(46).a("Mag Mag")
                              .t(56).a("\"").t(69).a(kDegree).t(74).a("\""));
            break;
        case Table::MoonIllumination:
            screen.report(Line()
                              .t(13).a("Date").t(32).a("Time").t(42).a("Diam")
                              .t(50).a("Phase").t(57).a("Angle").t(64).a("Defect"));
            screen.report(Line()
                              .t(3).a("Julian Date").t(17).a("Year Mon Da").t(31).a("h  m  s")
                              .t(45).a("\"").t(60).a(kDegree).t(68).a("\""));
            break;
        case Table::Rotation:
            screen.reportEmpty();
            screen.report(Line().t(35).a("Sub-Earth").t(52).a("Sub-Solar").t(71).a("North Pole"));
            screen.report(Line()
                              .t(13).a("Date").t(25).a("Time")
                              .t(33).a("Long.").t(41).a("Lat.")
                              .t(47).a("Long.").t(55).a("Lat.")
                              .t(61).a("Dist.").t(68).a("PA").t(72).a("Dist.").t(79).a("PA"));
            screen.report(Line()
                              .t(3).a("Julian Date").t(16).a("Mon").t(20).a("Da").t(24).a("h  m  s")
                              .t(35).a(kDegree).t(42).a(kDegree).t(49).a(kDegree).t(56).a(kDegree)
                              .t(63).a("\"").t(69).a(kDegree).t(74).a("\"").t(80).a(kDegree));
            break;
    }
}

}  // namespace

// The start date, interval and line count all come from the program's initial values; only the
// body and the table kind are asked for here.
void physicalEphemerisReport(Almanac& almanac) {
    Screen& screen = almanac.screen;
    ProgramState& program = almanac.program;
    almanac.session.accuracyLevel = 2;
    screen.showEmpty(18);
    screen.show(Line().t(26).a("* * * Physical Ephemeris * * *"));

    ObjectMatch match;
    // Repeats until a usable object is found: each refusal is shown and followed by a pause before
    // asking again.
    for (;;) {
        const std::string typed = askObjectName(screen, 5, 3);
        // A blank or empty name leaves the report before anything is printed.
        if (nonBlankCount(typed) == 0) return;
        match = findObject(typed, almanac.starWindow, almanac.catalogueFile, screen);
        const std::int16_t code = match.objectCode;
        if (code <= 0) {
            screen.show("Object must be a planet.");
        } else if (code == 3) {
            screen.show("Cannot compute Physical Ephemeris of Earth.");
        } else if (code == kNotFound) {
            screen.show("Name not found.  Try again.");
        } else {
            break;
        }
        pausePrompt(screen);
    }
    const std::int16_t code = match.objectCode;

    // The interval goes through the same date conversion as the start date, and the result is
    // added to jd once per row.
    double jd = dateEntryToJulian(program.startDate, almanac.dateEntry);
    const double step = dateEntryToJulian(program.interval, almanac.dateEntry);

    screen.prompt(" Choose: Illumination or Rotation: ");
    screen.showCursor();
    const char choice = screen.readOneCharacter();
    screen.hideCursor();
    Table table = Table::Rotation;
    if (choice == 'I' || choice == 'i') table = code == 10 ? Table::MoonIllumination : Table::PlanetIllumination;

    screen.report(Line().t(25).a("Physical Ephemeris of ").a(match.objectName));
    writeColumnHeadings(screen, table);

    // At most lineCount rows are printed.
    for (int i = 1; i <= program.lineCount; ++i) {
        const physical::PhysicalEphemeris e = physical::computePhysicalEphemeris(
            jd, code, almanac.session.accuracyLevel, almanac.caches, almanac.messages);
        // A nonzero status ends the table at the first date the ephemeris refuses; rows already
        // reported stay, and the pause prompt still follows.
        if (e.status != 0) break;
        Line line;
        switch (table) {
            case Table::PlanetIllumination:
                line = dateColumns(jd, true, false);
                line.f(7, 2, e.lightTime)
                    .f(5, 1, e.magnitude)
                    .f(4, 1, e.surfaceBrightness)
                    .f(6, 2, e.equatorialDiameter)
                    .f(6, 3, e.illuminatedFraction)
                    .f(6, 1, e.phaseAngle)
                    .f(6, 2, e.defectOfIllumination);
                break;
            case Table::MoonIllumination:
                line = dateColumns(jd, true, true);
                line.f(10, 2, e.equatorialDiameter)
                    .f(7, 3, e.illuminatedFraction)
                    .f(7, 1, e.phaseAngle)
                    .f(9, 2, e.defectOfIllumination);
                break;
            case Table::Rotation:
                // The two position angles are rounded to whole degrees; the distances keep two
                // decimals and carry their sign, negative on the far side.
                line = dateColumns(jd, false, false);
                line.f(7, 2, e.subEarthLongitude)
                    .f(7, 2, e.subEarthLatitude)
                    .f(7, 2, e.subSolarLongitude)
                    .f(7, 2, e.subSolarLatitude)
                    .f(7, 2, e.subSolarDistance)
                    .i(4, wholeNumber(std::round(e.subSolarPositionAngle)))
                    .f(7, 2, e.northPoleDistance)
                    .i(4, wholeNumber(std::round(e.northPolePositionAngle)));
                break;
        }
        screen.report(line);
        jd += step;
    }
    pausePrompt(screen);
}

// Later tests overwrite earlier ones, so the narrow quarter and new windows win over the broad
// bands. For example, -91 first becomes GIBBOUS, then FIRST QTR because |-91+90| = 1 ≤ 3; 178
// stays FULL; 2 becomes NEW.
const char* moonPhaseWord(double moonAngle) {
    const double x = moonAngle;
    // FULL is kept only when |x| ≥ 177, that is within 3 degrees of opposition.
    const char* word = "   (FULL)  ";
    if (std::fabs(x) < 177.0) word = " (GIBBOUS) ";
    if (std::fabs(x) < 90.0) word = " (CRESCENT)";
    if (std::fabs(x) <= 3.0) word = "   (NEW)   ";
    if (std::fabs(x - 90.0) <= 3.0) word = " (LAST QTR)";
    if (std::fabs(x + 90.0) <= 3.0) word = "(FIRST QTR)";
    return word;
}

void dailyConfigurationReport(Almanac& almanac) {
    Screen& screen = almanac.screen;
    almanac.session.accuracyLevel = 2;
    // These local constants are full precision, unlike the short ones in AstroConstants.
    constexpr double kObliquity = 0.40909280420293637;  // radians, 23.43929111 degrees
    constexpr double kRadiansPerHour = 0.2617993877991494;
    constexpr double kRadiansPerDegree = 0.017453292519943295;
    constexpr double kDegreesPerRadian = 57.29577951308232;
    constexpr double kPi = 3.141592653589793;
    constexpr double kTwoPi = 6.283185307179586;
    const double sinEps = std::sin(kObliquity), cosEps = std::cos(kObliquity);

    screen.showEmpty(13);
    screen.show(Line().t(26).a("* * * Daily Configuration * * *"));
    screen.showEmpty(5);

    const double jd = dateEntryToJulian(almanac.program.startDate, almanac.dateEntry);
    const CalendarDate date = julianToCalendar(jd);
    screen.report(Line()
                      .x(11)
                      .a("Geocentric Configurations for ")
                      .i(4, date.year)
                      .x(1)
                      .a(3, date.monthName)
                      .x(1)
                      .i(2, date.day)
                      .a(" AT ")
                      .a(8, formatSexagesimal(date.hours, 3, 0, 2, 0, 8))
                      .a(" TDT"));
    screen.report(Line().x(44).a("Position wrt Sun").x(3).a("(Moon Phase)"));
    screen.report(Line()
                      .a(" Object ")
                      .x(6).a("RA")
                      .x(9).a("Dec")
                      .x(7).a("Dist")
                      .x(6).a("HA Diff")
                      .x(3).a("Elong")
                      .x(5).a("Mag")
                      .x(2).a("Dia")
                      .x(3).a("%Il"));
    screen.report(Line().t(14).a("h  m  s").t(26).a(kDegree).t(30).a("'").t(37).a("AU").t(49).a("h  m").t(60).a(kDegree).t(73).a("\""));

    struct Row {
        bool present = false;
        std::string name;
        double ra = 0.0, dec = 0.0, distance = 0.0;
        double hourAngleDifference = 0.0, elongation = 0.0, moonAngle = 0.0;
        char direction = ' ';
        double magnitude = 0.0, diameter = 0.0, illuminatedFraction = 0.0;
    };
    // Nine two-letter prefixes, taken in pairs and padded with six spaces to the eight-character
    // name that findObject is given; the first entry must be the Sun, because row 0 supplies the
    // reference values.
    static constexpr std::string_view kNames = "SUMOMEVEMAJUSAURNE";
    std::array<Row, 9> rows;
    double sunRa = 0.0, sunDec = 0.0, sinSunDec = 0.0, cosSunDec = 1.0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        const std::string typed = std::string(kNames.substr(2 * i, 2)) + "      ";
        const ObjectMatch match = findObject(typed, almanac.starWindow, almanac.catalogueFile, screen);
        // An unfound object leaves its row absent, with zero elongation; it still takes part in
        // the sort but is never printed.
        if (match.objectCode == kNotFound) continue;
        const astro::Place place = almanac.places().placeOfObject(jd, astro::kApparentPlace, match.objectCode);
        // A refused place abandons the whole report after a pause. The title and headings are
        // already shown, but no body rows are.
        if (place.status != 0) {
            pausePrompt(screen);
            return;
        }
        row.present = true;
        row.name = match.objectName;
        // The place's right ascension (hours) and declination (degrees) are held in radians for
        // the trigonometry below.
        row.ra = place.ra * kRadiansPerHour;
        row.dec = place.dec * kRadiansPerDegree;
        row.distance = place.distance;
        const double sinRa = std::sin(row.ra), sinDec = std::sin(row.dec), cosDec = std::cos(row.dec);
        // The Sun only records its place; every later row is measured from it.
        if (i == 0) {
            sunRa = row.ra;
            sunDec = row.dec;
            sinSunDec = sinDec;
            cosSunDec = cosDec;
            continue;
        }
        const double dDec = sunDec - row.dec;
        // Wrapping into -pi..pi keeps the sign meaningful across 0h. For example, a Sun at 23h and
        // a body at 1h give -2h, so the body counts as east.
        double dRa = sunRa - row.ra;
        if (dRa > kPi) dRa -= kTwoPi;
        if (dRa < -kPi) dRa += kTwoPi;
        // The spherical law of cosines for the Sun–body separation, clamped before acos so
        // rounding cannot step outside -1..1.
        const double cosE = std::cos(dRa) * cosDec * cosSunDec + sinDec * sinSunDec;
        const double e = std::acos(std::max(-1.0, std::min(1.0, cosE))) * kDegreesPerRadian;
        // A body with greater right ascension than the Sun (dRa < 0) is east of it.
        row.direction = dRa < 0.0 ? 'E' : 'W';
        // Within 10 degrees, if the declination gap exceeds the RA gap scaled by the cosine of the
        // Sun's declination, the mark becomes N when the body is north of the Sun, otherwise S.
        if (e < 10.0 && std::fabs(dDec) > std::fabs(dRa) * cosSunDec) row.direction = dDec < 0.0 ? 'N' : 'S';
        row.elongation = dRa < 0.0 ? -e : e;
        // dRa converted from radians to degrees, then to hours at 15 degrees per hour.
        row.hourAngleDifference = dRa * kDegreesPerRadian / 15.0;
        if (i == 1) {
            // The Moon's difference of ecliptic longitude from the Sun, the Sun being
            // taken on the ecliptic.
            const double sinBeta = sinDec * cosEps - cosDec * sinRa * sinEps;
            // With the Sun at ecliptic latitude 0, cos E = cos β · cos Δλ, so dividing by cos β
            // gives cos Δλ. The result is clamped because the two inputs come from separate
            // roundings.
            double c = cosE / std::sqrt(1.0 - sinBeta * sinBeta);
            if (c < -1.0) c = -1.0;
            if (c > 1.0) c = 1.0;
            row.moonAngle = std::acos(c) * kDegreesPerRadian;
            if (dRa < 0.0) row.moonAngle = -row.moonAngle;
        }
        // The status of this call is not checked; its magnitude, diameter and fraction are copied
        // whatever it returns.
        const physical::PhysicalEphemeris pe = physical::computePhysicalEphemeris(
            jd, match.objectCode, almanac.session.accuracyLevel, almanac.caches, almanac.messages);
        row.magnitude = pe.magnitude;
        row.diameter = pe.equatorialDiameter;
        row.illuminatedFraction = pe.illuminatedFraction;
    }

    // From the farthest west of the Sun to the farthest east; equal elongations keep
    // their order.
    std::array<std::size_t, 9> order{0, 1, 2, 3, 4, 5, 6, 7, 8};
    // A bubble sort into descending elongation: west (positive) first, then the Sun and the absent
    // rows at 0, then east. The strict comparison never swaps equal values, so ties keep their
    // kNames order.
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (std::size_t j = 0; j + 1 < order.size(); ++j) {
            if (rows[order[j]].elongation < rows[order[j + 1]].elongation) {
                std::swap(order[j], order[j + 1]);
                exchanged = true;
            }
        }
    }

    // The order array is walked rather than rows, so the sort never moves the Row records
    // themselves.
    for (const std::size_t k : order) {
        const Row& row = rows[k];
        if (!row.present) continue;
        Line line = Line()
                        .x(1)
                        .a(8, row.name)
                        .x(3)
                        .a(8, formatSexagesimal(row.ra, 1, 0, 2, 0, 8))
                        .x(3)
                        .a(8, formatDegMin(row.dec * kDegreesPerRadian, 3, 8))
                        .x(3)
                        .f(7, 4, row.distance);
        // The Sun, recognised by its name padded to eight characters, shows only place and
        // distance.
        if (row.name != "SUN     ") {
            // Elongation is rounded half up on its magnitude; the sign is dropped because the
            // direction letter carries it.
            const std::int64_t elongation = wholeNumber(std::fabs(row.elongation) + 0.5);
            // When the rounded elongation is 0 or 180, the direction mark is left blank: 0.4
            // rounds to 0 and 179.6 rounds to 180.
            const char direction = (elongation < 1 || elongation > 179) ? ' ' : row.direction;
            line.x(3)
                .a(8, formatSexagesimal(row.hourAngleDifference, 3, 2, 2, -1, 8))
                .x(3)
                .a(1, std::string(1, direction))
                .i(4, elongation)
                .x(4)
                .f(4, 1, row.magnitude)
                .x(3)
                .i(2, wholeNumber(row.diameter + 0.5))
                .x(3)
                .i(3, wholeNumber(std::round(row.illuminatedFraction * 100.0)));
            // Only the Moon gets the 11-character phase word, placed at column 63 after the other
            // columns.
            if (row.name == "MOON    ") line.t(63).a(11, moonPhaseWord(row.moonAngle));
        }
        screen.report(line);
    }
    pausePrompt(screen);
}

}  // namespace sx
