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

// The upper bound that daysOf enforces for --days. 36525 days make (36525 + 2) / 3 = 12175
// openings.
constexpr int kMostDays = 36525;  // a century of pages


// The status of an event the day does not have, named as the rise and set table names
// it: a rising (morning twilight, sunrise, moonrise) that does not happen is no_rise.
const char* markWord(EventMark mark, bool rising) {
    // Maps each mark other than Time to the status word in the events table. None depends on
    // direction: a missing moonrise gives no_rise and a missing moonset gives no_set.
    switch (mark) {
        case EventMark::AboveAllDay: return "above_all_day";
        case EventMark::BelowAllDay: return "below_all_day";
        case EventMark::TwilightAllNight: return "twilight_all_night";
        case EventMark::None: return rising ? "no_rise" : "no_set";
        case EventMark::Time: break;
    }
    // Reached for Time, which event never passes here, and for any value outside the enumeration.
    return "";
}

// The four CSV tables: the hourly values of the bodies, the stars, the events, and the
// footers of each day.
struct AlmanacCsv {
    // Rows can be shorter than this header. Aries rows stop after gha_deg, and planet rows stop
    // after d_deg. The Sun leaves hp_deg empty so that its semidiameter falls under sd_deg.
    CsvTable hourly{{"date_ut", "jd_ut", "body", "gha_deg", "dec_deg", "v_deg", "d_deg", "hp_deg", "sd_deg"}};
    CsvTable stars{{"date_ut", "name", "sha_deg", "dec_deg"}};
    CsvTable events{{"date", "latitude_deg", "event", "time_ut", "status"}};
    CsvTable days{{"date", "eot_00h_s", "eot_12h_s", "sun_mer_pass", "moon_upper", "moon_lower", "moon_age_d",
                   "moon_illuminated_pct", "moon_sd_arcmin", "sun_sd_arcmin", "sun_d_arcmin"}};

    // Appends one opening's rows to all four tables. The tables are filled in this order: hourly
    // rows for every hour of the three days and every page body, one footer row per day, the
    // stars, and then the events.
    void add(const Opening& o) {
        for (std::size_t d = 0; d < 3; ++d) {
            for (int h = 0; h < 24; ++h) {
                // For example, h = 6 gives midnight + 0.25, so every body's row for that hour
                // carries the same Julian date.
                const double jd = o.days[d].midnight + h / 24.0;
                const std::string when = julianToIso(jd, 0);  // the hour's, for its seven rows
                for (std::size_t b = 0; b < kPageBodies.size(); ++b) {
                    const HourValue& v = o.days[d].hours[b][h];
                    hourly.text(when).number(jd, 6).text(pageBodyName(kPageBodies[b])).number(v.gha, 4);
                    if (kPageBodies[b] == PageBody::Aries) {
                        hourly.endRow();
                        continue;
                    }
                    // v and d are held in minutes of arc and are divided by 60 into degrees. The d
                    // column takes dOfAbs, the change in the absolute declination, not the signed
                    // d.
                    hourly.number(v.dec, 4).number(v.v / 60.0, 4).number(v.dOfAbs / 60.0, 4);
                    if (kPageBodies[b] == PageBody::Moon) {
                        // The Moon's semidiameter is derived from its horizontal parallax, as
                        // kMoonSdPerHp × HP.
                        hourly.number(v.hp / 60.0, 4).number(almanac_convention::kMoonSdPerHp * v.hp / 60.0, 4);
                    } else if (kPageBodies[b] == PageBody::Sun) {
                        // The Sun's semidiameter is a single value for the whole opening, so it is
                        // repeated on every hour.
                        hourly.empty().number(o.sunSd / 60.0, 4);
                    }
                    hourly.endRow();
                }
            }
        }
        for (std::size_t d = 0; d < 3; ++d) {
            const DayFooter& f = o.footers[d];
            const double midnight = o.days[d].midnight;
            // The equation of time is kept in minutes and is multiplied by 60 for the seconds
            // columns.
            days.text(julianToIsoDate(midnight)).number(f.equationOfTime0 * 60.0, 1).number(f.equationOfTime12 * 60.0, 1);
            // Passages are hours counted from the day's midnight. A value past 24 is a passage on
            // the next day, and its timestamp falls on the next date.
            for (const double hours : {f.sunMeridianPassage, f.moonUpperPassage, f.moonLowerPassage})
                days.text(julianToIso(midnight + hours / 24.0, 0));
            days.number(f.moonAge, 2).number(f.moonIlluminated, 1).number(f.moonSd, 2).number(o.sunSd, 2).number(o.sunDOfAbs, 2);
            days.endRow();
        }
        // Star places are computed at 12h of the middle day, so every star row carries that
        // instant.
        const double noon = o.days[1].midnight + 0.5;
        for (const StarRow& s : o.stars) stars.text(julianToIso(noon, 0)).text(csvName(s.fullName)).number(s.sha, 4).number(s.dec, 4).endRow();
        const std::string middle = julianToIsoDate(o.days[1].midnight);
        static const char* const kMorning[] = {"nautical_morning", "civil_morning", "sunrise"};
        static const char* const kEvening[] = {"sunset", "civil_evening", "nautical_evening"};
        // Twilight, sunrise and sunset are given only for the middle day, under its date. The
        // Moon's events are given for each of the three days.
        for (const LatitudeEvents& e : o.events) {
            for (std::size_t k = 0; k < 3; ++k) event(middle, e.latitude, kMorning[k], e.morning[k], o.days[1].midnight, true);
            for (std::size_t k = 0; k < 3; ++k) event(middle, e.latitude, kEvening[k], e.evening[k], o.days[1].midnight, false);
            for (std::size_t d = 0; d < 3; ++d) {
                const std::string date = julianToIsoDate(o.days[d].midnight);
                event(date, e.latitude, "moonrise", e.moonrise[d], o.days[d].midnight, true);
                event(date, e.latitude, "moonset", e.moonset[d], o.days[d].midnight, false);
            }
        }
    }

