// The almanac command: the daily pages for any run of days, as text, CSV or PDF.
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "astrometry/calendar.h"
#include "reports/almanac/almanac_pages.h"
#include "reports/almanac/almanac_pdf.h"
#include "reports/almanac/almanac_text.h"
#include "reports/report.h"
#include "shell/csv.h"
#include "shell/iso_date.h"
#include "shell/whole_file.h"

namespace sx {

namespace {

constexpr int kMostDays = 36525;  // a century of pages


const char* markWord(EventMark mark) {
    switch (mark) {
        case EventMark::AboveAllDay: return "above_all_day";
        case EventMark::BelowAllDay: return "below_all_day";
        case EventMark::TwilightAllNight: return "twilight_all_night";
        case EventMark::None: return "none";
        case EventMark::Time: break;
    }
    return "";
}

// The three CSV tables: the hourly values of the bodies, the stars, the events.
struct AlmanacCsv {
    CsvTable hourly{{"date_ut", "jd_ut", "body", "gha_deg", "dec_deg", "v_deg", "d_deg", "hp_deg", "sd_deg"}};
    CsvTable stars{{"date_ut", "name", "sha_deg", "dec_deg"}};
    CsvTable events{{"date", "latitude_deg", "event", "time_ut", "status"}};

    void add(const Opening& o) {
        for (std::size_t d = 0; d < 3; ++d) {
            for (int h = 0; h < 24; ++h) {
                const double jd = o.days[d].midnight + h / 24.0;
                for (std::size_t b = 0; b < kPageBodies.size(); ++b) {
                    const HourValue& v = o.days[d].hours[b][h];
                    hourly.text(julianToIso(jd, 0)).number(jd, 6).text(pageBodyName(kPageBodies[b])).number(v.gha, 4);
                    if (kPageBodies[b] == PageBody::Aries) {
                        hourly.endRow();
                        continue;
                    }
                    hourly.number(v.dec, 4).number(v.v / 60.0, 4).number(v.d / 60.0, 4);
                    if (kPageBodies[b] == PageBody::Moon) {
                        hourly.number(v.hp / 60.0, 4).number(almanac_convention::kMoonSdPerHp * v.hp / 60.0, 4);
                    } else if (kPageBodies[b] == PageBody::Sun) {
                        hourly.empty().number(o.sunSd / 60.0, 4);
                    }
                    hourly.endRow();
                }
            }
        }
        const double noon = o.days[1].midnight + 0.5;
        for (const StarRow& s : o.stars) stars.text(julianToIso(noon, 0)).text(csvName(s.fullName)).number(s.sha, 4).number(s.dec, 4).endRow();
        const std::string middle = julianToIsoDate(o.days[1].midnight);
        static const char* const kMorning[] = {"nautical_morning", "civil_morning", "sunrise"};
        static const char* const kEvening[] = {"sunset", "civil_evening", "nautical_evening"};
        for (const LatitudeEvents& e : o.events) {
            for (std::size_t k = 0; k < 3; ++k) event(middle, e.latitude, kMorning[k], e.morning[k], o.days[1].midnight);
            for (std::size_t k = 0; k < 3; ++k) event(middle, e.latitude, kEvening[k], e.evening[k], o.days[1].midnight);
            for (std::size_t d = 0; d < 3; ++d) {
                const std::string date = julianToIsoDate(o.days[d].midnight);
                event(date, e.latitude, "moonrise", e.moonrise[d], o.days[d].midnight);
                event(date, e.latitude, "moonset", e.moonset[d], o.days[d].midnight);
            }
        }
    }

