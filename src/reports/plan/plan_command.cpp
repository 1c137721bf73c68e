// The plan command: the twilights of a day at the DR, the navigational bodies well placed
// for sights at the middle of each, and the best groups of three and four for a fix.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "astrometry/calendar.h"
#include "astrometry/constants.h"
#include "astrometry/sidereal_time.h"
#include "navigation/altitude_corrections.h"
#include "shell/formatting.h"
#include "events/altitude_events.h"
#include "navigation/sight_reduction.h"
#include "physical/physical_ephemeris.h"
#include "reports/almanac/almanac_pages.h"
#include "reports/plan/plan_report.h"
#include "shell/csv.h"
#include "shell/iso_date.h"
#include "shell/time_zone.h"

namespace sx {

namespace {

using astro::kRadiansPerDegree;

// Sights are best between these altitudes: higher, the azimuth is hard to hold; lower,
// refraction is uncertain.
constexpr double kLowestAltitude = 15.0, kHighestAltitude = 70.0;
// The groups: spread = det(A^T A) / (n^2 / 4), A the lines' unit normals (sin Zn, cos Zn):
// 1 when the azimuths are evenly spread, 0 when the lines are parallel. A fainter group
// ranks lower: score = spread - kMagnitudeWeight x mean magnitude.
constexpr double kMagnitudeWeight = 0.05;
constexpr std::size_t kGroupsShown = 5;
constexpr double kBrightestRanked = -1.5;  // magnitude

struct Candidate {
    std::string name;
    double hc = 0.0, zn = 0.0, magnitude = 0.0;
    double seen = 0.0;  // the altitude the navigator sees: Hc less the parallax, plus refraction
    std::string limb;  // the Moon: the limb to observe (its bright one), "LL" or "UL"
};

struct Group {
    std::vector<std::size_t> members;
    double spread = 0.0, meanMagnitude = 0.0, score = 0.0;
};

struct Window {
    const char* name = "";  // "morning" or "evening"
    double nautical = 0.0, civil = 0.0;  // UT of the Sun at -12 and -6 degrees
    bool ok = false;
    // The Sun stays below -6 degrees all day but rises above -12: one window about noon,
    // from the nautical twilight's beginning (`nautical`) to its end (`civil` holds it).
    bool noonWindow = false;
    bool haveNautical = false, haveCivil = false;  // the day's crossings of -12 and -6 on this side
    double middle() const { return 0.5 * (nautical + civil); }
    std::vector<Candidate> bodies;
    std::vector<Group> threes, fours;
};

double spreadOf(const std::vector<Candidate>& bodies, const std::vector<std::size_t>& members) {
    double a11 = 0.0, a12 = 0.0, a22 = 0.0;
    for (const std::size_t k : members) {
        const double s = std::sin(bodies[k].zn * kRadiansPerDegree), c = std::cos(bodies[k].zn * kRadiansPerDegree);
        a11 += s * s;
        a12 += s * c;
        a22 += c * c;
    }
    const double n = static_cast<double>(members.size());
    return (a11 * a22 - a12 * a12) / (n * n / 4.0);
}

std::vector<Group> bestGroups(const std::vector<Candidate>& bodies, std::size_t size) {
    std::vector<Group> groups;
    const std::size_t n = bodies.size();
    if (n < size) return groups;
    std::vector<std::size_t> pick(size);
    for (std::size_t k = 0; k < size; ++k) pick[k] = k;
    for (;;) {
        Group g;
        g.members = pick;
        g.spread = spreadOf(bodies, pick);
        for (const std::size_t k : pick) g.meanMagnitude += bodies[k].magnitude / static_cast<double>(size);
        // Brighter than Sirius is no easier to observe: the Moon and Venus do not outweigh
        // the spread of the azimuths.
        double rankedMagnitude = 0.0;
        for (const std::size_t k : pick) rankedMagnitude += std::max(bodies[k].magnitude, kBrightestRanked) / static_cast<double>(size);
        g.score = g.spread - kMagnitudeWeight * rankedMagnitude;
        groups.push_back(g);
        // The next combination in lexicographic order.
        std::size_t i = size;
        while (i > 0 && pick[i - 1] == n - size + i - 1) --i;
        if (i == 0) break;
        ++pick[i - 1];
        for (std::size_t k = i; k < size; ++k) pick[k] = pick[k - 1] + 1;
    }
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.score > b.score; });
    if (groups.size() > kGroupsShown) groups.resize(kGroupsShown);
    return groups;
}