    // Writes one event row. A timed event gets its time and an empty status. Any other mark gets
    // an empty time and its status word. Hours past 24 put the time on the following date.
    void event(const std::string& date, double latitude, const char* name, const EventTime& t, double midnight, bool rising) {
        events.text(date).number(latitude, 0).text(name);
        if (t.mark == EventMark::Time) {
            events.text(julianToIso(midnight + t.hours / 24.0, 0)).text("");
        } else {
            events.empty().text(markWord(t.mark, rising));
        }
        events.endRow();
    }
};

// Defaults to 3 days. from_chars must consume the whole text, so "12x" fails because ptr stops at
// 'x'. "0" and "36526" fail the range check.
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
    // For example, "out/na.csv" gives "out/na-stars.csv". A dot that lies only in a directory
    // name, as in "a.b/table", is ignored, giving "a.b/table-stars".
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + "-" + part;
    return path.substr(0, dot) + "-" + part + path.substr(dot);
}


// Checks the options, opens every output before any computing is done, and writes each opening as
// soon as it is made. The files take their paths only at the end, together.
int runAlmanac(BatchRun& run) {
    Almanac& almanac = run.almanac;
    const int days = daysOf(run);
    const std::optional<std::string> output = run.arguments.value("--output");
    if (run.format == OutputFormat::Pdf && !output) throw UsageError{"--format pdf needs --output FILE"};
    const std::string table = run.arguments.value("--table").value_or("hourly");
    // With --output, CSV writes all four tables, and --table selects nothing.
    if (run.arguments.given("--table") && run.format != OutputFormat::Csv)
        throw UsageError{"--table " + table + " is a CSV table: give --format csv"};
    AlmanacRequest request;
    request.unadjusted = run.arguments.given("--unadjusted");
    request.stars = almanacStars(almanac, !run.hipparcosStars);
    // Without --start, the run begins at the 0h UT before the program's start date. For example,
    // 2461000.3 floors from 2460999.8 to 2460999 and gives 2460999.5.
    request.firstDay = run.startDay ? astro::julianDateOf(run.startDay->year, run.startDay->month, run.startDay->day)
                                    : std::floor(almanac.startJulianDate() - 0.5) + 0.5;
    request.days = days;
    // Every opening goes out as it is made (memory does not grow with --days): to
    // standard output, or into the files of --output, which take their paths' places
    // together when the last opening is in.
    const bool utf8 = almanac.screen.console().typesUtf8();
    WholeFile file, starsFile, eventsFile, daysFile;
    FileLines fileText(file, utf8);
    PdfPages pdf;
    // The names stay empty without --output, and they are indexed only when it is given.
    const std::string names[] = {output ? *output : std::string{}, output ? sibling(*output, "stars") : std::string{},
                                 output ? sibling(*output, "events") : std::string{},
                                 output ? sibling(*output, "days") : std::string{}};
    WholeFile* const csvFiles[] = {&file, &starsFile, &eventsFile, &daysFile};
    constexpr std::size_t kCsvFiles = 4;
    FileResult written;
    if (output) {
        if (run.format == OutputFormat::Pdf) {
            written = pdf.open(*output, run.letterPaper(),
                               "Starcodexarium: the navigator's daily pages");
            if (!written.ok) written.reason = *output + ": " + written.reason;
        } else if (run.format == OutputFormat::Csv) {
            // Opening stops at the first file that fails, and its reason is prefixed with that
            // file's name.
            for (std::size_t k = 0; k < kCsvFiles && written.ok; ++k) {
                written = csvFiles[k]->open(names[k]);
                if (!written.ok) written.reason = names[k] + ": " + written.reason;
            }
        } else {
            written = file.open(*output);
            if (!written.ok) written.reason = *output + ": " + written.reason;
        }
    }
    AlmanacCsv csv;
    OpeningCarry carry;
    bool incomplete = false;  // an opening could not be computed: no file is left behind
    // Pages come in whole openings of three days. For example, days = 4 gives 2 openings (six
    // days), and days = 3 gives 1.
    const int openings = (days + 2) / 3;
    for (int k = 0; k < openings && written.ok; ++k) {
        astro::RecordedMessages messages;
        // Each opening begins three days after the one before. The carry hands this opening's
        // fourth-day Moon search to the next opening as its first day.
        const Opening opening = computeOpening(request, request.firstDay + 3.0 * k, almanac.caches, messages, &carry);
        // An incomplete opening shows its messages, raises a zero status to 1, and ends the run
        // without writing that opening.
        if (!opening.complete) {
            run.messages(messages);
            if (run.status == 0) run.status = 1;
            incomplete = true;
            break;
        }
        switch (run.format) {
            case OutputFormat::Text:
                if (output) {
                    printOpening(opening, fileText);
                } else {
                    printOpening(opening, run.text);
                }
                break;
            case OutputFormat::Csv:
                csv.add(opening);
                if (output) {
                    CsvTable* const tables[] = {&csv.hourly, &csv.stars, &csv.events, &csv.days};
                    for (std::size_t t = 0; t < kCsvFiles && written.ok; ++t) {
                        // Each table's text for this opening is handed to its file, so the four
                        // files grow in step with one another.
                        written = csvFiles[t]->write(tables[t]->take());
                        if (!written.ok) written.reason = names[t] + ": " + written.reason;
                    }
                } else {
                    // Any value other than stars, events or days shows the hourly table.
                    CsvTable& shown = table == "stars"    ? csv.stars
                                      : table == "events" ? csv.events
                                      : table == "days"   ? csv.days
                                                          : csv.hourly;
                    run.text.raw(shown.take());
                    // The tables not shown are let go.
                    for (CsvTable* other : {&csv.hourly, &csv.stars, &csv.events, &csv.days}) other->take();
                }
                break;
            case OutputFormat::Pdf: addOpeningPages(pdf, opening); break;
            case OutputFormat::Ics:
            case OutputFormat::Svg: case OutputFormat::GeoJson: case OutputFormat::Kml: break;  // not offered: refused with the options
        }
        // A PDF failure in mid-run is taken into written through finish, so that the loop's
        // written.ok test can stop further openings.
        if (pdf.failed()) written = pdf.finish();
    }
    // When an opening was incomplete, nothing is committed, so the path keeps what it held before.
    if (output && written.ok && incomplete) {
        // Pages that stop short of what was asked are not put in the path's place.
        almanac.screen.show("Nothing written to " + *output + ": the pages asked for could not all be computed.");
        return run.status;
    }
    if (output && written.ok) {
        if (run.format == OutputFormat::Pdf) {
            written = pdf.finish();
            if (!written.ok) written.reason = *output + ": " + written.reason;
        } else if (run.format == OutputFormat::Csv) {
            // The table and its companions appear together or not at all.
            written = commitTogether({&file, &starsFile, &eventsFile, &daysFile});
        } else {
            // Buffered text must reach the file before commit puts the file in the path's place.
            written = fileText.flush();
            if (written.ok) written = file.commit();
            if (!written.ok) written.reason = *output + ": " + written.reason;
        }
    }
    // A failure to open, to write or to commit is reported here once, with its prefixed reason,
    // and the status becomes 1.
    if (!written.ok) {
        almanac.screen.show("Cannot write " + written.reason + ".");
        run.status = 1;
    }
    return run.status;
}

}  // namespace

const ReportDescription& almanacDescription() {
    // Built on the first call and returned by reference, so every caller shares this one
    // description.
    static const ReportDescription description{
        "almanac",
        "the navigator's daily pages: GHA and Dec hour by hour, stars, rise, set and twilight",
        0,
        {"--start"},
        {{"--days", "N", "days from --start, whole openings of three (3 unless given)", {}, false},
         {"--output", "FILE", "write FILE (needed for pdf); CSV also FILE-stars.csv, FILE-events.csv and\nFILE-days.csv", {}, false},
         {"--table", "T", "CSV on standard output: hourly (default) | stars | events | days (the footers\nof each day: equation of time, meridian passages, the Moon's age, phase and SD)",
          {"hourly", "stars", "events", "days"}, false},
         kPaperOption,
         {"--unadjusted", "", "plain values: no v/2 on the Sun's GHA, no centre of light", {}, false},
         kFk5Option},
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
