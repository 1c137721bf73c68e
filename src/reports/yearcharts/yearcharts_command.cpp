// The yearcharts command: a year at a place in two pictures, the planets' visibility
// diagram and the Moon calendar, as PDF pages or either alone as SVG.
#include <cmath>
#include <cstdio>
#include <string>

#include "astrometry/calendar.h"
#include "events/year_sky.h"
#include "reports/almanac/almanac_pdf.h"
#include "reports/yearcharts/year_charts.h"
#include "reports/yearcharts/yearcharts_report.h"
#include "shell/formatting.h"
#include "shell/iso_date.h"
#include "shell/time_zone.h"
#include "shell/whole_file.h"

namespace sx {

namespace {

// Two decimals with the hemisphere letter. For example, -33.87 and 151.21 give "33.87 S 151.21 E".
// Zero counts as N and as E.
std::string placeWords(double latitude, double longitude) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %c %.2f %c", std::fabs(latitude), latitude < 0.0 ? 'S' : 'N', std::fabs(longitude),
                  longitude < 0.0 ? 'W' : 'E');
    return text;
}

// Refuses a missing place, zone, output or picture format, or an SVG with no single chart, by
// throwing before any computing. It then lists the dates, computes the year's sky once and draws
// the charts. Returns 1 when the sky cannot be computed or the file cannot be written, otherwise
// run.status.
int runYearCharts(BatchRun& run) {
    Almanac& almanac = run.almanac;
    run.requirePlace();
    if (!run.zone) throw UsageError{"yearcharts draws the zone's clock: give --zone (or --zd)"};
    const std::optional<std::string> output = run.arguments.value("--output");
    if (!output) throw UsageError{"yearcharts draws pictures: give --format pdf or svg, and --output FILE"};
    if (run.format != OutputFormat::Pdf && run.format != OutputFormat::Svg)
        throw UsageError{"yearcharts draws pictures: give --format pdf or svg"};
    // PDF defaults to both charts. SVG defaults to an empty name, which the next line refuses.
    const std::string chart = run.arguments.value("--chart").value_or(run.format == OutputFormat::Svg ? "" : "both");
    if (chart.empty()) throw UsageError{"--format svg draws one chart: give --chart visibility or --chart moon"};
    if (run.format == OutputFormat::Svg && chart == "both") throw UsageError{"--format svg draws one chart: give --chart visibility or moon"};
    // The year is the edition's when one was given, else --start's, else that of the almanac's
    // start date.
    const int year = run.editionGiven ? almanac.caches.edition->year
                                      : (run.startDay ? run.startDay->year : CalendarDay::of(almanac.startJulianDate()).year);
    const double latitude = almanac.program.latitude;
    // A longitude above 180 is turned into a negative west one. For example, 272.37 becomes
    // -87.63.
    const double longitude = almanac.program.longitude > 180.0 ? almanac.program.longitude - 360.0 : almanac.program.longitude;
    const TimeZone& zone = *run.zone;

    // Each night from the zone's noon of each date of the year; each Moon at the zone's 0h.
    YearChartData data;
    data.year = year;
    data.latitude = latitude;
    data.place = placeWords(latitude, longitude);
    data.zone = zone.name();
    // Captures the zone by reference, which is valid here because data never leaves this call.
    data.offsetDays = [&zone](double ut) { return zone.offsetMinutesAt(ut) / 1440.0; };
    std::vector<double> noons, midnights;
    // Steps through each date's 0h, with the date read at its noon (jd + 0.5). The 0.25-day
    // allowance stops at the year's last date despite rounding in the sums. Nights and Moons share
    // one list of dates.
    for (double jd = astro::julianDateOf(year, 1, 1); jd < astro::julianDateOf(year + 1, 1, 1) - 0.25; jd += 1.0) {
        const CalendarDate c = julianToCalendar(jd + 0.5);
        data.nightDates.push_back({c.year, c.month, c.day});
        data.moonDates.push_back({c.year, c.month, c.day});
        noons.push_back(zone.utOfClock(jd + 0.5).ut);
        midnights.push_back(zone.utOfClock(jd).ut);
    }
    astro::RecordedMessages messages;
    const YearSky sky = yearSky(noons, midnights, latitude, longitude, almanac.caches, messages);
    // On failure the recorded messages are shown and no file is written.
    if (!sky.ok) {
        run.messages(messages);
        almanac.screen.show("No charts written: the year reaches beyond the editions.");
        return 1;
    }
    // data.sky points at the local sky, so data is used only within this call.
    data.sky = &sky;
    FileResult written;
    if (run.format == OutputFormat::Svg) {
        draw::SvgCanvas canvas(595.0, 842.0, chart == "moon" ? "The Moon in " + std::to_string(year) : "The planets in " + std::to_string(year));
        if (chart == "moon") drawMoonCalendar(canvas, data, 595.0, 842.0);
        else drawVisibilityChart(canvas, data, 595.0, 842.0);
        written = writeWholeFile(*output, canvas.finish());
    } else {
        PdfPages pdf;
        written = pdf.open(*output, run.letterPaper(),
                           ("Starcodexarium: the planets and the Moon in " + std::to_string(year)).c_str());
        if (written.ok) {
            // Visibility comes first, then the Moon; --chart keeps one or both pages.
            for (const char* which : {"visibility", "moon"}) {
                if (chart != "both" && chart != which) continue;
                draw::RecordingCanvas page;
                if (std::string(which) == "moon") drawMoonCalendar(page, data, pdf.width(), pdf.height());
                else drawVisibilityChart(page, data, pdf.width(), pdf.height());
                pdf.addDrawnPage(page.commands);
            }
            written = pdf.finish();
        }
    }
    if (!written.ok) {
        almanac.screen.show("Cannot write " + *output + ": " + written.reason + ".");
        return 1;
    }
    // The messages from the computation reach the screen only once the file has been written.
    run.messages(messages);
    return run.status;
}

}  // namespace

const ReportDescription& yearChartsDescription() {
    // Built on the first call and returned by reference, so every caller shares one description.
    static const ReportDescription description{
        "yearcharts",
        "the year at a place in pictures: the planets' visibility diagram and the Moon calendar",
        0,
        {"--start", "--lat", "--lon", "--zone", "--zd"},
        {{"--chart", "C", "visibility | moon | both (the PDF's default; svg draws one)", {"visibility", "moon", "both"}, false},
         {"--output", "FILE", "write FILE (needed: the charts are pictures)", {}, false},
         kPaperOption},
        "  starcodexarium --year 2027 yearcharts --lat 41.88 --lon -87.63 --zone America/Chicago --format pdf --output 2027.pdf\n"
        "  starcodexarium --year 2027 yearcharts --lat -33.87 --lon 151.21 --zone Australia/Sydney --chart moon --format svg \\\n"
        "      --output moon.svg\n"
        "  The year is --year's, else that of --start (today unless given).\n",
        nullptr,
        runYearCharts,
        32767,
        true,   // PDF
        true,   // the year of today without --start
        false,
        true,
        0,
        true};  // SVG: one chart
    return description;
}

}  // namespace sx
