// The tonight command: for an observer's place and date, the night from the zone's noon to
// the next: the Sun's set, twilights and rise, the Moon's and the planets' rise, transit
// and set with what they look like, the bright stars that cross the meridian in the dark,
// and a chart of each body's altitude through the night.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "astrometry/calendar.h"
#include "data/constellations.h"
#include "draw/canvas.h"
#include "events/night_sky.h"
#include "reports/almanac/almanac_pdf.h"
#include "reports/almanac/almanac_pages.h"
#include "reports/almanac/almanac_text.h"
#include "reports/tonight/night_chart.h"
#include "reports/tonight/tonight_report.h"
#include "shell/csv.h"
#include "shell/whole_file.h"
#include "shell/iso_date.h"
#include "shell/time_zone.h"

namespace sx {

namespace {

// Chart samples are taken every five minutes, given in days.
constexpr double kChartStep = 5.0 / 1440.0;

// "21:14" in the zone; "--" for none.
std::string zoneClock(const TimeZone& zone, double ut) {
    // The blank is five characters wide, like "21:14", so the text table's columns stay aligned.
    if (std::isnan(ut)) return "  -- ";
    // Adding 30 seconds makes the HH:MM cut round to the nearest minute instead of truncating:
    // 21:13:45 becomes 21:14:15 and shows as "21:14".
    return zone.isoTime(ut + 30.0 / 86400.0).substr(11, 5);
}

std::string constellationName(int index, bool full) {
    // A negative index means no constellation and gives an empty cell.
    if (index < 0) return "";
    const data::ConstellationName& n = data::constellationNames()[static_cast<std::size_t>(index)];
    return full ? n.name : n.abbreviation;
}

// The Moon's phase in words, from its illuminated fraction and whether it waxes (east of
// the Sun).
std::string phaseName(double illuminated, bool waxing) {
    // Example: 0.47 lit while waxing is within 0.05 of a half, so it reads "first quarter"; 0.40
    // while waxing reads "waxing crescent".
    if (illuminated < 0.02) return "new";
    if (illuminated > 0.98) return "full";
    if (std::fabs(illuminated - 0.5) < 0.05) return waxing ? "first quarter" : "last quarter";
    return std::string(waxing ? "waxing " : "waning ") + (illuminated < 0.5 ? "crescent" : "gibbous");
}

std::string placeText(double latitude, double longitude) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %c  %.2f %c", std::fabs(latitude), latitude < 0.0 ? 'S' : 'N', std::fabs(longitude),
                  longitude < 0.0 ? 'W' : 'E');
    return text;
}

std::string offsetText(const TimeZone& zone, double ut) {
    const int offset = zone.offsetMinutesAt(ut);
    char text[16];
    // Example: -330 minutes gives "-05:30".
    std::snprintf(text, sizeof text, "%c%02d:%02d", offset < 0 ? '-' : '+', std::abs(offset) / 60, std::abs(offset) % 60);
    return text;
}

// Holds the computed night together with the place, day and zone, and is shared by the text, CSV,
// chart and PDF outputs. zone points at the run's zone and is not owned by this struct.
struct Tonight {
    NightSky night;
    CalendarDay day;
    double latitude = 0.0, longitude = 0.0;
    const TimeZone* zone = nullptr;
    // The order is the Moon, then the planets, then any --object bodies. The table rows, the CSV
    // rows and the chart colours all follow this order.
    std::vector<const NightBody*> bodies() const {
        std::vector<const NightBody*> out{&night.moon};
        for (const NightBody& b : night.planets) out.push_back(&b);
        for (const NightBody& b : night.others) out.push_back(&b);
        return out;
    }
    std::string heading() const {
        char text[160];
        // A fixed offset is its own name; a zone of the database gets its offset tonight.
        const std::string zoneText = zone->isFixed() ? zone->name() : zone->name() + " (" + offsetText(*zone, night.start + 0.5) + ")";
        // The " at " in this text is where tonightText and tonightPage split the heading into two
        // lines. Any change to this wording must keep it.
        std::snprintf(text, sizeof text, "TONIGHT %04d-%02d-%02d at %s; times %s, noon to noon", day.year, day.month, day.day,
                      placeText(latitude, longitude).c_str(), zoneText.c_str());
        return text;
    }
};