    void event(const std::string& date, double latitude, const char* name, const EventTime& t, double midnight) {
        events.text(date).number(latitude, 0).text(name);
        if (t.mark == EventMark::Time) {
            events.text(julianToIso(midnight + t.hours / 24.0, 0)).text("");
        } else {
            events.empty().text(markWord(t.mark));
        }
        events.endRow();
    }
};

int daysOf(const BatchRun& run) {
    const std::optional<std::string> text = run.arguments.value("--days");
    if (!text) return 3;
    int days = 0;
    const auto r = std::from_chars(text->data(), text->data() + text->size(), days);
    if (r.ec != std::errc{} || r.ptr != text->data() + text->size() || days < 1 || days > kMostDays)
        throw UsageError{"--days takes a whole number from 1 to " + std::to_string(kMostDays) + ", not '" + *text + "'"};
    return days;
}

// The CSV file names beside FILE.csv: FILE-stars.csv and FILE-events.csv.
std::string sibling(const std::string& path, const std::string& part) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + "-" + part;
    return path.substr(0, dot) + "-" + part + path.substr(dot);
}

bool writeOrSay(BatchRun& run, const std::string& path, const std::string& content) {
    const FileResult written = writeWholeFile(path, content);
    if (written.ok) return true;
    run.almanac.screen.show("Cannot write " + path + ": " + written.reason + ".");
    run.status = 1;
    return false;
}

int runAlmanac(BatchRun& run) {
    Almanac& almanac = run.almanac;
    const int days = daysOf(run);
    const std::optional<std::string> output = run.arguments.value("--output");
    if (run.format == OutputFormat::Pdf && !output) throw UsageError{"--format pdf needs --output FILE"};
    const std::string table = run.arguments.value("--table").value_or("hourly");
    AlmanacRequest request;
    request.unadjusted = run.arguments.given("--unadjusted");
    request.stars = almanacStars(almanac);
    request.firstDay = run.startDay ? astro::julianDateOf(run.startDay->year, run.startDay->month, run.startDay->day)
                                    : std::floor(almanac.startJulianDate() - 0.5) + 0.5;
    request.days = days;
    GatheredLines text(almanac.screen.console().typesUtf8());
    AlmanacCsv csv;
    std::vector<Opening> pdfPages;
    const int openings = (days + 2) / 3;
    for (int k = 0; k < openings; ++k) {
        astro::RecordedMessages messages;
        const Opening opening = computeOpening(request, request.firstDay + 3.0 * k, almanac.caches, messages);
        if (!opening.complete) {
            run.messages(messages);
            if (run.status == 0) run.status = 1;
            break;
        }
        switch (run.format) {
            // Text goes to the file, or straight to standard output as every report's does.
            case OutputFormat::Text: printOpening(opening, output ? static_cast<ReportLines&>(text) : run.text); break;
            case OutputFormat::Csv: csv.add(opening); break;
            case OutputFormat::Pdf: pdfPages.push_back(opening); break;
        }
    }
    if (run.format == OutputFormat::Pdf) {
        const std::string paper = run.arguments.value("--paper").value_or("a4");
        const FileResult written = writeAlmanacPdf(*output, pdfPages, paper == "letter");
        if (!written.ok) {
            almanac.screen.show("Cannot write " + *output + ": " + written.reason + ".");
            run.status = 1;
        }
        return run.status;
    }
    if (run.format == OutputFormat::Csv) {
        if (output) {
            // The table and its two companions appear together or not at all.
            WholeFile hourly, stars, events;
            const std::pair<WholeFile*, const std::string*> parts[] = {
                {&hourly, &csv.hourly.str()}, {&stars, &csv.stars.str()}, {&events, &csv.events.str()}};
            const std::string names[] = {*output, sibling(*output, "stars"), sibling(*output, "events")};
            FileResult written;
            for (std::size_t k = 0; k < 3 && written.ok; ++k) {
                written = parts[k].first->open(names[k]);
                if (written.ok) written = parts[k].first->write(*parts[k].second);
                if (!written.ok) written.reason = names[k] + ": " + written.reason;
            }
            if (written.ok) written = commitTogether({&hourly, &stars, &events});
            if (!written.ok) {
                almanac.screen.show("Cannot write " + written.reason + ".");
                run.status = 1;
            }
        } else {
            run.csv = table == "stars" ? csv.stars.str() : table == "events" ? csv.events.str() : csv.hourly.str();
        }
        return run.status;
    }
    if (output) writeOrSay(run, *output, text.text());
    return run.status;
}

}  // namespace

const ReportDescription& almanacDescription() {
    static const ReportDescription description{
        "almanac",
        "the navigator's daily pages: GHA and Dec hour by hour, stars, rise, set and twilight",
        0,
        {"--start"},
        {{"--days", "N", "days from --start, whole openings of three (3 unless given)", {}, false},
         {"--output", "FILE", "write FILE (needed for pdf); CSV also FILE-stars.csv and FILE-events.csv", {}, false},
         {"--table", "T", "CSV on standard output: hourly (default) | stars | events", {"hourly", "stars", "events"}, false},
         {"--paper", "P", "PDF paper: a4 (default) | letter", {"a4", "letter"}, false},
         {"--unadjusted", "", "plain values: no v/2 on the Sun's GHA, no centre of light", {}, false}},
        "  starcodexarium almanac --start 2027-01-01 --days 3\n"
        "  starcodexarium almanac --start 2027-01-01 --days 365 --format pdf --output na2027.pdf\n",
        nullptr,
        runAlmanac,
        32767,
        true,
        true};
    return description;
}

}  // namespace sx
