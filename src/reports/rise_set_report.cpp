/*
 * Prints the daily rise, transit and set of one object for an observer and, for the Sun only, an
 * optional table of civil, nautical and astronomical twilight. For each row it first finds the
 * Greenwich transit by iterating on apparent sidereal time. It then interpolates the local transit
 * and declination between the last two transits, estimates the hour angles of the horizon and
 * twilight altitudes, refines them with the declinations at those times, and prints the row. Rows
 * carry state forward: the previous transit, RA, declination and rate, the last set, and whether
 * the object is above the horizon. The first two rows only prime this state and are never printed.
 */
#include "reports/rise_set_report.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "astrometry/sidereal_time.h"
#include "astrometry/vector_steps.h"
#include "shell/cp437.h"
#include "shell/formatting.h"
#include "shell/menus.h"

namespace sx {

namespace {

// A fixed object transits every 1/kSiderealRatio days, about 0.99727.
constexpr double kSiderealRatio = 1.002737909350795;  // revolutions of the sky per day
constexpr double kStandardRefraction = 2040.0;       // arcseconds: 34' at the horizon
constexpr double kTransitTolerance = 0.0001;          // days
// Keeps the first acos arguments inside their domain, so the first estimates are finite even for
// an object that does not rise. The refined cosines are not clamped, and they decide each case.
constexpr double kClamp = 0.999;                      // bound of the first hour-angle cosines
// Beyond this latitude, codes 2 and 10 get places computed at each event, as code 1 always does.
constexpr double kLatitudeLimit = 48.0;               // degrees
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kTwoPi = 6.283185307179586;
// The Sun's centre at the end of civil, nautical and astronomical twilight.
constexpr double kTwilightAltitude[3] = {-6.0, -12.0, -18.0};
// Rows of the twilight table: 400 printed and the two that prime the computation.
constexpr int kTwilightRows = 402;
// The transit iteration converges in two or three passes; this bound only keeps a
// place that could not converge from looping for ever.
constexpr int kMostTransitPasses = 100;

// Six-character marks for twilight cells that show no time; R9 and R10 decide which one applies.
const std::string kAboveMark = "** ** ";
const std::string kBelowMark = "-- -- ";
const std::string kNotReachedMark = "## ## ";
const std::string kAllNightMark = "// // ";

// Brings an hour difference into [−12, 12) with one correction either way. For example, −13
// becomes 11 and 12.5 becomes −11.5.
double reduceHours(double h) {
    if (h < -12.0) h += 24.0;
    if (h >= 12.0) h -= 24.0;
    return h;
}

double clamp(double c) { return c < -kClamp ? -kClamp : (c > kClamp ? kClamp : c); }

// hh mm of a number of hours, reduced into the day and rounded to the minute, and a blank.
std::string timeText(double hours) { return formatSexagesimal(hours, 3, 0, 2, -1, 5) + " "; }

// Gives the azimuth in whole degrees, four characters wide.
std::string azimuthText(double degrees) { return formatFixed(4, 0, degrees, false); }

// A rise, transit or set: its Julian Date, a day marker, the hh mm text and the azimuth. The
// defaults are blanks of the printed widths.
struct Event {
    double time = 0.0;  // Julian Date
    char marker = ' ';
    std::string text = "      ";
    std::string azimuth = "    ";
};

// One day of the twilight table. Its cells stay blank unless the Sun branch fills them, and the
// row built on the first pass is never dated.
struct TwilightRow {
    std::int16_t year = 0;
    std::string monthName = "   ";
    std::int16_t day = 0;
    std::array<std::string, 3> morning{"      ", "      ", "      "};
    std::array<std::string, 3> evening{"      ", "      ", "      "};
};

// Hours are counted from the row's midnight, so a time on another day gets a marker from dayMarker
// while its hh mm is reduced into the day.
Event timedEvent(double time, double midnight) {
    Event e;
    e.time = time;
    const double hours = (time - midnight) * 24.0;
    e.marker = dayMarker(hours);
    e.text = timeText(hours);
    return e;
}

// Builds an event that has no time. The marker stays blank, the text and azimuth are the given
// marks, and the time is kept because a later row may copy it.
Event markedEvent(double time, const std::string& text, const std::string& azimuth) {
    Event e;
    e.time = time;
    e.text = text;
    e.azimuth = azimuth;
    return e;
}

// Builds the left columns of a row: year, month, day, the Julian Date to six places and the time
// of day of jd.
Line dateAndTransit(double jd) {
    const CalendarDate date = julianToCalendar(jd);
    return Line()
        .x(1)
        .i(4, date.year)
        .x(1)
        .a(3, date.monthName)
        .x(1)
        .i(2, date.day)
        .x(2)
        .f(14, 6, jd)
        .x(2)
        .a(10, formatSexagesimal(date.hours, 3, 0, 2, 1, 10));
}

// Only the zone line depends on the zone: a zero zone prints UT alone, and any other zone prints
// UT followed by the offset.
void writeHeading(Screen& screen, const std::string& name, const LatLongText& place, int zone) {
    screen.report(Line().x(26).a("Topocentric Ephemeris of ").a(8, name));
    screen.reportEmpty();
    screen.report(Line().x(12).a("    for Greenwich Meridian   ").a("   for location:  Longitude ").a(10, place.longitude));
    screen.report(Line().x(12).a(" ").x(27).a(" ").x(18).a("Latitude  ").a(10, place.latitude));
    Line zoneLine = Line().x(12).a(" ").x(27).a(" ").x(18).a("Time Zone   UT");
    if (zone != 0) zoneLine.sp().i(3, zone).ss();
    screen.report(zoneLine);
    screen.report(Line().x(12).a("       Ephemeris Transit     "));
    screen.report(Line().a("    Date         TDT JD       TDT Time   ").a("  Rise (Azm)  Trans (Alt)   Set  (Azm)"));
    const std::string units = "h  m    " + cp437("°");
    screen.report(Line().t(32).a("h  m  s").t(45).a(units).t(58).a(units).t(71).a(units));
}

// Rows before printedFrom are skipped, and riseSetReport passes 2 so that the two priming rows are
// left out. Each printed row gives morning and evening for the civil, nautical and astronomical
// altitudes in turn.
void writeTwilightTable(Screen& screen, const std::vector<TwilightRow>& rows, int printedFrom, const LatLongText& place,
                        int zone) {
    screen.reportEmpty(2);
    screen.report(Line().t(33).a("Times of Twilight"));
    screen.report(Line().t(40).a("for"));
    screen.report(Line()
                      .x(1).a("Longitude:").a(10, place.longitude)
                      .x(9).a("Latitude:").a(10, place.latitude)
                      .x(8).a("Time Zone: UT").i(3, zone));
    screen.reportEmpty();
    screen.report(Line().t(24).a("Civil").t(43).a("Nautical").t(61).a("Astronomical"));
    screen.report(Line()
                      .t(5).a("Date")
                      .t(18).a("Morning").t(28).a("Evening")
                      .t(38).a("Morning").t(48).a("Evening")
                      .t(58).a("Morning").t(68).a("Evening"));
    Line units;
    for (const int column : {20, 30, 40, 50, 60, 70}) units.t(column).a("h").t(column + 3).a("m");
    screen.report(units);
    for (std::size_t k = static_cast<std::size_t>(printedFrom); k < rows.size(); ++k) {
        const TwilightRow& r = rows[k];
        Line line = Line().x(1).i(4, r.year).x(1).a(3, r.monthName).x(1).i(2, r.day).x(2);
        for (int i = 0; i < 3; ++i) line.a(10, r.morning[static_cast<std::size_t>(i)]).a(10, r.evening[static_cast<std::size_t>(i)]);
        screen.report(line);
    }
}

}  // namespace

// Classifies hours from a midnight by the day they fall in. Truncating hours/24 + 3 gives 3 for
// [0, 24), so ' '; 2 for [−24, 0), 'p'; and 4 for [24, 48), 'f'. Earlier times give '<' and later
// ones '>'. For −3 h, 2.875 truncates to 2 and the marker is 'p'. The negated first test also
// sends NaN to '<'.
char dayMarker(double hours) {
    const double days = std::trunc(hours / 24.0 + 3.0);
    if (!(days > 1.0)) return '<';
    if (days >= 5.0) return '>';
    const int k = static_cast<int>(days);
    if (k <= 1) return '<';
    if (k == 2) return 'p';
    if (k == 3) return ' ';
    if (k == 4) return 'f';
    return '>';
}

void riseSetReport(Almanac& almanac) {
    Screen& screen = almanac.screen;
    const ProgramState& program = almanac.program;
    // Level 2 is used for every place and sidereal time this report computes.
    almanac.session.accuracyLevel = 2;
    screen.showEmpty(16);
    screen.show(Line().t(23).a("* * * Rise, Set, & Transit Times * * *"));

    ObjectMatch match;
    for (;;) {
        const std::string typed = askObjectName(screen, 7, 6);
        if (nonBlankCount(typed) == 0) return;
        match = findObject(typed, almanac.starWindow, almanac.catalogueFile, screen);
        if (match.objectCode == astro::body::kEarth) {
            // The observer's own planet neither rises nor sets.
            screen.show("Impossible coordinate request!  Try again.");
            pausePrompt(screen);
            continue;
        }
        if (match.objectCode != kNotFound) break;
        screen.show("Name not found.  Try again.");
    }
    const std::int16_t code = match.objectCode;
    // Star data is fetched once from the window slot and passed with every place.
    const astro::StarData star = code < 0 ? starDataOf(almanac.starWindow.slot(-code)) : astro::StarData{};
    const bool isSun = code == 0;
    // A place refused (a date outside the span) ends the table before the row it belongs
    // to: no row is ever built from a place that could not be computed.
    bool refused = false;
    // Every place of the report goes through this lambda, so one refusal anywhere sets the flag
    // that the row loop checks.
    auto placeAt = [&](double jd) {
        const astro::Place p = almanac.places().placeOfObject(jd, astro::kApparentPlace, code, star);
        if (p.status != 0) refused = true;
        return p;
    };

    const double start = dateEntryToJulian(almanac.program.startDate, almanac.dateEntry);
    // A day length passed through the same date-entry conversion as the start date; it is used
    // only to place the first transit.
    double oneDay = 1.0;
    oneDay = dateEntryToJulian(oneDay, almanac.dateEntry);

    double longitude = program.longitude;
    // Brings the longitude into [−180, 180] with one correction either way.
    if (longitude > 180.0) longitude -= 360.0;
    if (longitude < -180.0) longitude += 360.0;
    // The local transit follows a Greenwich transit by this fraction of the interval to
    // the next one.
    double f = -longitude / 360.0;
    // f lies in [0, 1). A longitude of −90 gives f = 0.25; a longitude of 90 gives −0.25, which is
    // raised to 0.75.
    if (f < 0.0) f += 1.0;
    const double latitude = program.latitude;
    const double sinPhi = std::sin(latitude * kRadiansPerDegree);
    const double cosPhi = std::cos(latitude * kRadiansPerDegree);
    // With eventPlaces, the declinations and rates at each event come from computed places;
    // otherwise they are interpolated linearly from the last two transits.
    const bool eventPlaces = code == 1 || ((code == 2 || code == 10) && std::fabs(latitude) > kLatitudeLimit);
    double twilightSine[3];
    for (int i = 0; i < 3; ++i) twilightSine[i] = std::sin(kTwilightAltitude[i] * kRadiansPerDegree);
    const int zone = program.timeZone;
    const LatLongText place = formatLatLong(longitude, latitude);
    writeHeading(screen, match.objectName, place, zone);

    // Row state.
    double previousTransit = start - 2.0 * oneDay / kSiderealRatio;
    double previousRa = 0.0, previousDec = 0.0;
    double nominalRate = kSiderealRatio;
    Event previousSet;
    bool aboveHorizon = false;
    std::vector<TwilightRow> twilight;

    // Asks for two rows more than requested, to cover the priming rows; the cap of 402 leaves at
    // most 400 printed.
    const int wanted = program.lineCount + 2;
    const int rows = std::min(wanted, kTwilightRows);
    bool ended = false;
    for (int row = 1; row <= rows; ++row) {
        // The rate is in revolutions of hour angle per day. It stays sidereal until row 2 measures
        // the object's own motion.
        double rate = nominalRate;

        // R1: the Greenwich transit, by iteration on the apparent sidereal time.
        double t = previousTransit + 1.0 / rate;
        astro::Place transitPlace;
        bool converged = false;
        for (int pass = 0; pass < kMostTransitPasses; ++pass) {
            const double gast = astro::greenwichSiderealTime(t, 0.0, 1, almanac.session.accuracyLevel);
            transitPlace = placeAt(t);
            if (transitPlace.status != 0) break;
            const double c = reduceHours(gast - transitPlace.ra) / 24.0 / rate;
            t -= c;
            // 0.0001 days is about 8.6 seconds.
            if (std::fabs(c) <= kTransitTolerance) {
                converged = true;
                break;
            }
        }
        // A refused place ends the table, and nothing more is printed here.
        if (transitPlace.status != 0) {
            ended = true;
            break;
        }
        if (!converged) {
            screen.show(" The transit could not be found; the table ends here.");
            ended = true;
            break;
        }
        const double ra1 = transitPlace.ra;
        const double dec1 = transitPlace.dec;
        // Parallax and semidiameter at the Greenwich transit, in arcseconds as h0 uses them. With
        // eventPlaces they are replaced by the local transit's values.
        double hp = transitPlace.parallax;
        double sd = transitPlace.semidiameter;

        // Row 1 never enters the block below, so its entry is stored undated.
        TwilightRow day;
        if (row >= 2) {
            // R3: rates from the last two transits.
            const double dt = t - previousTransit;
            // The RA change in hours per day, with the difference reduced so that a wrap at 24 h
            // is not counted as motion. The rate derived from it is in revolutions per day: an RA
            // gaining 0.0657 h a day gives 1.002738 − 0.002738 ≈ 1.0000, one transit a day.
            const double raRate = reduceHours(ra1 - previousRa) / dt;
            const double decRate = (dec1 - previousDec) / dt;
            rate = kSiderealRatio - raRate / 24.0;
            // Stored so that the next row's transit search starts from this rate.
            nominalRate = rate;

            // R4: the row's day, from the Greenwich transit nearest the local one.
            const double reference = f <= 0.5 ? previousTransit : t;
            // JD days begin at noon, so trunc(reference − 0.5) + 0.5 is 0h UT of that day, and
            // −zone/24 moves it to the zone's midnight. Reference 2450000.3 with zone −5 gives
            // 2449999.5 + 0.2083 = 2449999.7083.
            const double midnight = std::trunc(reference - 0.5) - zone / 24.0 + 0.5;
            const double nextMidnight = midnight + 1.0;

            // R5: the local transit.
            const double localTransit = (1.0 - f) * previousTransit + f * t;
            const Event transit = timedEvent(localTransit, midnight);

            // R6: the declination there.
            double ra0 = 0.0;
            double dec0 = (1.0 - f) * previousDec + f * dec1;
            // ra0 is set only here and read only by the eventPlaces branch of declinationsAt.
            if (eventPlaces) {
                const astro::Place p = placeAt(localTransit);
                ra0 = p.ra;
                dec0 = p.dec;
                hp = p.parallax;
                sd = p.semidiameter;
            }

            // R7: the altitude at transit, refracted.
            double a = dec0 - latitude + 90.0;
            char hemisphere = 's';
            if (a > 90.0) {
                a = 180.0 - a;
                hemisphere = 'n';
            }
            // Refraction is added only at 30° or below.
            if (a <= 30.0) a += astro::refractionOfAltitude(a);
            // Altitudes of −2° or lower print as "--".
            const std::string altitude = a > -2.0 ? formatFixed(3, 0, a, false) + " " : "--  ";

            // R8: first estimates of the hour angles. The standard altitude of the
            // centre, in radians, stands for its own sine.
            const double h0 = (hp - sd - kStandardRefraction) / 3600.0 * kRadiansPerDegree;
            const double cosDec0 = std::cos(dec0 * kRadiansPerDegree), sinDec0 = std::sin(dec0 * kRadiansPerDegree);
            // The hour angle in radians divided by 2π gives revolutions, and divided again by the
            // rate gives the days from transit to rise or set.
            const double h0Days = std::acos(clamp((h0 - sinPhi * sinDec0) / (cosPhi * cosDec0))) / kTwoPi / rate;
            double twilightRate[3];
            double twilightDays[3];
            for (int i = 0; i < 3; ++i) {
                twilightRate[i] = rate;
                twilightDays[i] =
                    std::acos(clamp((twilightSine[i] - sinPhi * sinDec0) / (cosPhi * cosDec0))) / kTwoPi / twilightRate[i];
            }

            // The declinations at the estimates: computed places, or the transits'
            // declination rate.
            double cosTwilight[3] = {0.0, 0.0, 0.0};
            // Refreshes dec and twilightDec at the estimated times. With eventPlaces it also sets
            // rate and twilightRate from the RA moved since the local transit, and the timings
            // that follow use those rates.
            auto declinationsAt = [&](double event, const double (&twilightEvents)[3], double& dec,
                                      double (&twilightDec)[3]) {
                if (eventPlaces) {
                    const astro::Place p = placeAt(event);
                    dec = p.dec;
                    rate = kSiderealRatio - (reduceHours(p.ra - ra0) / (event - localTransit)) / 24.0;
                    for (int i = 0; i < 3; ++i) {
                        const astro::Place q = placeAt(twilightEvents[i]);
                        twilightDec[i] = q.dec;
                        twilightRate[i] =
                            kSiderealRatio - (reduceHours(q.ra - ra0) / (twilightEvents[i] - localTransit)) / 24.0;
                    }
                } else {
                    dec = (event - previousTransit) * decRate + previousDec;
                    for (int i = 0; i < 3; ++i) twilightDec[i] = (twilightEvents[i] - previousTransit) * decRate + previousDec;
                }
            };
            // cos H = (sin h − sin φ sin δ) / (cos φ cos δ), unclamped. Above +1 the altitude is
            // never reached; below −1 it is always exceeded.
            auto cosine = [&](double sine, double dec) {
                return (sine - sinPhi * std::sin(dec * kRadiansPerDegree)) / (cosPhi * std::cos(dec * kRadiansPerDegree));
            };
            // The azimuth runs from north through east in [0, 360). At latitude 0 and declination
            // 0, a rise gives 90 and a set gives 270.
            auto azimuth = [&](double cosH, double dec, bool setting) {
                const double s = std::sqrt(1.0 - cosH * cosH);
                double az = std::atan2(setting ? -s : s,
                                       std::tan(dec * kRadiansPerDegree) * cosPhi - cosH * sinPhi) /
                            kRadiansPerDegree;
                if (az < 0.0) az += 360.0;
                return azimuthText(az);
            };

            // R9: rise and morning twilight.
            Event rise;
            // The object is still up from the previous row, so there is no rise and every morning
            // twilight cell is marked above.
            if (aboveHorizon) {
                rise = markedEvent(midnight, "** **", "***");
                for (auto& m : day.morning) m = kAboveMark;
            } else {
                // The rise and morning twilight are first estimated before the transit, then
                // recomputed with the declinations at those times.
                const double riseEstimate = localTransit - h0Days;
                double morning[3];
                for (int i = 0; i < 3; ++i) morning[i] = localTransit - twilightDays[i];
                double dec = 0.0;
                double twilightDec[3];
                declinationsAt(riseEstimate, morning, dec, twilightDec);
                const double cosH = cosine(h0, dec);
                if (isSun) {
                    for (int i = 0; i < 3; ++i) {
                        const double c = cosine(twilightSine[i], twilightDec[i]);
                        cosTwilight[i] = c;
                        std::string& text = day.morning[static_cast<std::size_t>(i)];
                        // A reachable twilight altitude gets its time. Otherwise the mark depends
                        // on whether the Sun's own horizon crossing also fails.
                        if (std::fabs(c) <= 1.0) {
                            const double m = localTransit - std::acos(c) / kTwoPi / twilightRate[i];
                            text = timeText((m - midnight) * 24.0);
                        } else if (std::fabs(cosH) > 1.0) {
                            text = c < -1.0 ? kBelowMark : kNotReachedMark;
                        } else {
                            text = kAllNightMark;
                        }
                    }
                }
                // A real rise puts the object up, and cosH > 1 keeps it down all day. cosH < −1
                // means it stays up: rows 1 and 2 get marks, and from row 3 on the previous row's
                // set stands as the rise.
                if (std::fabs(cosH) <= 1.0) {
                    rise = timedEvent(localTransit - std::acos(cosH) / kTwoPi / rate, midnight);
                    rise.azimuth = azimuth(cosH, dec, false);
                    aboveHorizon = true;
                } else if (cosH > 1.0) {
                    rise = markedEvent(midnight, "-- --", "---");
                    aboveHorizon = false;
                } else {
                    if (row <= 2) {
                        rise = markedEvent(midnight, "** **", "***");
                    } else {
                        rise = timedEvent(previousSet.time, midnight);
                        rise.azimuth = previousSet.azimuth;
                    }
                    aboveHorizon = true;
                }
            }

            // R10: set and evening twilight.
            Event set;
            // Reaching this branch means R9 found cosH > 1, so cosTwilight holds this row's
            // morning cosines, mirrored about the transit for the evening.
            if (!aboveHorizon) {
                set = markedEvent(nextMidnight, "-- --", "---");
                if (isSun) {
                    for (int i = 0; i < 3; ++i) {
                        const double c = cosTwilight[i];
                        std::string& text = day.evening[static_cast<std::size_t>(i)];
                        if (std::fabs(c) <= 1.0) {
                            const double e = localTransit + std::acos(c) / kTwoPi / twilightRate[i];
                            text = timeText((e - midnight) * 24.0);
                        } else {
                            text = c < -1.0 ? kBelowMark : kNotReachedMark;
                        }
                    }
                }
            } else {
                // The set and evening twilight come after the transit and are refined the same way
                // as the rise.
                const double setEstimate = localTransit + h0Days;
                double evening[3];
                for (int i = 0; i < 3; ++i) evening[i] = localTransit + twilightDays[i];
                double dec = 0.0;
                double twilightDec[3];
                declinationsAt(setEstimate, evening, dec, twilightDec);
                const double cosH = cosine(h0, dec);
                if (isSun) {
                    for (int i = 0; i < 3; ++i) {
                        const double c = cosine(twilightSine[i], twilightDec[i]);
                        std::string& text = day.evening[static_cast<std::size_t>(i)];
                        // If the Sun does not set, every evening cell is marked above.
                        if (std::fabs(cosH) > 1.0) {
                            text = kAboveMark;
                        } else if (c > 1.0) {
                            text = kBelowMark;
                        } else if (c < -1.0) {
                            text = kAllNightMark;
                        } else {
                            const double e = localTransit + std::acos(c) / kTwoPi / twilightRate[i];
                            text = timeText((e - midnight) * 24.0);
                        }
                    }
                }
                // Mirrors the rise. A real set puts the object down, and cosH < −1 keeps it up
                // into the next day. Otherwise cosH > 1 at the set's declination: the set repeats
                // the rise, and the object counts as down.
                if (std::fabs(cosH) <= 1.0) {
                    set = timedEvent(localTransit + std::acos(cosH) / kTwoPi / rate, midnight);
                    set.azimuth = azimuth(cosH, dec, true);
                    aboveHorizon = false;
                } else if (cosH < -1.0) {
                    set = markedEvent(nextMidnight, "** **", "***");
                    aboveHorizon = true;
                } else {
                    set = timedEvent(rise.time, midnight);
                    set.marker = rise.marker;
                    set.text = rise.text;
                    set.azimuth = rise.azimuth;
                    aboveHorizon = false;
                }
            }
            // Stored for the next row, which uses it as its rise when it finds the object always
            // up.
            previousSet = set;
            // Checked after all of the row's places and before printing, so a row with any refused
            // place is never shown.
            if (refused) {
                ended = true;
                break;
            }

            // R11: the row's line.
            if (row >= 3) {
                // When f > 0.5 the row is dated by the later transit, so a line for the earlier
                // transit is printed first.
                if (row == 3 && f > 0.5) screen.report(dateAndTransit(previousTransit));
                Line line = dateAndTransit(reference);
                line.x(1)
                    .x(1)
                    .a(1, std::string(1, rise.marker))
                    .a(5, rise.text)
                    .a(" (")
                    .a(3, rise.azimuth)
                    .a(")")
                    .x(1)
                    .a(1, std::string(1, transit.marker))
                    .a(5, transit.text)
                    .a(" (")
                    .a(1, std::string(1, hemisphere))
                    .a(2, altitude)
                    .a(")")
                    .x(1)
                    .a(1, std::string(1, set.marker))
                    .a(5, set.text)
                    .a(" (")
                    .a(3, set.azimuth)
                    .a(")");
                screen.report(line);
            }
            // The twilight row takes the same date as the printed line.
            const CalendarDate date = julianToCalendar(reference);
            day.year = date.year;
            day.monthName = date.monthName;
            day.day = date.day;
        }

        // R12: the row state moves on.
        previousTransit = t;
        previousRa = ra1;
        previousDec = dec1;
        twilight.push_back(day);
    }

    // Said only when the 402-row cap, not a refusal, cut the table.
    if (!ended && wanted > rows) screen.show(" The table is limited to 400 lines.");
    // Twilight is offered only for the Sun and only after a complete table.
    if (ended || !isSun) {
        pausePrompt(screen);
        return;
    }
    screen.show(" Would you like to see the times of twilight?");
    screen.show(" If so, press F1.  If not, press F2...");
    KeyPress key;
    do {
        key = screen.readKey();
    } while (key.scanCode != scan::kF1 && key.scanCode != scan::kF1 + 1);
    if (key.scanCode != scan::kF1) return;
    // Index 2 is row 3, the first printed row.
    writeTwilightTable(screen, twilight, 2, place, zone);
    pausePrompt(screen);
}

}  // namespace sx