// A body's row: rise, transit, set; magnitude, elongation, evening or morning, constellation.
std::string bodyRow(const Tonight& t, const NightBody& b, const std::string& degree) {
    char text[160];
    // Both lambdas write into the shared buffer, then copy the result into a std::string before
    // the final snprintf reuses that buffer.
    const auto azimuth = [&](double a) { return std::isnan(a) ? std::string("   ") : (std::snprintf(text, sizeof text, "%3.0f", a), std::string(text)); };
    const auto number = [&](double v, const char* pattern) {
        return std::isnan(v) ? std::string() : (std::snprintf(text, sizeof text, pattern, v), std::string(text));
    };
    std::string rise = zoneClock(*t.zone, b.rise) + " " + azimuth(b.riseAzimuth);
    std::string set = zoneClock(*t.zone, b.set) + " " + azimuth(b.setAzimuth);
    // neverUp is tested last, so it wins if both flags are set.
    if (b.alwaysUp) rise = "up all night", set = "";
    if (b.neverUp) rise = "not up", set = "";
    const std::string transit = zoneClock(*t.zone, b.transit) + " " + (std::isnan(b.transitAltitude) ? "   " : number(b.transitAltitude, "%3.0f"));
    const std::string elongation =
        std::isnan(b.elongation) ? "" : number(std::fabs(b.elongation), "%3.0f") + degree + (b.elongation >= 0.0 ? "E" : "W");
    const std::string sky = std::isnan(b.elongation) ? "" : b.elongation >= 0.0 ? "evening" : "morning";
    // The name is cut to 9 characters to fit its column. These widths match tableHeading.
    std::snprintf(text, sizeof text, "%-9s %-12s %-9s %-12s %5s %6s %-8s %s", b.name.substr(0, 9).c_str(), rise.c_str(),
                  transit.c_str(), set.c_str(), number(b.magnitude, "%5.1f").c_str(), elongation.c_str(), sky.c_str(),
                  constellationName(b.constellation, false).c_str());
    return text;
}

std::vector<std::string> sunLines(const Tonight& t, const std::string& degree) {
    const NightSky& n = t.night;
    const TimeZone& z = *t.zone;
    std::vector<std::string> lines;
    if (std::isnan(n.sunset) && std::isnan(n.sunrise))
        lines.push_back(n.lowestSun > 0.0 ? "Sun: up all night (the midnight Sun)" : "Sun: below the horizon all day");
    else
        lines.push_back("Sun: sets " + zoneClock(z, n.sunset) + ", rises " + zoneClock(z, n.sunrise));
    lines.push_back("Twilight ends: civil " + zoneClock(z, n.dusk[0]) + ", nautical " + zoneClock(z, n.dusk[1]) +
                    ", astronomical " + zoneClock(z, n.dusk[2]));
    lines.push_back("Twilight begins: astronomical " + zoneClock(z, n.dawn[2]) + ", nautical " + zoneClock(z, n.dawn[1]) +
                    ", civil " + zoneClock(z, n.dawn[0]));
    char text[160];
    // There are three cases. With no darkFrom, the Sun never goes below the horizon. With darkness
    // above -18, the darkest level reached is given; for example, darkness -12 prints "darkest
    // (below -12°)". Otherwise the night is fully dark.
    if (std::isnan(n.darkFrom)) {
        std::snprintf(text, sizeof text, "No darkness: the Sun is never below the horizon (at its lowest %.1f%s)", n.lowestSun,
                      degree.c_str());
    } else if (n.darkness > -18.0) {
        std::snprintf(text, sizeof text, "No full darkness: at its lowest the Sun is %.1f%s; darkest (below %.0f%s) %s to %s",
                      n.lowestSun, degree.c_str(), n.darkness, degree.c_str(), zoneClock(z, n.darkFrom).c_str(), zoneClock(z, n.darkTo).c_str());
    } else {
        std::snprintf(text, sizeof text, "Dark (the Sun below -18%s) from %s to %s", degree.c_str(), zoneClock(z, n.darkFrom).c_str(),
                      zoneClock(z, n.darkTo).c_str());
    }
    lines.push_back(text);
    const NightBody& m = n.moon;
    // Whether the Moon is waxing is taken from the sign of its elongation.
    std::snprintf(text, sizeof text, "Moon: %s, %.0f%% lit, %.1f days after new", phaseName(m.illuminated, m.elongation >= 0.0).c_str(),
                  100.0 * m.illuminated, n.moonAge);
    lines.push_back(text);
    return lines;
}