// The Moon's bright limb, the one to observe: the upper when the Sun stands above the Moon
// along the great circle from the Moon to the Sun, the lower otherwise (the sign of the
// altitude's change leaving the Moon towards the Sun: sin hSun - sin hMoon cos d, d their
// distance).
std::string brightLimb(const SightReduction& moon, const SightReduction& sun) {
    const double hm = moon.altitude, hs = sun.altitude;
    const double zm = moon.azimuth * kRadiansPerDegree, zs = sun.azimuth * kRadiansPerDegree;
    const double cosD = std::sin(hm) * std::sin(hs) + std::cos(hm) * std::cos(hs) * std::cos(zm - zs);
    return std::sin(hs) - std::sin(hm) * cosD > 0.0 ? "UL" : "LL";
}

void bodiesAt(Window& w, const std::vector<ObjectRef>& objects, double latitude, double longitude,
              astro::AstrometryCaches& caches, astro::RecordedMessages& messages) {
    const double ut = w.middle();
    astro::useEditionFor(caches, ut);
    const double tdt = caches.edition->tdtOfUt(ut);
    const double gast = astro::greenwichSiderealTime(ut, 0.0, astro::SiderealKind::Apparent, astro::AccuracyLevel::Full);
    astro::PlaceComputer places(astro::AccuracyLevel::Full, caches, messages);
    const astro::Place sunPlace = places.placeOfObject(tdt, astro::kApparentPlace, static_cast<std::int16_t>(astro::Body::Sun));
    const SightReduction sun = reduceSight(gast, sunPlace.ra, sunPlace.dec, latitude, longitude);
    for (const ObjectRef& o : objects) {
        const astro::Place p = places.placeOfObject(tdt, astro::kApparentPlace, o.placeCode(), o.star);
        if (p.status != 0) continue;
        const SightReduction r = reduceSight(gast, p.ra, p.dec, latitude, longitude);
        const double hc = r.altitude / kRadiansPerDegree;
        // The limits are of the altitude the navigator sees: the Moon's parallax in
        // altitude (HP cos h, up to 1 degree) lowers it, refraction raises it.
        const double parallaxDegrees = o.isStar() ? 0.0 : p.parallax / 3600.0 * std::cos(r.altitude);
        const double geometric = hc - parallaxDegrees;
        const double seen = geometric + refractionArcmin(geometric) / 60.0;
        if (seen < kLowestAltitude || seen > kHighestAltitude) continue;
        Candidate c;
        c.name = o.fullName;
        if (o.isBody(astro::Body::Moon)) c.limb = brightLimb(r, sun);
        c.hc = hc;
        c.seen = seen;
        c.zn = r.azimuth;
        if (o.isStar()) {
            c.magnitude = o.star.magnitude;
        } else {
            const physical::PhysicalEphemeris e =
                physical::computePhysicalEphemeris(tdt, o.body, astro::AccuracyLevel::Reduced, caches, messages);
            // The physical ephemeris gives the Moon no magnitude; its brightness by its phase
            // angle i (degrees): -12.73 + 0.026 |i| + 4e-9 i^4 (Allen's Astrophysical
            // Quantities, the full Moon's magnitude and its phase law).
            const double i = std::fabs(e.phaseAngle);
            c.magnitude = o.isBody(astro::Body::Moon) ? -12.73 + 0.026 * i + 4e-9 * i * i * i * i : e.magnitude;
        }
        w.bodies.push_back(c);
    }
    std::sort(w.bodies.begin(), w.bodies.end(), [](const Candidate& a, const Candidate& b) { return a.zn < b.zn; });
    w.threes = bestGroups(w.bodies, 3);
    w.fours = bestGroups(w.bodies, 4);
}

