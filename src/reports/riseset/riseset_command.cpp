// The riseset report on the command line: its CSV table, its run and its description.
#include "reports/riseset/rise_set_report.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "astrometry/calendar.h"
#include "astrometry/vector_steps.h"
#include "reports/report.h"
#include "reports/riseset/local_days.h"
#include "shell/csv.h"
#include "shell/iso_date.h"
#include "terminal/keys.h"

namespace sx {

namespace {

// The zone time of a UT instant, with the zone's own offset at that instant.
std::string zoneTime(const TimeZone& zone, double ut) { return zone.isoTime(ut); }

std::string isoDate(const LocalDay& d) { return julianToIsoDate(astro::julianDateOf(d.year, d.month, d.day)); }

// The status of a rise or set that a date does not have.
const char* missingStatus(const IntervalEvents& e, bool rise) {
    if (e.alwaysAbove) return "always_above";
    if (e.alwaysBelow) return "always_below";
    return rise ? "no_rise" : "no_set";
}

// The CSV of rise, transit and set by local calendar date: one row a date, every event a
// root of the altitude. A second event of a kind on one date (the Moon can set twice in
// a local day at high latitudes) goes in the *_2 columns.
std::string localDaysCsv(const LocalDays& result, const TimeZone& zone) {
    CsvTable csv({"date", "transit_jd_tdt", "transit_date_tdt", "rise_zone_time", "rise_azimuth_deg", "rise_status",
                  "transit_zone_time", "transit_altitude_deg", "transit_side", "transit_status", "set_zone_time",
                  "set_azimuth_deg", "set_status", "rise_2_zone_time", "rise_2_azimuth_deg", "transit_2_zone_time",
                  "transit_2_altitude_deg", "set_2_zone_time", "set_2_azimuth_deg"});
    for (const LocalDay& d : result.days) {
        const IntervalEvents& e = d.events;
        std::vector<const Crossing*> rises, sets;
        for (const Crossing& c : e.horizon) (c.rising ? rises : sets).push_back(&c);
        csv.text(isoDate(d));
        // The transit's TDT, with the delta T of the edition of its year.
        if (!e.transits.empty()) {
            const double tdt = e.transits[0].tdt;
            csv.number(tdt, 6).text(julianToIso(tdt, 0));
        } else {
            csv.empty().empty();
        }
        auto crossing = [&](const std::vector<const Crossing*>& list, std::size_t k, const char* status) {
            if (k < list.size()) {
                csv.text(zoneTime(zone, list[k]->ut)).number(list[k]->sample.azimuth, 2);
                if (status != nullptr) csv.text("");
            } else {
                csv.empty().empty();
                if (status != nullptr) csv.text(status);
            }
        };
        auto transit = [&](std::size_t k, bool withStatus) {
            if (k < e.transits.size()) {
                const AltitudeSample& t = e.transits[k];
                // The altitude as seen: refracted.
                const double seen = t.altitude + (t.altitude > -2.0 ? astro::refractionOfAltitude(t.altitude) : 0.0);
                csv.text(zoneTime(zone, t.ut)).number(seen, 2);
                if (withStatus) {
                    csv.text(t.azimuth > 90.0 && t.azimuth < 270.0 ? "S" : "N");
                    csv.text(t.altitude < t.horizon ? "below_horizon" : "");
                }
            } else {
                csv.empty().empty();
                if (withStatus) csv.empty().text("no_transit");
            }
        };
        crossing(rises, 0, missingStatus(e, true));
        transit(0, true);
        crossing(sets, 0, missingStatus(e, false));
        crossing(rises, 1, nullptr);
        transit(1, false);
        crossing(sets, 1, nullptr);
        csv.endRow();
    }
    return csv.str();
}

// Why a date has no twilight of altitude a in the morning (or evening).
const char* twilightStatus(const IntervalEvents& e, double a) {
    if (e.lowest > a) return e.alwaysAbove ? "sun_above_horizon" : "twilight_all_night";
    if (e.highest < a) return "twilight_altitude_not_reached";
    return "not_this_date";
}

std::string localTwilightCsv(const LocalDays& result, const TimeZone& zone) {
    std::vector<std::string> columns = {"date"};
    for (const char* kind : {"civil", "nautical", "astronomical"}) {
        for (const char* part : {"morning", "evening"}) {
            columns.push_back(std::string(kind) + "_" + part + "_zone_time");
            columns.push_back(std::string(kind) + "_" + part + "_status");
        }
    }
    // A second crossing of a kind on one local date (a day of 25 hours, or a morning
    // twilight that ends just before the next midnight) in the _2 columns, as rise and set.
    for (const char* kind : {"civil", "nautical", "astronomical"})
        for (const char* part : {"morning", "evening"}) columns.push_back(std::string(kind) + "_" + part + "_2_zone_time");
    CsvTable csv(columns);
    for (const LocalDay& d : result.days) {
        csv.text(isoDate(d));
        // Morning twilight ends as the Sun rises through the altitude; evening twilight
        // begins as it sets through it.
        auto crossingsOf = [&](std::size_t i, bool morning) {
            std::vector<const Crossing*> found;
            for (const Crossing& c : d.events.twilight[i])
                if (c.rising == morning) found.push_back(&c);
            return found;
        };
        for (std::size_t i = 0; i < kTwilightAltitudes.size(); ++i) {
            for (const bool morning : {true, false}) {
                const std::vector<const Crossing*> found = crossingsOf(i, morning);
                if (!found.empty()) {
                    csv.text(zoneTime(zone, found[0]->ut)).text("");
                } else {
                    csv.empty().text(twilightStatus(d.events, kTwilightAltitudes[i]));
                }
            }
        }
        for (std::size_t i = 0; i < kTwilightAltitudes.size(); ++i) {
            for (const bool morning : {true, false}) {
                const std::vector<const Crossing*> found = crossingsOf(i, morning);
                if (found.size() > 1) {
                    csv.text(zoneTime(zone, found[1]->ut));
                } else {
                    csv.empty();
                }
            }
        }
        csv.endRow();
    }
    return csv.str();
}

int runRiseSet(BatchRun& run) {
    Almanac& almanac = run.almanac;
    const bool csv = run.wantsCsv();
    const std::optional<ObjectRef> object = run.object(*run.arguments.value("--object"));
    if (!object) return 1;
    if (object->isBody(astro::body::kEarth)) return run.refuse("Impossible coordinate request: the Earth.");
    if (run.arguments.given("--twilight") && !object->isBody(astro::body::kSun)) throw UsageError{"--twilight is for the Sun"};
    const RiseSetRequest request = riseSetRequest(almanac, *object, run.zone);
    if (csv) {
        // One row a local date, from the date of --start, for --lines dates.
        const TimeZone zone = request.zone ? *request.zone : TimeZone::fixed(request.timeZone);
        const CalendarDay first = run.startDay ? *run.startDay : CalendarDay::of(request.start);
        const LocalDays days = computeLocalDays(*object, request.latitude, request.longitude, zone, first.year,
                                                first.month, first.day, run.linesGiven ? run.lines : request.lines,
                                                run.arguments.given("--twilight"), almanac.caches);
        run.csv = run.arguments.given("--twilight") ? localTwilightCsv(days, zone) : localDaysCsv(days, zone);
        run.messages(days.messages);
        return run.status;
    }
    const RiseSetTable table = computeRiseSet(request, almanac.caches);
    printRiseSet(request, table, run.text);
    if (run.arguments.given("--twilight") && !table.ended) printTwilight(request, table, run.text);
    if (table.transitNotFound) {
        almanac.screen.show(" The transit could not be found; the table ends here.");
        run.status = 1;
    }
    run.messages(table.messages);
    if (table.limited) almanac.screen.show(" The table is limited to 400 lines.");
    return run.status;
}

}  // namespace

const ReportDescription& riseSetDescription() {
    static const ReportDescription description{
        "riseset",
        "rise, transit and set with azimuths, and twilight for the Sun",
        scan::kF1 + 5,
        {"--start", "--lines", "--lat", "--lon", "--zone", "--zd"},
        {{"--object", "NAME", "a body, a star name or number", {}, true},
         {"--twilight", "", "the Sun: the twilight table too (alone, as CSV)", {}, false}},
        "  starcodexarium --year 2027 riseset --object SUN --lat 41.88 --lon -87.63 --zone -5 \\\n"
        "      --start 2027-03-18 --lines 7 --format csv     (Chicago, the week of the equinox)\n",
        riseSetReport,
        runRiseSet,
        99999};
    return description;
}

}  // namespace sx