// The stars, several to a line: "21:03 Sirius 38".
std::vector<std::string> starLines(const Tonight& t, const std::string& degree, std::size_t width) {
    std::vector<std::string> lines;
    // With no stars, nothing is returned, not even the lead text.
    if (t.night.stars.empty()) return lines;
    std::string line = "Bright stars on the meridian in the dark:";
    for (const NightStar& s : t.night.stars) {
        char text[96];
        std::snprintf(text, sizeof text, " %s %s %.0f%s,", zoneClock(*t.zone, s.transit).c_str(), s.name.c_str(), s.altitude,
                      degree.c_str());
        // A new line begins when the next entry would push this line past width. Continuation
        // lines start with two spaces, and every line except the last keeps its trailing comma.
        if (line.size() + std::string(text).size() > width) {
            lines.push_back(line);
            line = "  ";
        }
        line += text;
    }
    if (line.back() == ',') line.pop_back();
    lines.push_back(line);
    return lines;
}

// The column widths match the format in bodyRow.
std::string tableHeading() {
    char text[96];
    std::snprintf(text, sizeof text, "%-9s %-12s %-9s %-12s %5s %6s %-8s %s", "Body", "Rise    Az", "Trans Alt", "Set     Az", "Mag",
                  "Elong", "Sky", "Con");
    return text;
}

void tonightText(const Tonight& t, ReportLines& out) {
    const std::string degree = "\xf8";  // the screen's code page
    // The heading in two lines, for the 80 columns: the night, then the place and the zone.
    const std::string heading = t.heading();
    // heading() always contains " at ". The second line starts at "at", so it reads "at 41.88 N
    // ...".
    const std::size_t cut = heading.find(" at ");
    out.report(Line().x(1).a(heading.substr(0, cut)));
    out.report(Line().x(1).a(heading.substr(cut + 1)));
    out.reportEmpty();
    for (const std::string& line : sunLines(t, degree)) out.report(Line().x(1).a(line));
    out.reportEmpty();
    out.report(Line().x(1).a(tableHeading()));
    for (const NightBody* b : t.bodies()) out.report(Line().x(1).a(bodyRow(t, *b, degree)));
    out.reportEmpty();
    // 78 columns, which together with the one-column indent fit 80.
    for (const std::string& line : starLines(t, degree, 78)) out.report(Line().x(1).a(line));
    out.report(Line().x(1).a("Az: azimuth of rise and set; Alt: altitude at transit (the centre, geocentric);"));
    out.report(Line().x(1).a("Mag, Elong, Con: at local midnight"));
}

