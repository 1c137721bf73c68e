/*
 * Builds the report pages of solar and lunar eclipses from a PhenomenaResult and sets them either
 * as screen text or as PDF pages. eclipsePages makes one EclipsePage for each SolarEclipse or
 * LunarEclipse row of result.list, in list order, each holding a title, text lines, tables and
 * notes. printEclipsePages writes those pages as fixed-width text lines, with the first column set
 * to the left and the others to the right. typesetEclipsePages draws the same pages with
 * TypesetPage and shrinks a long table's row pitch so the page holds it. Both outputs read only
 * the EclipsePage list, so one list can feed either.
 */
#include "reports/phenomena/eclipse_pages.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "astrometry/shadow_geometry.h"
#include "reports/almanac/typeset_page.h"
#include "shell/formatting.h"
#include "shell/iso_date.h"

namespace sx {

namespace {

// Indexed by the calendar month minus one in dateTitle, so julianToCalendar's month is taken to
// run from 1 to 12.
const char* const kMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                               "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

// The pattern must take exactly one double; anything longer than 63 characters is cut off by
// snprintf.
std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Each byte is cast to unsigned char before toupper, which keeps the call defined for bytes above
// 127.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}


// The zone's clock and offset: "14:17:20-04:00".
std::string zoneClock(const TimeZone& zone, double ut) {
    // Characters 11 to 18 of the ISO text are taken as the clock and everything from 19 on as the
    // offset, so isoTime must put a ten-character date and one separator before the time.
    const std::string iso = zone.isoTime(ut);
    return iso.substr(11, 8) + iso.substr(19);
}

// "40.61N", "083.65W": to the hundredth of a degree (about a kilometre).
std::string latitudeCell(double degrees) {
    // A NaN coordinate prints as a dash, the same as the other empty cells.
    if (std::isnan(degrees)) return "-";
    // The sign goes into the hemisphere letter, and the width pads the degrees with zeros: 5.3
    // gives "05.30N", and in longitudeCell -5.3 gives "005.30W".
    return format("%05.2f", std::fabs(degrees)) + (degrees < 0.0 ? "S" : "N");
}
std::string longitudeCell(double degrees) {
    if (std::isnan(degrees)) return "-";
    return format("%06.2f", std::fabs(degrees)) + (degrees < 0.0 ? "W" : "E");
}

std::string durationCell(double seconds) { return std::isnan(seconds) ? "-" : durationText(seconds); }

// Rounds to whole minutes before splitting into hours, so 0.1 days is 144 minutes and gives
// "2h24m".
std::string hoursMinutes(double days) {
    const long long minutes = std::llround(days * 1440.0);
    char text[32];
    std::snprintf(text, sizeof text, "%lldh%02lldm", minutes / 60, minutes % 60);
    return text;
}

// For example, a Julian date in the eighth of April 2024 gives "2024 APRIL 8".
std::string dateTitle(double ut) {
    const CalendarDate c = julianToCalendar(ut);
    return std::to_string(c.year) + " " + kMonths[c.month - 1] + " " + std::to_string(c.day);
}

std::string deltaTText(const Phenomenon& p, const DeltaTWords& words) {
    // Both times are Julian dates in days, so their difference times 86400 is seconds; "as given"
    // wins when both flags are set.
    std::string text = format("TT - UT = %.1f s", (p.tt - p.ut) * 86400.0);
    if (words.given) text += " (as given)";
    else if (words.predicted) text += " (predicted: an extrapolation)";
    return text;
}

// The caller passes the degree sign, so text and PDF can each use their own. The height is added
// only when it is not zero.
std::string placeWords(const PhenomenaRequest& r, const std::string& degree) {
    std::string text = format("%.2f", std::fabs(r.latitude)) + degree + (r.latitude < 0.0 ? " S, " : " N, ") +
                       format("%.2f", std::fabs(r.longitude)) + degree + (r.longitude < 0.0 ? " W" : " E");
    if (r.height != 0.0) text += format(", %.0f m", r.height);
    return text;
}

// The rows of a kind within half a day of an eclipse's greatest phase.
std::vector<const Phenomenon*> near(const PhenomenaResult& result, double tt, PhenomenonKind first, PhenomenonKind last) {
    // The kind range relies on the enum's declaration order, and the window is strictly under half
    // a day of TT on either side. The pointers point into result.list, so they stay valid only
    // while result is alive and unchanged.
    std::vector<const Phenomenon*> out;
    for (const Phenomenon& p : result.list)
        if (p.kind >= first && p.kind <= last && std::fabs(p.tt - tt) < 0.5) out.push_back(&p);
    return out;
}

// An eclipse's page begun: its title, and greatest eclipse in both time scales with the
// difference between them.
EclipsePage pageOpening(const Phenomenon& e, const char* body, const DeltaTWords& words) {
    EclipsePage page;
    page.title = eclipseTitle(e, body);
    // substr(11) keeps only what follows the date in the ISO text, so both times show as clocks.
    page.lines.push_back("Greatest eclipse " + julianToIso(e.tt, 1).substr(11) + " TT, " + julianToIso(e.ut, 1).substr(11) +
                         " UT");
    page.lines.push_back(deltaTText(e, words));
    return page;
}

EclipsePage solarPage(const PhenomenaResult& result, const Phenomenon& e, const PhenomenaRequest& request,
                      const std::optional<TimeZone>& zone, const DeltaTWords& words, const std::string& degree) {
    EclipsePage page = pageOpening(e, "SUN", words);
    // Central is tested first; among non-central eclipses, Partial gets its own wording and every
    // other type gets the last phrase.
    page.lines.push_back("Gamma " + format("%+.4f", e.gamma) + ", magnitude " + format("%.4f", e.magnitude) + "; " +
                         (e.central ? "central: the shadow's axis meets the Earth"
                                    : e.eclipse == EclipseType::Partial ? "the umbra misses the Earth"
                                                                        : "non-central: the axis misses the Earth"));
    page.lines.push_back("Greatest at " + latitudeCell(e.latitude) + " " + longitudeCell(e.longitude) +
                         ": the Sun at altitude " + format("%.0f", e.altitude) + degree + ", azimuth " +
                         format("%.0f", e.azimuth) + degree);
    // The book's circumstances: the eclipse begins and ends (the penumbra on the Earth),
    // and the central eclipse.
    const double deltaT = e.tt - e.ut;
    // The contact times are held in TT, so greatest eclipse's TT minus UT turns them into UT. One
    // ΔT is used for the whole eclipse, and a missing time (NaN) shows as "-".
    const auto utClock = [&](double tt) { return std::isnan(tt) ? std::string("-") : julianToClock(tt - deltaT); };
    page.lines.push_back("Eclipse begins " + utClock(e.partialBegins) + " UT, ends " + utClock(e.partialEnds) + " UT");
    if (e.central)
        page.lines.push_back("Central eclipse begins " + utClock(e.centralBegins) + " UT, ends " + utClock(e.centralEnds) +
                             " UT");
    // The width and the duration of the central phase appear only for a central eclipse whose
    // width is known.
    if (e.central && !std::isnan(e.pathWidthKm))
        page.lines.push_back("Path " + format("%.0f", e.pathWidthKm) + " km wide there; " +
                             (e.eclipse == EclipseType::Annular ? "annular" : "central") + " phase " +
                             durationCell(e.durationS));
    EclipseTable path;
    path.title = "Path of the " + std::string(e.eclipse == EclipseType::Annular ? "antumbra" : "umbra") +
                 " every five minutes of UT: its limits and the central line";
    path.headings = {"UT", "N lat", "N long", "C lat", "C long", "S lat", "S long", "Sun", "Width", "Dur."};
    // There is one width per heading; printEclipsePages and typesetEclipsePages index widths by
    // column.
    path.widths = {8, 7, 8, 7, 8, 7, 8, 4, 5, 6};
    for (const PathPoint& row : result.paths) {
        // A path row belongs to this eclipse only when its eclipseTt equals greatest eclipse's TT
        // exactly, so both must come from the same computed value.
        if (row.eclipseTt != e.tt) continue;
        path.rows.push_back({julianToClock(row.ut), latitudeCell(row.northLatitude), longitudeCell(row.northLongitude),
                             latitudeCell(row.centralLatitude), longitudeCell(row.centralLongitude),
                             latitudeCell(row.southLatitude), longitudeCell(row.southLongitude),
                             format("%.0f", row.sunAltitude), std::isnan(row.widthKm) ? "-" : format("%.0f", row.widthKm),
                             durationCell(row.durationS)});
    }
    // A path table with no rows is left out entirely rather than printed as a bare title.
    if (!path.rows.empty()) page.tables.push_back(std::move(path));
    if (request.hasPlace) {
        const std::vector<const Phenomenon*> local = near(result, e.tt, PhenomenonKind::EclipseC1, PhenomenonKind::EclipseC4);
        EclipseTable contacts;
        contacts.title = "At " + placeWords(request, degree);
        if (local.empty()) {
            // With no contacts the table keeps only its title and no headings, which both printers
            // treat as a title-only table.
            contacts.title += ": no eclipse there";
        } else {
            contacts.headings = {"Contact", "UT"};
            contacts.widths = {23, 8};
            // The Zone column is optional, so headings, widths and row cells must each be pushed
            // in the same column order.
            if (zone) {
                contacts.headings.push_back("Zone");
                contacts.widths.push_back(14);
            }
            for (const char* h : {"Sun alt", "Az", "P", ""}) contacts.headings.push_back(h);
            for (const int w : {7, 4, 4, 7}) contacts.widths.push_back(w);
            for (const Phenomenon* p : local) {
                std::string name;
                switch (p->kind) {
                    case PhenomenonKind::EclipseC1: name = "C1 partial phase begins"; break;
                    case PhenomenonKind::EclipseC2: name = std::string("C2 ") + (p->eclipse == EclipseType::Annular ? "annular" : "total") + " begins"; break;
                    case PhenomenonKind::EclipseMax: name = "Maximum"; break;
                    case PhenomenonKind::EclipseC3: name = std::string("C3 ") + (p->eclipse == EclipseType::Annular ? "annular" : "total") + " ends"; break;
                    // The default names C4, and also any other kind that falls within the C1 to C4
                    // range.
                    default: name = "C4 partial phase ends"; break;
                }
                std::vector<std::string> row{name, julianToClock(p->ut)};
                if (zone) row.push_back(zoneClock(*zone, p->ut));
                row.push_back(format("%.1f", p->altitude));
                row.push_back(format("%.0f", p->azimuth));
                row.push_back(format("%.0f", p->angle));
                row.push_back(p->aboveHorizon ? "" : "(below)");
                contacts.rows.push_back(std::move(row));
                // The Maximum row also adds the notes on what is seen at the place.
                if (p->kind == PhenomenonKind::EclipseMax) {
                    std::string seen = "Seen there: " + std::string(eclipseTypeWord(p->eclipse)) + ", magnitude " +
                                       format("%.4f", p->magnitude) + ", obscuration " + format("%.4f", p->obscuration);
                    if (!std::isnan(p->durationS)) seen += ", lasting " + durationText(p->durationS);
                    page.notes.push_back(seen);
                    if (std::string distance = pathDistanceText(*p); !distance.empty()) {
                        distance[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(distance[0])));
                        // A note fits the 80 columns of the screen: a long one goes on below.
                        distance += ".";
                        // When the sentence with its full stop is over 78 characters, it is cut at
                        // the last ", " that starts at or before index 76. The comma stays on the
                        // first line, and the rest follows indented by two spaces. For a
                        // 90-character note with ", " at 60, the first line is characters 0 to 60
                        // and the second starts at 62. With no ", " the note stays whole.
                        const std::size_t cut = distance.size() > 78 ? distance.rfind(", ", 76) : std::string::npos;
                        if (cut == std::string::npos) {
                            page.notes.push_back(distance);
                        } else {
                            page.notes.push_back(distance.substr(0, cut + 1));
                            page.notes.push_back("  " + distance.substr(cut + 2));
                        }
                    }
                }
            }
            page.notes.push_back("P: the contact's position angle on the Sun's limb, from north through east.");
            page.notes.push_back("(below): the Sun below the horizon (its upper limb, with refraction).");
            page.notes.push_back("C2 and C3 are for the Moon's mean limb: its mountains and valleys move them");
            page.notes.push_back("by a second or two.");
        }
        page.tables.push_back(std::move(contacts));
    }
    // The shadow constants are read from shadow_geometry, so the note always shows the values the
    // computation used.
    page.notes.push_back("The Moon's radius: " + format("%.6f", astro::shadow::kMoonPenumbralK) + " Earth radii for the penumbra, " +
                         format("%.6f", astro::shadow::kMoonUmbralK) + " for the");
    page.notes.push_back("umbra (the canon's values).");
    return page;
}

EclipsePage lunarPage(const PhenomenaResult& result, const Phenomenon& e, const PhenomenaRequest& request,
                      const std::optional<TimeZone>& zone, const DeltaTWords& words, const std::string& degree) {
    EclipsePage page = pageOpening(e, "MOON", words);
    page.lines.push_back("Gamma " + format("%+.4f", e.gamma) + ", penumbral magnitude " + format("%.4f", e.penumbralMagnitude) +
                         ", umbral magnitude " + format("%.4f", e.umbralMagnitude));
    // This range takes in the U contacts as well, because they lie between P1 and P4 in the enum.
    const std::vector<const Phenomenon*> contacts = near(result, e.tt, PhenomenonKind::EclipseP1, PhenomenonKind::EclipseP4);
    // Returns the TT of the first contact of that kind, or NaN when there is none; the NaN then
    // carries into any difference taken with it.
    const auto at = [&](PhenomenonKind kind) {
        for (const Phenomenon* p : contacts)
            if (p->kind == kind) return p->tt;
        return static_cast<double>(NAN);
    };
    // Each semi-duration is half the span in days. A penumbral span of 0.2 days gives 0.1, which
    // hoursMinutes turns into "2h24m".
    std::string semi = "Semi-durations: penumbral " + hoursMinutes((at(PhenomenonKind::EclipseP4) - at(PhenomenonKind::EclipseP1)) / 2.0);
    // The partial and total semi-durations appear only when U1 and U2 exist, so a penumbral
    // eclipse shows one figure.
    if (!std::isnan(at(PhenomenonKind::EclipseU1)))
        semi += ", partial " + hoursMinutes((at(PhenomenonKind::EclipseU4) - at(PhenomenonKind::EclipseU1)) / 2.0);
    if (!std::isnan(at(PhenomenonKind::EclipseU2)))
        semi += ", total " + hoursMinutes((at(PhenomenonKind::EclipseU3) - at(PhenomenonKind::EclipseU2)) / 2.0);
    page.lines.push_back(semi);
    EclipseTable table;
    table.title = request.hasPlace ? "The contacts, and the Moon at " + placeWords(request, degree) : "The contacts";
    table.headings = {"Contact", "UT", "TT"};
    table.widths = {22, 8, 8};
    if (zone) {
        table.headings.push_back("Zone");
        table.widths.push_back(14);
    }
    if (request.hasPlace) {
        table.headings.push_back("Moon alt");
        table.headings.push_back("");
        table.widths.push_back(8);
        table.widths.push_back(7);
    }
    // Greatest eclipse is added to its contacts and the rows are sorted by TT, so it falls in time
    // order among them, for example between U2 and U3.
    std::vector<const Phenomenon*> rows = contacts;
    rows.push_back(&e);
    std::sort(rows.begin(), rows.end(), [](const Phenomenon* a, const Phenomenon* b) { return a->tt < b->tt; });
    for (const Phenomenon* p : rows) {
        static const char* const kNames[] = {"Greatest eclipse", "P1 enters the penumbra", "U1 enters the umbra",
                                             "U2 totality begins", "U3 totality ends", "U4 leaves the umbra",
                                             "P4 leaves the penumbra"};
        // The name is chosen by the kind's distance from LunarEclipse, so kNames must follow the
        // enum's order: LunarEclipse, P1, U1, U2, U3, U4, P4.
        const int index = static_cast<int>(p->kind) - static_cast<int>(PhenomenonKind::LunarEclipse);
        std::vector<std::string> row{kNames[index], julianToClock(p->ut), julianToClock(p->tt)};
        if (zone) row.push_back(zoneClock(*zone, p->ut));
        if (request.hasPlace) {
            row.push_back(format("%.1f", p->altitude));
            row.push_back(p->aboveHorizon ? "" : "(below)");
        }
        table.rows.push_back(std::move(row));
    }
    page.tables.push_back(std::move(table));
    page.notes.push_back("The Earth's shadow is enlarged by 1/50 for its atmosphere (Chauvenet), as the");
    page.notes.push_back("Astronomical Almanac and the Five Millennium Canon take it.");
    if (request.hasPlace) {
        page.notes.push_back("Moon alt: its centre as seen there (topocentric, with refraction).");
        page.notes.push_back("(below): its upper limb below the horizon.");
    }
    return page;
}

std::string padded(const std::string& text, int width, bool right) {
    const int n = static_cast<int>(text.size());
    // Text at least as wide as the column comes back unchanged, so a long cell pushes the
    // following columns to the right.
    if (n >= width) return text;
    return right ? std::string(static_cast<std::size_t>(width - n), ' ') + text
                 : text + std::string(static_cast<std::size_t>(width - n), ' ');
}

// A cell is set to the right when it holds a figure (the first column, a name, to the
// left).
bool rightAligned(std::size_t column) { return column > 0; }

}  // namespace