std::string clock(double ut) { return julianToIso(ut, 0).substr(11, 5); }

// A time as UT, and as the zone's clock when a zone was given.
std::string clockText(double ut, const std::optional<TimeZone>& zone) {
    std::string text = clock(ut) + " UT";
    if (zone) {
        text += " (" + zone->isoTime(ut).substr(11, 5) + " zone)";
    }
    return text;
}

// A line of the text, broken between words to keep within the 80 columns of a terminal.
void reportWithin80(BatchRun& run, const std::string& text) {
    for (const std::string& row : wrappedText(text, 80)) run.text.report(Line().x(1).a(row));
}

// Local apparent noon at the DR: the Sun's upper transit, with its meridian altitude
// (of the centre, geocentric and unrefracted: the Hc of the noon sight).
struct Noon {
    bool ok = false;
    double ut = 0.0, altitude = 0.0;
    bool bearsSouth = true;
};

std::string names(const Window& w, const Group& g) {
    std::string text;
    for (const std::size_t k : g.members) text += (text.empty() ? "" : " ") + w.bodies[k].name;
    return text;
}

void planText(BatchRun& run, const std::vector<Window>& windows, const CalendarDay& day, double latitude,
              double longitude, const Noon& noon) {
    char text[200];
    const std::optional<TimeZone>& zone = run.zone;
    std::string times = "times UT";
    if (zone) {
        const int offset = zone->offsetMinutesAt(astro::julianDateOf(day.year, day.month, day.day) + 0.5);
        char offsetText[16];
        std::snprintf(offsetText, sizeof offsetText, "%c%02d:%02d", offset < 0 ? '-' : '+', std::abs(offset) / 60,
                      std::abs(offset) % 60);
        times += ", and zone " + (zone->isFixed() ? std::string(offsetText) : zone->name() + " " + offsetText);
    }
    std::snprintf(text, sizeof text, "Twilight sights %04d-%02d-%02d at %.2f %c  %.2f %c (%s)", day.year, day.month,
                  day.day, std::fabs(latitude), latitude < 0 ? 'S' : 'N', std::fabs(longitude), longitude < 0 ? 'W' : 'E',
                  times.c_str());
    reportWithin80(run, text);
    run.text.reportEmpty();
    if (noon.ok) {
        const long long m = std::llround(std::fabs(noon.altitude) * 600.0);
        std::snprintf(text, sizeof text, "Local apparent noon %s; the Sun's meridian altitude %s%lld %02lld.%lld' bearing %s",
                      clockText(noon.ut, zone).c_str(), noon.altitude < 0 ? "-" : "", m / 600, m % 600 / 10, m % 10,
                      noon.bearsSouth ? "S" : "N");
        reportWithin80(run, text);
    } else {
        run.text.report(Line().x(1).a("Local apparent noon: no transit of the Sun this day"));
    }
    for (const Window& w : windows) {
        run.text.reportEmpty();
        if (!w.ok) {
            std::string why = ": no nautical and civil twilight this day";
            if (w.haveCivil && !w.haveNautical) why = ": civil twilight but no nautical this day (the Sun stays above -12)";
            if (w.haveNautical && !w.haveCivil) why = ": nautical twilight but no civil this day";
            run.text.report(Line().x(1).a(std::string(w.name) + why));
            continue;
        }
        if (w.noonWindow) {
            std::snprintf(text, sizeof text, "No civil twilight this day: the Sun stays below -6 degrees; nautical twilight");
            run.text.report(Line().x(1).a(text));
            std::snprintf(text, sizeof text, "from %s to %s: sights about noon, at %s", clockText(w.nautical, zone).c_str(),
                          clockText(w.civil, zone).c_str(), clockText(w.middle(), zone).c_str());
            run.text.report(Line().x(1).a(text));
        } else {
        std::snprintf(text, sizeof text, "%s twilight: nautical %s, civil %s; sights at %s", w.name,
                      clockText(w.nautical, zone).c_str(), clockText(w.civil, zone).c_str(), clockText(w.middle(), zone).c_str());
        reportWithin80(run, text);
        }
        run.text.report(Line().x(1).a("   Body                 Hc    Seen     Zn    Mag  Limb"));
        for (const Candidate& c : w.bodies) {
            std::snprintf(text, sizeof text, "   %-16s %6.1f  %6.1f   %5.1f  %5.1f  %s", c.name.c_str(), c.hc, c.seen, c.zn,
                          c.magnitude, c.limb.c_str());
            run.text.report(Line().x(1).a(text));
        }
        for (const auto& [kind, list] : {std::pair{"three", &w.threes}, std::pair{"four", &w.fours}}) {
            run.text.report(Line().x(1).a(std::string("   Best groups of ") + kind + " (spread, mean magnitude, score):"));
            for (const Group& g : *list) {
                std::snprintf(text, sizeof text, "     %-40s %5.2f %5.1f %6.3f", names(w, g).c_str(), g.spread, g.meanMagnitude,
                              g.score);
                run.text.report(Line().x(1).a(text));
            }
        }
    }
}