CsvTable tonightCsv(const Tonight& t) {
    CsvTable csv({"body", "event", "time_ut", "time_zone", "azimuth_deg", "altitude_deg", "magnitude", "illuminated",
                  "elongation_deg", "sky", "constellation"});
    // Each event row fills the first six columns and leaves the five body columns empty, so every
    // row has 11 cells. An event that does not happen (NaN time) gives no row.
    const auto row = [&](const std::string& body, const std::string& event, double ut, double azimuth, double altitude) {
        if (std::isnan(ut)) return;
        csv.text(body).text(event).text(julianToIso(ut, 0)).text(t.zone->isoTime(ut)).number(azimuth, 1).number(altitude, 1);
        csv.empty().empty().empty().empty().empty().endRow();
    };
    const NightSky& n = t.night;
    row("Sun", "set", n.sunset, NAN, NAN);
    const char* names[3] = {"civil", "nautical", "astronomical"};
    // Dusk rows go from civil to astronomical and dawn rows go the other way, so the Sun's rows
    // run in time order through the night.
    for (int k = 0; k < 3; ++k) row("Sun", std::string(names[k]) + "_twilight_ends", n.dusk[k], NAN, NAN);
    for (int k = 2; k >= 0; --k) row("Sun", std::string(names[k]) + "_twilight_begins", n.dawn[k], NAN, NAN);
    row("Sun", "rise", n.sunrise, NAN, NAN);
    for (const NightBody* b : t.bodies()) {
        // Each body first gets a "night" row at the zone's midnight, carrying magnitude,
        // illumination, elongation, sky and constellation, and then its rise, transit and set
        // rows.
        csv.text(b->name).text("night").text(julianToIso(n.start + 0.5, 0)).text(t.zone->isoTime(n.start + 0.5)).empty().empty();
        csv.number(b->magnitude, 1).number(b->illuminated, 3).number(b->elongation, 1);
        csv.text(std::isnan(b->elongation) ? "" : b->elongation >= 0.0 ? "evening" : "morning");
        csv.text(constellationName(b->constellation, true)).endRow();
        row(b->name, "rise", b->rise, b->riseAzimuth, NAN);
        row(b->name, "transit", b->transit, NAN, b->transitAltitude);
        row(b->name, "set", b->set, b->setAzimuth, NAN);
    }
    for (const NightStar& s : n.stars) row(s.name, "transit", s.transit, NAN, s.altitude);
    return csv;
}

NightChartData chartData(const Tonight& t, Almanac& almanac, astro::RecordedMessages& messages) {
    NightChartData data;
    data.night = &t.night;
    data.zone = t.zone;
    data.step = kChartStep;
    nightChartSpan(t.night, kChartStep, data.start, data.end);
    for (const NightBody* b : t.bodies()) {
        NightCurve c;
        c.name = b->name;
        c.altitude = altitudeTrack(b->object, t.latitude, t.longitude, data.start, data.end, kChartStep, almanac.caches, messages);
        c.transit = b->transit;
        // The transit altitude is read from a single-sample track (start equal to end), so it
        // comes from the same calculation as the curve rather than from the table's geocentric
        // value.
        if (!std::isnan(b->transit))
            c.transitAltitude = altitudeTrack(b->object, t.latitude, t.longitude, b->transit, b->transit, 1.0, almanac.caches, messages)[0];
        data.curves.push_back(std::move(c));
    }
    data.title = t.heading();
    return data;
}

