// The compass check: the true azimuth of the Sun (or a star, a planet, the Moon) at the DR,
// and with the compass bearing observed, the compass error and the deviation; and the
// amplitudes, the body's true bearings at its rising and setting, counted from east and
// west towards north or south as navigators write them (Bowditch, The American
// Practical Navigator, "Azimuths and amplitudes").
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "astrometry/angles.h"
#include "astrometry/calendar.h"
#include "events/altitude_events.h"
#include "navigation/sight_reduction.h"
#include "reports/compass/compass_report.h"
#include "reports/sight/sight_values.h"
#include "shell/csv.h"
#include "shell/formatting.h"
#include "shell/iso_date.h"
#include "shell/number_input.h"
#include "shell/time_zone.h"
#include "terminal/cp437.h"

namespace sx {

namespace {

constexpr double kDefaultStepMinutes = 10.0;
constexpr int kMostRows = 1440;

// An amplitude: a bearing at rising counted from east, at setting from west, towards the
// pole on the body's side ("E 28.2 S").
std::string amplitudeText(double azimuth, bool rising) {
    const double fromEast = azimuth - 90.0, fromWest = azimuth - 270.0;
    const double angle = rising ? fromEast : fromWest;
    char text[32];
    const char towards = rising ? (angle > 0 ? 'S' : 'N') : (angle > 0 ? 'N' : 'S');
    std::snprintf(text, sizeof text, "%c %.1f %c", rising ? 'E' : 'W', std::fabs(angle), towards);
    return text;
}

std::string signedEastWest(double degrees) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %c", std::fabs(degrees), degrees < 0 ? 'W' : 'E');
    return text;
}

std::string timeText(double ut, const std::optional<TimeZone>& zone) {
    std::string text = julianToIso(ut, 0) + "Z";
    if (zone) text += " (" + zone->isoTime(ut) + ")";
    return text;
}

struct Row {
    double ut = 0.0, hc = 0.0, zn = 0.0;
};

int runCompass(BatchRun& run) {
    Almanac& almanac = run.almanac;
    const ReportArguments& a = run.arguments;
    run.requirePlace();
    // Not given: NaN (an empty cell of the table).
    auto degrees = [&](const char* option, double low, double high, bool eastWest) {
        const std::optional<std::string> text = a.value(option);
        return text ? parseDegrees(option, *text, low, high, eastWest) : NAN;
    };
    const double heading = degrees("--heading", 0.0, 360.0, false);
    const double bearing = degrees("--bearing", 0.0, 360.0, false);
    const double variation = degrees("--variation", -180.0, 180.0, true);
    const int lines = run.linesGiven ? run.lines : 1;
    if (!std::isnan(bearing) && lines != 1) throw UsageError{"--bearing is one observation: give it with one row (--lines 1)"};
    double stepDays = kDefaultStepMinutes / 1440.0;
    if (const std::optional<std::string> minutes = a.value("--every")) {
        double m = 0.0;
        const auto r = std::from_chars(minutes->data(), minutes->data() + minutes->size(), m);
        if (r.ec != std::errc{} || r.ptr != minutes->data() + minutes->size() || !(m >= 1.0 && m <= 1440.0))
            throw UsageError{"--every takes minutes from 1 to 1440, not '" + withoutControls(*minutes) + "'"};
        stepDays = m / 1440.0;
    }
    const std::optional<ObjectRef> object = run.object(a.value("--object").value_or("SUN"));
    if (!object) return 1;
    if (object->isBody(astro::Body::Earth)) return run.refuse("Impossible coordinate request: the Earth.");

    const double latitude = almanac.program.latitude;
    const double longitude = astro::wrap180(almanac.program.longitude);
    const double start = almanac.startJulianDate();
    astro::RecordedMessages messages;
    std::vector<Row> rows;
    for (int k = 0; k < lines; ++k) {
        Sight s;
        s.object = *object;
        s.ut = start + k * stepDays;
        s.observed = true;  // only Hc and Zn are wanted: no altitude to correct
        s.latitude = latitude;
        s.longitude = longitude;
        const SightWork w = reduce(s, almanac.caches, messages);
        if (!w.ok) break;
        rows.push_back(Row{s.ut, w.hc, w.zn});
    }
    // The amplitudes of the day (UT) of the first row: the true bearings at the visible
    // rising and setting, the upper limb (the Moon's and Sun's) or the body on the horizon
    // with 34' of refraction, as the rise and set times take them.
    const double midnight = std::floor(start - 0.5) + 0.5;
    AltitudeCurve curve(*object, latitude, longitude, almanac.caches, messages);
    const IntervalEvents events = findEvents(curve, midnight, midnight + 1.0, false);

    // The compass error: true minus compass, east when the true bearing is the greater;
    // the deviation: the error less the variation.
    double error = NAN, deviation = NAN;
    if (!std::isnan(bearing) && !rows.empty()) {
        error = rows.front().zn - bearing;
        if (error > 180.0) error -= 360.0;
        if (error < -180.0) error += 360.0;
        deviation = astro::wrap180(error - variation);
    }
    // A bearing of a body below the horizon cannot have been taken: a wrong body, time or
    // zone.
    std::string belowHorizon;
    if (!std::isnan(bearing) && !rows.empty() && rows.front().hc < -1.0) {
        char text[160];
        std::snprintf(text, sizeof text, "Warning: the %s is below the horizon at the DR (Hc %.1f degrees): check the body, the time and the zone",
                      object->fullName.c_str(), rows.front().hc);
        belowHorizon = text;
    }
    const std::string name = object->fullName;
    if (run.wantsCsv()) {
        CsvTable csv({"event", "time_ut", "zone_time", "body", "hc_deg", "true_azimuth_deg", "amplitude", "heading_deg",
                      "compass_bearing_deg", "compass_error_deg", "variation_deg", "deviation_deg"});
        auto zoneTime = [&](double ut) { return run.zone ? run.zone->isoTime(ut) : std::string{}; };
        auto optional = [&](double v) -> CsvTable& { return csv.number(v, 1); };
        for (std::size_t k = 0; k < rows.size(); ++k) {
            csv.text("azimuth").text(julianToIso(rows[k].ut, 0)).text(zoneTime(rows[k].ut)).text(name).number(rows[k].hc, 2)
                .number(rows[k].zn, 2).empty();
            optional(heading);
            if (k == 0) {
                optional(bearing);
                optional(error);
                optional(variation);
                optional(deviation);
            } else {
                csv.empty().empty();
                optional(variation);
                csv.empty();
            }
            csv.endRow();
        }
        if (events.ok)
            for (const Crossing& c : events.horizon) {
                csv.text(c.rising ? "rise" : "set").text(julianToIso(c.ut, 0)).text(zoneTime(c.ut)).text(name)
                    .number(c.sample.altitude, 2).number(c.sample.azimuth, 2).text(amplitudeText(c.sample.azimuth, c.rising));
                optional(heading);
                csv.empty().empty();
                optional(variation);
                csv.empty().endRow();
            }
        run.csv = csv.str();
        if (!belowHorizon.empty()) almanac.screen.show(belowHorizon);
    } else {
        char text[200];
        std::snprintf(text, sizeof text, "Compass check: %s at %.2f %c  %.2f %c", name.c_str(), std::fabs(latitude),
                      latitude < 0 ? 'S' : 'N', std::fabs(longitude), longitude < 0 ? 'W' : 'E');
        run.text.report(Line().x(1).a(text));
        if (!std::isnan(heading)) {
            std::snprintf(text, sizeof text, "Ship's heading by compass %05.1f", heading);
            run.text.report(Line().x(1).a(text));
        }
        run.text.reportEmpty();
        for (const Row& r : rows) {
            std::snprintf(text, sizeof text, "  Hc %6.1f  true azimuth %05.1f", r.hc, r.zn);
            run.text.report(Line().x(1).a(timeText(r.ut, run.zone) + text));
        }
        if (!std::isnan(error)) {
            std::snprintf(text, sizeof text, "Compass bearing %05.1f: compass error %s", bearing, signedEastWest(error).c_str());
            run.text.report(Line().x(1).a(text));
            if (!belowHorizon.empty())
                for (const std::string& row : wrappedText(belowHorizon, 80)) run.text.report(Line().x(1).a(row));
            if (!std::isnan(deviation)) {
                std::snprintf(text, sizeof text, "Variation %s: deviation %s", signedEastWest(variation).c_str(),
                              signedEastWest(deviation).c_str());
                run.text.report(Line().x(1).a(text));
            }
        }
        run.text.reportEmpty();
        run.text.report(Line().x(1).a("Amplitudes (true bearings at the visible rising and setting):"));
        if (events.ok && events.horizon.empty())
            run.text.report(Line().x(1).a(events.alwaysAbove ? "   above the horizon all day" : "   below the horizon all day"));
        if (events.ok)
            for (const Crossing& c : events.horizon) {
                // The bearing under the time when the zone's clock leaves it no room in 80
                // columns.
                std::snprintf(text, sizeof text, "  true %05.1f  amplitude %s", c.sample.azimuth,
                              amplitudeText(c.sample.azimuth, c.rising).c_str());
                const std::string when = std::string(c.rising ? "   rises " : "   sets  ") + timeText(c.ut, run.zone);
                if (when.size() + std::strlen(text) <= 80) {
                    run.text.report(Line().x(1).a(when + text));
                } else {
                    run.text.report(Line().x(1).a(when));
                    run.text.report(Line().x(1).a(std::string(7, ' ') + text));
                }
            }
    }
    run.messages(messages);
    return rows.empty() ? 1 : run.status;
}

}  // namespace

const ReportDescription& compassDescription() {
    static const ReportDescription description{
        "compass",
        "a compass check: the true azimuth of the Sun or another body, the compass error and deviation, the amplitudes",
        0,
        {"--start", "--lines", "--lat", "--lon", "--zone", "--zd"},
        {{"--object", "NAME", "the body observed (the Sun unless given)", {}, false},
         {"--every", "MIN", "minutes between rows (10 unless given); --lines rows", {}, false},
         {"--heading", "DEG", "the ship's heading by compass, degrees", {}, false},
         {"--bearing", "DEG", "the compass bearing of the body observed at --start: the compass error", {}, false},
         {"--variation", "DEG", "the variation of the chart (5.5 W, or -5.5): the deviation", {}, false},
         kFk5Option},
        "  starcodexarium compass --start 2027-06-01T09:30:00 --zone America/Chicago \\\n"
        "      --lat \"41 52.8 N\" --lon \"87 37.8 W\" --heading 90 --bearing 104.5 --variation \"3.5 W\"\n",
        nullptr,
        runCompass,
        kMostRows,
        false,
        true,
        false,
        true,
        1};
    return description;
}

}  // namespace sx
