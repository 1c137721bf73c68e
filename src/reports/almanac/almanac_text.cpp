// The daily pages as text: fixed columns, one opening after another, the angles as the
// printed almanac prints them (degrees and minutes to 0.1').
#include "reports/almanac/almanac_text.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "shell/formatting.h"
#include "terminal/cp437.h"

namespace sx {

namespace {


// Tenths of a minute of arc of an angle, as printed (rounded).
long long tenths(double degrees) { return std::llround(degrees * 600.0); }

std::string twoDigits(long long n) {
    if (n >= 0 && n < 100) return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
    return (n < 10 ? "0" : "") + std::to_string(n);
}

}  // namespace

// "ddd mm.m": a GHA or SHA, 8 columns. (Written digit by digit: a year of pages has
// three hundred thousand of them.)
std::string ghaText(double degrees) {
    long long t = tenths(degrees) % 216000;
    if (t < 0) t += 216000;
    const long long deg = t / 600, minutes = t % 600 / 10;
    std::string text = "    00.0";
    text[0] = deg >= 100 ? static_cast<char>('0' + deg / 100) : ' ';
    text[1] = deg >= 10 ? static_cast<char>('0' + deg / 10 % 10) : ' ';
    text[2] = static_cast<char>('0' + deg % 10);
    text[4] = static_cast<char>('0' + minutes / 10);
    text[5] = static_cast<char>('0' + minutes % 10);
    text[7] = static_cast<char>('0' + t % 10);
    return text;
}

// "N dd mm.m": a declination, 9 columns.
std::string decText(double degrees) {
    const long long t = std::llabs(tenths(degrees));
    const long long deg = t / 600;
    if (deg >= 100) {  // not a declination: the general form
        return std::string(degrees < 0.0 && t > 0 ? "S" : "N") + " " + std::to_string(deg) + " " +
               twoDigits(t % 600 / 10) + "." + std::to_string(t % 10);
    }
    const long long minutes = t % 600 / 10;
    std::string text = "N    00.0";
    text[0] = degrees < 0.0 && t > 0 ? 'S' : 'N';
    text[2] = deg >= 10 ? static_cast<char>('0' + deg / 10) : ' ';
    text[3] = static_cast<char>('0' + deg % 10);
    text[5] = static_cast<char>('0' + minutes / 10);
    text[6] = static_cast<char>('0' + minutes % 10);
    text[8] = static_cast<char>('0' + t % 10);
    return text;
}

// Minutes of arc to 0.1, signed when asked, in `width` columns.
std::string arcminText(double arcmin, int width, bool sign) {
    double shown = sign ? arcmin : std::fabs(arcmin);
    if (std::round(shown * 10.0) == 0.0) shown = 0.0;  // never "-0.0"
    return formatFixed(width, 1, shown, false);
}

// "hh mm" of hours (rounded to the minute; past 24 kept).
std::string clockText(double hours) {
    long long m = std::llround(hours * 60.0);
    if (m < 0) m = 0;
    return twoDigits(m / 60) + " " + twoDigits(m % 60);
}

std::string eventText(const EventTime& e) {
    switch (e.mark) {
        case EventMark::Time: return clockText(e.hours);
        case EventMark::AboveAllDay: return " ****";  // the body stays above the horizon
        case EventMark::BelowAllDay: return " ----";  // it stays below
        case EventMark::TwilightAllNight: return " ////";
        case EventMark::None: break;
    }
    return "     ";
}

namespace {

// A column of a table: its two heading lines and its width; figures stand right-aligned
// under headings that end where they end (a first heading that spans the next columns
// starts where its column starts).
struct Column {
    std::string top, bottom;
    std::size_t width = 0;
    bool right = true;
};
using Columns = std::vector<Column>;
constexpr std::size_t kColumnGap = 2;

std::string placed(const std::string& text, std::size_t width, bool right) {
    if (text.size() >= width) return text;
    return right ? std::string(width - text.size(), ' ') + text : text + std::string(width - text.size(), ' ');
}

// The heading line `which` (0 top, 1 bottom): a top heading may run on over the columns
// to its right that have none.
std::string headingLine(const Columns& columns, int which) {
    std::string line;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const Column& c = columns[k];
        std::string cell;
        if (which == 1) {
            cell = placed(c.bottom, c.width, c.right);
        } else {
            cell = placed(c.top, c.width, c.right && c.top.size() <= c.width);
        }
        if (k > 0) line += std::string(kColumnGap, ' ');
        if (line.size() > 0 && cell.size() > c.width && which == 0) {
            line += cell;
            // The run-on heading takes the room of the columns after it.
            std::size_t room = c.width;
            while (room < cell.size() && k + 1 < columns.size() && columns[k + 1].top.empty()) {
                room += kColumnGap + columns[++k].width;
            }
            if (room > cell.size()) line += std::string(room - cell.size(), ' ');
            continue;
        }
        line += cell;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

std::string cellsLine(const Columns& columns, const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t k = 0; k < columns.size() && k < cells.size(); ++k) {
        if (k > 0) line += std::string(kColumnGap, ' ');
        line += placed(cells[k], columns[k].width, columns[k].right);
    }
    return line;
}

}  // namespace

// The equation of time, apparent - mean: "+03 12", minutes and seconds of time.
std::string equationText(double minutes) {
    const long long s = std::llround(std::fabs(minutes) * 60.0);
    return std::string(minutes < 0.0 && s > 0 ? "-" : "+") + twoDigits(s / 60) + " " + twoDigits(s % 60);
}

namespace {

const char* const kMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                               "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
const char* const kWeekdays[] = {"MON.", "TUE.", "WED.", "THU.", "FRI.", "SAT.", "SUN."};

}  // namespace

std::string openingDates(const Opening& o) {
    std::string days, weekdays;
    for (std::size_t d = 0; d < 3; ++d) {
        const CalendarDate c = julianToCalendar(o.days[d].midnight);
        days += (d > 0 ? ", " : "") + std::to_string(c.day);
        const auto weekday = static_cast<long long>(std::floor(o.days[d].midnight + 0.5)) % 7;  // 0 = Monday
        weekdays += (d > 0 ? ", " : "") + std::string(kWeekdays[weekday]);
    }
    const CalendarDate first = julianToCalendar(o.days[0].midnight);
    const CalendarDate last = julianToCalendar(o.days[2].midnight);
    if (last.year != first.year) {
        // The opening across the new year names both years, each with its month and days:
        // "2027 DECEMBER 30, 31, 2028 JANUARY 1".
        std::string text = std::to_string(first.year) + " " + kMonths[first.month - 1] + " ";
        bool newYear = false;
        for (std::size_t d = 0; d < 3; ++d) {
            const CalendarDate c = julianToCalendar(o.days[d].midnight);
            if (d > 0) text += ", ";
            if (c.year != first.year && !newYear) {
                text += std::to_string(c.year) + " " + kMonths[c.month - 1] + " ";
                newYear = true;
            }
            text += std::to_string(c.day);
        }
        return text + "  (" + weekdays + ")";
    }
    std::string month = kMonths[first.month - 1];
    if (last.month != first.month) month += "-" + std::string(kMonths[last.month - 1]);
    return std::to_string(first.year) + " " + month + " " + days + "  (" + weekdays + ")";
}

std::string deltaTText(const Opening& o) {
    char dt[32];
    std::snprintf(dt, sizeof dt, "%.1f", o.deltaT);
    return std::string("UT1 = UT; TT - UT1 = ") + dt + " s";
}

namespace {

std::string title(const Opening& o) { return openingDates(o) + "    " + deltaTText(o); }

void leftPage(const Opening& o, ReportLines& out) {
    Line names = Line().x(1).a(" UT    ARIES  ");
    for (std::size_t k = 0; k < 4; ++k) {
        const char* name = pageBodyName(kPageBodies[3 + k]);
        names.a("  ").a(std::string(name) + std::string(9 - std::string(name).size(), ' ')).f(5, 1, o.planetMagnitude[k]).a("     ");
    }
    out.report(names);
    Line heads = Line().x(1).a("        GHA   ");
    for (int k = 0; k < 4; ++k) heads.a("     GHA       Dec   ");
    out.report(heads);
    for (std::size_t d = 0; d < 3; ++d) {
        const CalendarDate c = julianToCalendar(o.days[d].midnight);
        for (int h = 0; h < 24; ++h) {
            Line row = Line().x(1);
            row.a(h == 0 ? (c.day < 10 ? " " : "") + std::to_string(c.day) : "  ").x(1).a(twoDigits(h)).x(1);
            row.a(ghaText(o.days[d].hours[0][h].gha));
            for (std::size_t k = 0; k < 4; ++k) {
                const HourValue& v = o.days[d].hours[3 + k][h];
                row.a("  ").a(ghaText(v.gha)).x(1).a(decText(v.dec));
            }
            out.report(row);
        }
        out.reportEmpty();
    }
    Line pass = Line().x(1).a("Mer.Pass. ").a(clockText(o.ariesMeridianPassage)).x(1);
    for (std::size_t k = 0; k < 4; ++k)
        pass.a("  v").a(arcminText(o.planetV[k], 5, true)).a("  d").a(arcminText(o.planetD[k], 5)).a("  ");
    out.report(pass);
    out.reportEmpty();
    out.report(Line().x(1).a("Planets      SHA       Mer.Pass."));
    for (std::size_t k = 0; k < 4; ++k) {
        const std::string name = pageBodyName(kPageBodies[3 + k]);
        out.report(Line().x(1).a(name + std::string(10 - name.size(), ' ')).a(ghaText(o.planetSha[k])).a("    ").a(
            clockText(o.planetMeridianPassage[k])));
    }
}

void rightPage(const Opening& o, ReportLines& out) {
    out.report(Line().x(1).a(" UT          SUN                            MOON"));
    out.report(Line().x(1).a("        GHA       Dec         GHA      v       Dec       d     HP"));
    for (std::size_t d = 0; d < 3; ++d) {
        const CalendarDate c = julianToCalendar(o.days[d].midnight);
        for (int h = 0; h < 24; ++h) {
            const HourValue& sun = o.days[d].hours[1][h];
            const HourValue& moon = o.days[d].hours[2][h];
            Line row = Line().x(1);
            row.a(h == 0 ? (c.day < 10 ? " " : "") + std::to_string(c.day) : "  ").x(1).a(twoDigits(h)).x(1);
            row.a(ghaText(sun.gha)).x(1).a(decText(sun.dec)).a("   ").a(ghaText(moon.gha)).a(arcminText(moon.v, 6));
            row.x(1).a(decText(moon.dec)).a(arcminText(moon.d, 6)).a(arcminText(moon.hp, 6));
            out.report(row);
        }
        out.reportEmpty();
    }
    // The Sun's SD and d once; the Moon's SD for each day.
    Line sd = Line().x(1).a("SD ").a(arcminText(o.sunSd, 5)).a("   d").a(arcminText(o.sunD, 5)).a("          SD");
    for (const DayFooter& f : o.footers) sd.a(arcminText(f.moonSd, 6));
    out.report(sd);
    out.reportEmpty();
    const Columns footer = {{"", "Day", 3, false},       {"Eqn. of time", "00h", 6, true}, {"", "12h", 6, true},
                            {"Sun", "Mer.Pass.", 9, true}, {"Moon Mer.Pass.", "Upper", 5, true},
                            {"", "Lower", 5, true},      {"Moon", "Age", 3, true},        {"", "Phase", 5, true}};
    out.report(Line().x(1).a(headingLine(footer, 0)));
    out.report(Line().x(1).a(headingLine(footer, 1)));
    for (std::size_t d = 0; d < 3; ++d) {
        const DayFooter& f = o.footers[d];
        const CalendarDate c = julianToCalendar(o.days[d].midnight);
        out.report(Line().x(1).a(cellsLine(footer, {std::to_string(c.day), equationText(f.equationOfTime0),
                                                    equationText(f.equationOfTime12), clockText(f.sunMeridianPassage),
                                                    clockText(f.moonUpperPassage), clockText(f.moonLowerPassage),
                                                    std::to_string(std::llround(f.moonAge)),
                                                    std::to_string(std::llround(f.moonIlluminated)) + " %"})));
    }
    out.report(Line().x(1).a("Eqn. of time: apparent - mean; Moon's age in days at 12h UT, rounded; phase: percent illuminated."));
}

void starsBlock(const Opening& o, ReportLines& out) {
    const CalendarDate mid = julianToCalendar(o.days[1].midnight);
    out.report(Line().x(1).a("Stars at 12h UT of " + std::to_string(mid.day) + " " + mid.monthName));
    out.report(Line().x(1).a("No. Name          SHA       Dec              No. Name          SHA       Dec"));
    const std::size_t half = (o.stars.size() + 1) / 2;
    auto star = [](Line& row, const StarRow& s) {
        row.a(s.number > 0 ? (s.number < 10 ? " " : "") + std::to_string(s.number) : "  ").a("  ").a(s.name).a(" ");
        row.a(ghaText(s.sha)).x(1).a(decText(s.dec));
    };
    for (std::size_t k = 0; k < half; ++k) {
        Line row = Line().x(1);
        star(row, o.stars[k]);
        if (k + half < o.stars.size()) {
            row.a("     ");
            star(row, o.stars[k + half]);
        }
        out.report(row);
    }
}

}  // namespace

std::string latitudeText(double latitude) {
    const long long l = std::llround(std::fabs(latitude));
    return std::string(latitude < 0.0 ? "S" : "N") + (l < 10 ? " " : "") + std::to_string(l);
}

namespace {

// The table of the events as the book sets it: the morning (twilight, sunrise, and
// moonrise on the four days) above the evening (sunset, twilight, and moonset).
void eventsBlock(const Opening& o, ReportLines& out) {
    const CalendarDate mid = julianToCalendar(o.days[1].midnight);
    std::array<std::string, 4> days;
    for (std::size_t d = 0; d < 4; ++d) days[d] = std::to_string(julianToCalendar(o.days[0].midnight + d).day);
    out.report(Line().x(1).a("Local mean time: twilight and the Sun of " + std::to_string(mid.day) + " " + mid.monthName +
                             ", the Moon of each day;"));
    out.report(Line().x(1).a("**** above the horizon all day, ---- below all day, //// twilight all night"));
    for (const bool morning : {true, false}) {
        out.reportEmpty();
        const Columns columns = morning ? Columns{{"", "Lat.", 4, false},     {"Twilight", "Naut.", 5, true},
                                                  {"", "Civil", 5, true},     {"", "Sunrise", 7, true},
                                                  {"Moonrise", days[0], 5, true}, {"", days[1], 5, true},
                                                  {"", days[2], 5, true},     {"", days[3], 5, true}}
                                        : Columns{{"", "Lat.", 4, false},     {"", "Sunset", 7, true},
                                                  {"Twilight", "Civil", 5, true}, {"", "Naut.", 5, true},
                                                  {"Moonset", days[0], 5, true}, {"", days[1], 5, true},
                                                  {"", days[2], 5, true},     {"", days[3], 5, true}};
        out.report(Line().x(1).a(headingLine(columns, 0)));
        out.report(Line().x(1).a(headingLine(columns, 1)));
        for (const LatitudeEvents& e : o.events) {
            std::vector<std::string> cells{latitudeText(e.latitude)};
            const std::array<EventTime, 3>& sun = morning ? e.morning : e.evening;
            for (const EventTime& t : sun) cells.push_back(eventText(t));
            for (const EventTime& t : morning ? e.moonrise : e.moonset) cells.push_back(eventText(t));
            out.report(Line().x(1).a(cellsLine(columns, cells)));
        }
    }
}

}  // namespace

void GatheredLines::report(const Line& line) {
    const std::string& text = line.text();
    const std::string shown = withoutControls(text.empty() ? text : text.substr(1));
    lines.push_back(utf8_ ? utf8FromCp437(shown) : narrowFromCp437(shown, {}));
}

void FileLines::report(const Line& line) {
    const std::string& text = line.text();
    const std::string shown = withoutControls(text.empty() ? text : text.substr(1));
    pending_ += utf8_ ? utf8FromCp437(shown) : narrowFromCp437(shown, {});
    pending_ += '\n';
    if (pending_.size() >= (1u << 16)) flush();
}

FileResult FileLines::flush() {
    const FileResult written = file_.write(pending_);
    pending_.clear();
    return written;
}

std::string GatheredLines::text() const {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

namespace {

// The three parts of an opening, each under the opening's title.
enum class OpeningPart { Planets, SunAndMoon, StarsAndEvents };

void printOpeningPart(const Opening& o, OpeningPart part, ReportLines& out) {
    out.report(Line().x(1).a(title(o)));
    out.reportEmpty();
    switch (part) {
        case OpeningPart::Planets: leftPage(o, out); break;
        case OpeningPart::SunAndMoon: rightPage(o, out); break;
        case OpeningPart::StarsAndEvents:
            starsBlock(o, out);
            out.reportEmpty();
            eventsBlock(o, out);
            break;
    }
}

}  // namespace

void printOpening(const Opening& o, ReportLines& out) {
    for (const OpeningPart part : {OpeningPart::Planets, OpeningPart::SunAndMoon, OpeningPart::StarsAndEvents}) {
        printOpeningPart(o, part, out);
        out.reportEmpty(2);
    }
}

}  // namespace sx