// The PDF page: the heading, the Sun's and the Moon's lines, the table, the stars, and the
// chart below.
std::vector<draw::Command> tonightPage(const Tonight& t, const NightChartData& chart, double width, double height) {
    using Face = draw::Command::Face;
    using Align = draw::Command::Align;
    constexpr double kMargin = 40.0;
    constexpr draw::Colour kInk{0.1, 0.1, 0.1};
    draw::RecordingCanvas page;
    // y is the baseline of the next text and moves down the page after each line.
    double y = kMargin + 12.0;
    // The heading in two lines: the night, then the place and the zone.
    const std::string heading = t.heading();
    const std::size_t cut = heading.find(" at ");
    page.text(kMargin, y, heading.substr(0, cut), kInk, 13.0, Face::SerifBold, Align::Left);
    y += 13.0;
    page.text(kMargin, y, heading.substr(cut + 1), kInk, 9.0, Face::SerifItalic, Align::Left);
    y += 17.0;
    for (const std::string& line : sunLines(t, "\u00b0")) {
        page.text(kMargin, y, line, kInk, 8.5, Face::Serif, Align::Left);
        y += 11.0;
    }
    y += 6.0;
    const double columns[] = {0, 56, 112, 168, 224, 280, 318, 366, 420};
    const char* headings[] = {"Body", "Rise (Az)", "Transit (Alt)", "Set (Az)", "Mag", "Elong", "Sky", "Constellation"};
    for (std::size_t k = 0; k < std::size(headings); ++k) page.text(kMargin + columns[k], y, headings[k], kInk, 8.0, Face::SansBold, Align::Left);
    y += 3.0;
    page.line(kMargin, y, width - kMargin, y, kInk, 0.4, false, {});
    for (const NightBody* b : t.bodies()) {
        y += 11.0;
        char text[32];
        // A missing event shows an em dash. Otherwise it shows the zone time, followed by the
        // angle in parentheses when the angle is known.
        const auto with = [&](double ut, double angle) {
            if (std::isnan(ut)) return std::string("\u2014");
            std::snprintf(text, sizeof text, " (%.0f\u00b0)", angle);
            return zoneClock(*t.zone, ut) + (std::isnan(angle) ? "" : text);
        };
        std::vector<std::string> cells{b->name, with(b->rise, b->riseAzimuth), with(b->transit, b->transitAltitude),
                                       with(b->set, b->setAzimuth)};
        if (b->alwaysUp) cells[1] = "up all night", cells[3] = "";
        if (b->neverUp) cells[1] = "not up", cells[3] = "";
        // Each snprintf result is copied into cells before the buffer is used again.
        std::snprintf(text, sizeof text, "%.1f", b->magnitude);
        cells.push_back(std::isnan(b->magnitude) ? "" : text);
        // This is formatted even when the elongation is NaN, but the next line then puts an empty
        // cell in its place.
        std::snprintf(text, sizeof text, "%.0f\u00b0 %s", std::fabs(b->elongation), b->elongation >= 0.0 ? "E" : "W");
        cells.push_back(std::isnan(b->elongation) ? "" : text);
        cells.push_back(std::isnan(b->elongation) ? "" : b->elongation >= 0.0 ? "evening" : "morning");
        cells.push_back(constellationName(b->constellation, true));
        for (std::size_t k = 0; k < cells.size(); ++k) page.text(kMargin + columns[k], y, cells[k], kInk, 8.0, Face::Sans, Align::Left);
    }
    y += 14.0;
    for (const std::string& line : starLines(t, "\u00b0", 110)) {
        page.text(kMargin, y, line, kInk, 7.5, Face::Serif, Align::Left);
        y += 10.0;
    }
    page.text(kMargin, y + 2.0, "Rise and set: azimuths; transit: altitude of the centre (geocentric). Mag, elongation and constellation at local midnight.",
              kInk, 7.0, Face::SerifItalic, Align::Left);
    y += 16.0;
    page.text(kMargin, y + 8.0, "Altitude through the night (zone time)", kInk, 9.5, Face::SerifBold, Align::Left);
    // The chart's height is capped at 360 and shrinks to whatever page is left below y.
    drawNightChart(page, chart, kMargin, y + 14.0, width - 2.0 * kMargin, std::min(360.0, height - kMargin - y - 14.0));
    return page.commands;
}