std::string eclipseTitle(const Phenomenon& e, const char* body) {
    // For example, "TOTAL ECLIPSE OF THE SUN   2024 APRIL 8", with three spaces before the date.
    return upper(eclipseTypeWord(e.eclipse)) + " ECLIPSE OF THE " + body + "   " + dateTitle(e.ut);
}

std::vector<EclipsePage> eclipsePages(const PhenomenaResult& result, const PhenomenaRequest& request,
                                      const std::optional<TimeZone>& zone, const DeltaTWords& deltaT,
                                      const std::string& degree) {
    std::vector<EclipsePage> pages;
    // Pages follow the order of result.list, and every other kind of row is skipped.
    for (const Phenomenon& p : result.list) {
        if (p.kind == PhenomenonKind::SolarEclipse) pages.push_back(solarPage(result, p, request, zone, deltaT, degree));
        if (p.kind == PhenomenonKind::LunarEclipse) pages.push_back(lunarPage(result, p, request, zone, deltaT, degree));
    }
    return pages;
}

void printEclipsePages(const std::vector<EclipsePage>& pages, ReportLines& out) {
    for (const EclipsePage& page : pages) {
        // Each page opens with a blank line and a 78-character rule of '='.
        out.reportEmpty();
        out.report(Line().x(1).a(std::string(78, '=')));
        out.report(Line().x(1).a(page.title));
        out.reportEmpty();
        for (const std::string& line : page.lines) out.report(Line().x(1).a(line));
        for (const EclipseTable& table : page.tables) {
            out.reportEmpty();
            out.report(Line().x(1).a(table.title));
            // A title-only table, such as a contacts table for a place with no eclipse, gets no
            // heading line or rows.
            if (table.headings.empty()) continue;
            std::string heading;
            // Columns are set one space apart, and widths is indexed by the same column number.
            for (std::size_t c = 0; c < table.headings.size(); ++c)
                heading += (c ? " " : "") + padded(table.headings[c], table.widths[c], rightAligned(c));
            while (!heading.empty() && heading.back() == ' ') heading.pop_back();
            out.report(Line().x(1).a(heading));
            for (const auto& row : table.rows) {
                std::string text;
                for (std::size_t c = 0; c < row.size(); ++c)
                    text += (c ? " " : "") + padded(row[c], table.widths[c], rightAligned(c));
                while (!text.empty() && text.back() == ' ') text.pop_back();
                out.report(Line().x(1).a(text));
            }
        }
        if (!page.notes.empty()) out.reportEmpty();
        for (const std::string& note : page.notes) out.report(Line().x(1).a(note));
    }
}