int runPlan(BatchRun& run) {
    Almanac& almanac = run.almanac;
    // The twilights and altitudes are of a place: one taken for granted would plan the
    // sights of another ocean.
    run.requirePlace();
    const double latitude = almanac.program.latitude;
    double longitude = almanac.program.longitude;
    if (longitude > 180.0) longitude -= 360.0;
    if (longitude < -180.0) longitude += 360.0;
    // The local mean day of the DR for the date of --start.
    const CalendarDay day = run.startDay ? *run.startDay : CalendarDay::of(almanac.startJulianDate());
    const double midnight = astro::julianDateOf(day.year, day.month, day.day) - longitude / 360.0;
    astro::RecordedMessages messages;
    ObjectRef sun;
    sun.body = astro::Body::Sun;
    AltitudeCurve curve(sun, latitude, longitude, almanac.caches, messages);
    const IntervalEvents e = findEvents(curve, midnight, midnight + 1.0, true);
    if (!e.ok) {
        run.messages(messages);
        return 1;
    }
    std::vector<Window> windows(2);
    windows[0].name = "morning";
    windows[1].name = "evening";
    for (Window& w : windows) {
        const bool rising = std::string(w.name) == "morning";
        for (const Crossing& c : e.twilight[1])
            if (c.rising == rising) { w.nautical = c.ut; w.haveNautical = true; }
        for (const Crossing& c : e.twilight[0])
            if (c.rising == rising) { w.civil = c.ut; w.haveCivil = true; }
        w.ok = w.haveNautical && w.haveCivil;
    }
    // High latitudes near midwinter: the Sun climbs above -12 degrees but not to -6. The
    // horizon and the stars are both seen around noon: the one window of the day.
    if (!windows[0].ok && !windows[1].ok && windows[0].haveNautical && windows[1].haveNautical && !windows[0].haveCivil &&
        !windows[1].haveCivil && windows[0].nautical < windows[1].nautical) {
        Window noonWindow;
        noonWindow.name = "noon";
        noonWindow.noonWindow = true;
        noonWindow.nautical = windows[0].nautical;
        noonWindow.civil = windows[1].nautical;
        noonWindow.ok = true;
        windows = {noonWindow};
    }
    Noon noon;
    if (!e.transits.empty()) {
        noon.ok = true;
        noon.ut = e.transits.front().ut;
        noon.altitude = e.transits.front().altitude;
        noon.bearsSouth = std::fabs(e.transits.front().azimuth - 180.0) < 90.0;
    }
    std::vector<ObjectRef> objects;
    for (const char* name : {"MOON", "VENUS", "MARS", "JUPITER", "SATURN"})
        if (const std::optional<ObjectRef> o = findObjectRef(objectNameOf(name), almanac.starWindow, almanac.catalogueFile, almanac.screen))
            objects.push_back(*o);
    for (const ObjectRef& s : almanacStars(almanac, !run.hipparcosStars)) objects.push_back(s);
    for (Window& w : windows)
        if (w.ok) bodiesAt(w, objects, latitude, longitude, almanac.caches, messages);

    if (run.wantsCsv()) {
        CsvTable csv({"twilight", "nautical_ut", "civil_ut", "middle_ut", "kind", "rank", "bodies", "hc_deg", "zn_deg",
                      "magnitude", "spread", "score", "limb", "middle_zone", "seen_deg"});
        if (noon.ok)
            csv.text("noon").empty().empty().text(julianToIso(noon.ut, 0)).text("local_apparent_noon").empty().text("Sun")
                .number(noon.altitude, 2).number(noon.bearsSouth ? 180.0 : 0.0, 1).empty().empty().empty().empty()
                .text(run.zone ? run.zone->isoTime(noon.ut) : std::string{}).empty().endRow();
        for (const Window& w : windows) {
            if (!w.ok) continue;
            for (const Candidate& c : w.bodies)
                csv.text(w.name).text(julianToIso(w.nautical, 0)).text(julianToIso(w.civil, 0)).text(julianToIso(w.middle(), 0))
                    .text("body").empty().text(c.name).number(c.hc, 2).number(c.zn, 1).number(c.magnitude, 1).empty().empty()
                    .text(c.limb).text(run.zone ? run.zone->isoTime(w.middle()) : std::string{}).number(c.seen, 2)
                    .endRow();
            for (const auto& [kind, list] : {std::pair{"three", &w.threes}, std::pair{"four", &w.fours}}) {
                for (std::size_t r = 0; r < list->size(); ++r)
                    csv.text(w.name).text(julianToIso(w.nautical, 0)).text(julianToIso(w.civil, 0))
                        .text(julianToIso(w.middle(), 0)).text(kind).integer(static_cast<long long>(r + 1))
                        .text(names(w, (*list)[r])).empty().empty().number((*list)[r].meanMagnitude, 2)
                        .number((*list)[r].spread, 3).number((*list)[r].score, 3).empty().empty().empty().endRow();
            }
        }
        run.csv = csv.str();
    } else {
        planText(run, windows, day, latitude, longitude, noon);
    }
    run.messages(messages);
    return run.status;
}

}  // namespace

const ReportDescription& planDescription() {
    static const ReportDescription description{
        "plan",
        "the twilight sight planner: twilights at the DR, bodies at 15-70 degrees, the best groups",
        0,
        {"--start", "--lat", "--lon", "--zone", "--zd"},
        {kFk5Option},
        "  starcodexarium plan --start 2027-06-01 --lat \"41 52.8 N\" --lon \"87 37.8 W\"\n"
        "  Groups rank by score = spread - 0.05 x mean magnitude (none counted brighter\n"
        "  than -1.5); spread = det(A^T A) / (n^2/4) of the lines' unit normals (sin Zn,\n"
        "  cos Zn): 1 for azimuths evenly spread, 0 for parallel lines. Seen: the\n"
        "  altitude as the sextant shows it (refraction, the Moon's parallax); the\n"
        "  limits are of it.\n",
        nullptr,
        runPlan,
        32767,
        false,
        true,
        false,
        true};
    return description;
}

}  // namespace sx