int runTonight(BatchRun& run) {
    Almanac& almanac = run.almanac;
    run.requirePlace();
    if (!run.zone) throw UsageError{"tonight is told in the zone's clock: give --zone (or --zd)"};
    const std::optional<std::string> output = run.arguments.value("--output");
    // PDF and SVG output need a file. CSV and text can go to the run's own output when no file is
    // given.
    if ((run.format == OutputFormat::Pdf || run.format == OutputFormat::Svg) && !output)
        throw UsageError{std::string("--format ") + (run.format == OutputFormat::Pdf ? "pdf" : "svg") + " needs --output FILE"};
    Tonight t;
    t.latitude = almanac.program.latitude;
    // A longitude above 180 is brought into -180 to 180, for example 272.4 becomes -87.6.
    t.longitude = almanac.program.longitude > 180.0 ? almanac.program.longitude - 360.0 : almanac.program.longitude;
    t.zone = &*run.zone;
    t.day = run.startDay ? *run.startDay : CalendarDay::of(almanac.startJulianDate());
    std::vector<ObjectRef> others;
    if (const std::optional<std::string> name = run.arguments.value("--object")) {
        const std::optional<ObjectRef> o = run.object(*name);
        if (!o) return 1;
        others.push_back(*o);
    }
    // The night starts at noon on the zone's clock for the chosen day, turned into UT, and runs to
    // the following noon.
    const double noon = run.zone->utOfClock(astro::julianDateOf(t.day.year, t.day.month, t.day.day) + 0.5).ut;
    astro::RecordedMessages messages;
    t.night = nightSky(noon, t.latitude, t.longitude, almanacStars(almanac, !run.hipparcosStars), others, almanac.caches, messages);
    // When nightSky fails, its messages are shown, the status becomes at least 1, and nothing is
    // written.
    if (!t.night.ok) {
        run.messages(messages);
        if (run.status == 0) run.status = 1;
        almanac.screen.show("Nothing written: the night lies outside the editions.");
        return run.status;
    }
    FileResult written;
    switch (run.format) {
        case OutputFormat::Csv: {
            const std::string csv = tonightCsv(t).str();
            if (output) written = writeWholeFile(*output, csv);
            else run.csv = csv;
            break;
        }
        case OutputFormat::Svg: {
            const NightChartData chart = chartData(t, almanac, messages);
            // The SVG holds only the heading and the chart, on a 595 by 340 page.
            draw::SvgCanvas canvas(595.0, 340.0, t.heading());
            canvas.text(20.0, 18.0, t.heading(), draw::Colour{0.1, 0.1, 0.1}, 9.0, draw::Command::Face::SerifBold,
                        draw::Command::Align::Left);
            drawNightChart(canvas, chart, 20.0, 28.0, 555.0, 300.0);
            written = writeWholeFile(*output, canvas.finish());
            break;
        }
        case OutputFormat::Pdf: {
            const NightChartData chart = chartData(t, almanac, messages);
            PdfPages pdf;
            written = pdf.open(*output, run.letterPaper(), "Starcodexarium: tonight");
            // The page is added and the file finished only if the file opened.
            if (written.ok) {
                pdf.addDrawnPage(tonightPage(t, chart, pdf.width(), pdf.height()));
                written = pdf.finish();
            }
            break;
        }
        default: {
            if (output) {
                // Text sent to a file is gathered in the encoding the console uses, so it matches
                // what the screen would show.
                GatheredLines text(almanac.screen.console().typesUtf8());
                tonightText(t, text);
                written = writeWholeFile(*output, text.text());
            } else {
                tonightText(t, run.text);
            }
            break;
        }
    }
    // A failed write names the file and the reason and returns 1, without showing the gathered
    // messages.
    if (!written.ok) {
        almanac.screen.show("Cannot write " + *output + ": " + written.reason + ".");
        return 1;
    }
    // The messages from nightSky and from the chart tracks are shown only after the output is
    // written.
    run.messages(messages);
    return run.status;
}

}  // namespace

const ReportDescription& tonightDescription() {
    // Built once, on the first call. It gives the report's name, summary, place and zone options,
    // extra options and examples, with runTonight as the function that runs it.
    static const ReportDescription description{
        "tonight",
        "the night at a place: the Sun, twilights, the Moon, the planets, bright stars, a chart",
        0,
        {"--start", "--lat", "--lon", "--zone", "--zd"},
        {{"--object", "NAME", "a body or star to add to the table and the chart", {}, false},
         {"--output", "FILE", "write FILE (needed for pdf and svg: svg is the altitude chart alone)", {}, false},
         kPaperOption,
         kFk5Option},
        "  starcodexarium tonight --start 2027-03-20 --lat \"41 52.8 N\" --lon \"87 37.8 W\" --zone America/Chicago\n"
        "  starcodexarium tonight --lat -33.87 --lon 151.21 --zone Australia/Sydney --format pdf --output tonight.pdf\n"
        "  starcodexarium tonight --lat 65 --lon 25 --zone Europe/Helsinki --start 2027-06-21 --format svg --output night.svg\n",
        nullptr,
        runTonight,
        32767,
        true,   // PDF
        true,   // today without --start
        false,
        true,   // a time without an offset is the zone's
        0,
        true};  // SVG: the altitude chart
    return description;
}

}  // namespace sx