std::vector<std::vector<draw::Command>> typesetEclipsePages(const std::vector<EclipsePage>& pages, double width,
                                                            double height) {
    using Face = TypesetPage::Face;
    using Align = TypesetPage::Align;
    constexpr double kMargin = 42.0, kSize = 8.0;
    std::vector<std::vector<draw::Command>> out;
    for (const EclipsePage& page : pages) {
        TypesetPage sheet;
        // y is the baseline in points, counted downward from the top of the page.
        double y = kMargin + 16.0;
        sheet.text(width / 2.0, y, page.title, Face::SerifBold, 15.0, Align::Centre);
        y += 8.0;
        sheet.rule(kMargin, y, width - kMargin, y, 0.8);
        y += 6.0;
        for (const std::string& line : page.lines) {
            y += 12.0;
            sheet.text(kMargin, y, line, Face::Serif, 9.5);
        }
        // The height the tables after a table and the notes take at the full pitch: a
        // long path table gets what the page has left.
        constexpr double kFullPitch = 11.0;
        // Estimates the height of everything after a table at the full pitch: 8 points plus 11 for
        // each note, and for each later table 22 for its title plus, when it has headings, 20 and
        // 11 for each row.
        const auto heightFrom = [&](std::size_t first) {
            double h = 8.0 + 11.0 * static_cast<double>(page.notes.size());
            for (std::size_t t = first; t < page.tables.size(); ++t)
                h += 22.0 + (page.tables[t].headings.empty() ? 0.0 : 20.0 + kFullPitch * static_cast<double>(page.tables[t].rows.size()));
            return h;
        };
        for (std::size_t index = 0; index < page.tables.size(); ++index) {
            const EclipseTable& table = page.tables[index];
            y += 22.0;
            sheet.text(kMargin, y, table.title, Face::SerifItalic, 10.0);
            if (table.headings.empty()) continue;
            const double left = kMargin, span = width - 2.0 * kMargin;
            std::vector<double> widths;
            for (const int w : table.widths) widths.push_back(w + 1.0);
            // Each column is widened by one for the gap between columns; rights[c] is then used as
            // the right edge where column c's figures end.
            const std::vector<double> rights = spreadColumns(widths, left, span);
            y += 14.0;
            for (std::size_t c = 0; c < table.headings.size(); ++c) {
                if (rightAligned(c)) sheet.text(rights[c], y, table.headings[c], Face::SansBold, kSize, Align::Right);
                else sheet.text(left, y, table.headings[c], Face::SansBold, kSize);
            }
            y += 3.0;
            sheet.rule(left, y, left + span, y, 0.4);
            // The room left for rows is what remains above the bottom margin, less a 6-point gap
            // and the later content at full pitch.
            const double room = height - kMargin - y - 6.0 - heightFrom(index + 1);
            // The pitch is the room shared among the rows, clamped to between 5 and 11 points; an
            // empty table divides by one. Room of 300 points for 40 rows gives 7.5, and 100 rows
            // give 5.
            const double pitch = std::clamp(room / static_cast<double>(std::max<std::size_t>(1, table.rows.size())), 5.0, kFullPitch);
            // The font follows the pitch: at a 7.5-point pitch it is 6.15 points, and at the full
            // pitch it stays at 8.
            const double size = std::min(kSize, pitch * 0.82);
            for (const auto& row : table.rows) {
                y += pitch;
                for (std::size_t c = 0; c < row.size(); ++c) {
                    if (rightAligned(c)) sheet.text(rights[c], y, row[c], Face::Sans, size, Align::Right);
                    else sheet.text(left, y, row[c], Face::Sans, size);
                }
            }
            y += 3.0;
            sheet.rule(left, y, left + span, y, 0.4);
        }
        y += 8.0;
        for (const std::string& note : page.notes) {
            y += 11.0;
            sheet.text(kMargin, y, note, Face::SerifItalic, 8.5);
        }
        // Each EclipsePage becomes exactly one list of drawing commands, in page order.
        out.push_back(std::move(sheet.commands));
    }
    return out;
}

}  // namespace sx
