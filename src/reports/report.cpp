/*
 * Implements the command-line side of reports: the option store, a BatchRun's handling of
 * messages, object lookup and refusals, and the lookup of a report by name or menu key in
 * reportList. A BatchRun sends the astrometry's recorded messages and lookup failures to the run's
 * screen. messages sets the status, while object and refuse leave the status to their caller.
 * Usage problems are thrown as UsageError rather than returned.
 */
#include "reports/report.h"

#include "shell/nearest_words.h"

#include <algorithm>

#include "astrometry/calendar.h"
#include "catalog/object_lookup.h"
#include "shell/formatting.h"
#include "terminal/cp437.h"

namespace sx {

// Converts through civilDateOfJulian and casts each field to int.
CalendarDay CalendarDay::of(double jd) {
    const astro::CivilDate date = astro::civilDateOfJulian(jd);
    return CalendarDay{static_cast<int>(date.year), static_cast<int>(date.month), static_cast<int>(date.day)};
}

// Options keep the order in which they were first set. Setting a name again replaces its value in
// place, so no name is stored twice. The search is linear over the stored pairs.
void ReportArguments::set(std::string name, std::string value) {
    for (auto& [n, v] : values_) {
        if (n == name) {
            v = std::move(value);
            return;
        }
    }
    values_.emplace_back(std::move(name), std::move(value));
}

// Returns a copy of the matching value, or nullopt when the name was never set. An empty value, as
// a switch has, still counts as given.
std::optional<std::string> ReportArguments::value(std::string_view name) const {
    for (const auto& [n, v] : values_)
        if (n == name) return v;
    return std::nullopt;
}

namespace {

// Gives the year, month name and day separated by blanks, for the span note.
std::string dayText(double jd) {
    const CalendarDate date = julianToCalendar(jd);
    return std::to_string(date.year) + " " + date.monthName + " " + std::to_string(date.day);
}

// What a refusal of a date outside the span adds on the command line: the span that was
// in use and how to reach another.
std::string spanNote(const astro::AstrometryCaches& caches) {
    // With the library of editions in use, the span runs from the first day of the first edition
    // year to the last day of the last. Otherwise it is the single edition's own span, and the
    // note says how to change it.
    if (caches.library != nullptr)
        return " The editions cover " + dayText(astro::spanOfYear(astro::kFirstEditionYear).firstDate) + " to " +
               dayText(astro::spanOfYear(astro::kLastEditionYear).lastDate) + ".";
    const astro::Edition& e = *caches.edition;
    return " The " + std::to_string(e.year) + " edition (--year " + std::to_string(e.year) + ") covers " +
           dayText(e.span.firstDate) + " to " + dayText(e.span.lastDate) + "; choose another with --year, or leave" +
           " --year out to join the editions of 1961 to 2058.";
}

}  // namespace

// Each distinct text is shown once, in first-seen order. The span note follows at most once, when
// any text contains "allowed date.". The status becomes 1 whenever anything was recorded,
// duplicates included.
void BatchRun::messages(const astro::RecordedMessages& recorded) {
    bool outsideSpan = false;
    std::vector<std::string> said;
    for (const std::string& m : recorded.texts) {
        // Many places of one request refused for one reason: the reason once.
        if (std::find(said.begin(), said.end(), m) != said.end()) continue;
        said.push_back(m);
        almanac.messages.message(m);
        outsideSpan = outsideSpan || m.find("allowed date.") != std::string::npos;
    }
    if (outsideSpan) almanac.messages.message(spanNote(almanac.caches));
    if (!recorded.texts.empty()) status = 1;
}

std::optional<ObjectRef> BatchRun::object(const std::string& typed, std::string_view where) {
    std::string name = typed;
    // A console that types UTF-8 must give a name that maps exactly into code page 437. The error
    // tells invalid UTF-8 apart from text outside the code page.
    if (almanac.screen.console().typesUtf8()) {
        const std::optional<std::string> converted = cp437Exact(typed);
        if (!converted)
            throw UsageError{isValidUtf8(typed) ? "--object: only characters of code page 437 can be used"
                                                : "--object: the name is not valid UTF-8"};
        name = *converted;
    }
    ObjectLookup found = lookUpObject(name, almanac.starWindow, almanac.catalogueFile, almanac.screen);
    // With hipparcosStars set, a found object is switched to its Hipparcos place before it is
    // returned.
    if (found.object && hipparcosStars) useHipparcosPlace(*found.object);
    if (!found.object) {
        std::string message = found.refusal;
        // A refusal from the lookup is shown as it stands. Only a plain miss gets the "Name not
        // found" text, with controls stripped from the typed name, plus the nearest known names
        // when there are any.
        if (message.empty()) {
            message = "Name not found: " + withoutControls(typed);
            const std::vector<std::string> near = nearestWords(name, knownObjectNames(almanac.starWindow));
            if (!near.empty()) message += " (did you mean " + alternativesOf(near) + "?)";
        }
        almanac.screen.show(std::string(where) + message);
    }
    return found.object;
}

// Returns only when both --lat and --lon were given. Otherwise the usage error names the missing
// option, or both, followed by orElse.
void BatchRun::requirePlace(std::string_view orElse) const {
    if (latitudeGiven && longitudeGiven) return;
    throw UsageError{std::string("the DR is missing: give ") +
                     (latitudeGiven ? "--lon" : longitudeGiven ? "--lat" : "--lat and --lon") + std::string(orElse)};
}

int BatchRun::refuse(std::string_view message) {
    constexpr std::string_view kAgain = "  Try again.";
    // Strips the trailing "  Try again." (two spaces) that the interactive refusals end with;
    // other messages pass unchanged.
    if (message.ends_with(kAgain)) message.remove_suffix(kAgain.size());
    almanac.screen.show(message);
    return 1;
}

const ReportDescription* findReport(std::string_view name) {
    // Returns the first description whose name matches exactly, or null when none does.
    for (const ReportDescription* report : reportList())
        if (report->name == name) return report;
    return nullptr;
}

const ReportDescription* reportOfMenuKey(std::uint16_t scanCode) {
    // A menuKey of 0 marks a report without a key, so a scan code of 0 never matches one.
    for (const ReportDescription* report : reportList())
        if (report->menuKey != 0 && report->menuKey == scanCode) return report;
    return nullptr;
}

}  // namespace sx
