#include "desk/desk.h"

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/catalogue_file.h"
#include "catalog/object_lookup.h"
#include "catalog/object_ref.h"
#include "cli/command_line.h"
#include "desk/kept_sights.h"
#include "desk/observer_values.h"
#include "desk/screen_layout.h"
#include "reports/report.h"
#include "reports/sight/sight_values.h"
#include "shell/file_output.h"
#include "shell/menus.h"
#include "shell/iso_date.h"
#include "shell/nearest_words.h"
#include "shell/number_input.h"
#include "shell/screen.h"
#include "shell/small_file.h"
#include "shell/whole_file.h"
#include "terminal/cp437.h"
#include "terminal/memory_console.h"

namespace sx {

namespace {

// Rows written after the user last typed before the desk waits at the pause prompt: with
// the prompt's two rows and the row of the answer typed, one screen of 25.
constexpr int kRowsBeforePause = 22;
// The largest settings or sights file read: the desk's own files are a few hundred bytes.
constexpr std::size_t kMostFileBytes = 1 << 20;
constexpr std::size_t kScreenColumns = 80;

struct FieldText {
    std::string_view label;   // on the values screen and in messages
    std::string_view prompt;  // the question
};

constexpr std::array<FieldText, kObserverFields> kFieldTexts = {{
    {"Ship's date and time", " Ship's date and time, the zone's clock [2027-06-01 19:30, or now]: "},
    {"Zone", " Zone [ZD+5, or zone time minus UT as -5, or America/Chicago]: "},
    {"Latitude (DR)", " Latitude of the DR [41 52.8 N]: "},
    {"Longitude (DR)", " Longitude of the DR [87 37.8 W]: "},
    {"Height of eye", " Height of eye [metres as 2.5, or feet as 8ft]: "},
    {"Index error", " Index error [minutes: 1.5 on, 1.5 off, or 0]: "},
    {"Air temperature", " Air temperature [Celsius]: "},
    {"Pressure", " Pressure [hPa]: "},
}};

const FieldText& textOf(ObserverField field) { return kFieldTexts[static_cast<std::size_t>(field)]; }

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

// A clock time alone, as a navigator reads the watch: "19:42", "19:42:10".
bool isClockOnly(const std::string& text) {
    if (text.size() != 5 && text.size() != 8) return false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const bool colon = k == 2 || k == 5;
        if (colon != (text[k] == ':')) return false;
        if (!colon && (text[k] < '0' || text[k] > '9')) return false;
    }
    return true;
}

// Whether a sight of the Sun at the UT instant `ut` may be a meridian altitude at the
// longitude of the DR: within an hour of 12h local mean time, the Sun's meridian passage
// lying within 17 minutes of it (the equation of time) and the ship's run besides.
bool nearNoon(double ut, double longitudeEast) {
    const double localMean = ut + longitudeEast / 360.0;
    const double hours = (localMean + 0.5 - std::floor(localMean + 0.5)) * 24.0;
    return std::fabs(hours - 12.0) <= 1.0;
}

// One of the desk's files read whole; one larger than the desk ever writes is not one of
// its files.
SmallFile readDeskFile(const std::string& path) {
    SmallFile file = readSmallFile(path, kMostFileBytes);
    if (file.outcome == SmallFile::Outcome::Read && file.longer) {
        file.outcome = SmallFile::Outcome::Failed;
        file.problem = path + " is larger than 1 MB: not a file of the desk";
        file.text.clear();
    }
    return file;
}

// A report run at the desk that asked for input (none does: they run as on the command
// line, where nothing is asked).
struct ReportAsked {};

class Desk;

// What a report run at the desk writes: its lines and its notices, in the order they
// come, kept for the desk to lay out on its screen once the report has run.
class RunRelay final : public Console, public ReportLines {
public:
    struct Row {
        bool report = false;  // a report line (into the output file too), or a notice
        Line line;            // a report line as the output file takes it
        std::string shown;    // what the screen shows of it
    };

    KeyPress readKey() override { throw ReportAsked{}; }
    std::string readAnswer(std::size_t, bool*) override { throw ReportAsked{}; }
    // The desk hands the reports its answers in UTF-8, as a terminal's command line would.
    bool typesUtf8() const override { return true; }
    void write(std::string_view text) override;
    void flush() override {}
    void hideCursor() override {}
    void showCursor() override {}
    int runCommand(const std::string&) override { return -1; }

    void report(const Line& line) override {
        endPending();
        const std::string& text = line.text();
        rows_.push_back(Row{true, line, withoutControls(text.size() > 1 ? text.substr(1) : std::string())});
    }
    // The rows, the last notice ended.
    std::vector<Row>& rows() {
        endPending();
        return rows_;
    }

private:
    void endPending();

    std::vector<Row> rows_;
    std::string pending_;  // the notice row being written
    // A notice row ended here before its line end came: that line end is not a row.
    bool swallowLineEnd_ = false;
};

class Desk {
public:
    // The output file is written as the command line writes its text: UTF-8 at a
    // terminal whose locale is UTF-8, so that the file and the command line agree.
    Desk(Console& console, DeskFiles files) : screen_(console), files_(std::move(files)) {
        screen_.outputFile().setUtf8(console.typesUtf8());
    }
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;

    int run();

    // A row of the desk's output, counted for the pause.
    void showRow(const Line& line) {
        beforeRow();
        screen_.show(line);
    }
    // A message (a text beginning with a blank starts in the first column), wrapped to
    // the screen.
    void say(std::string_view text) {
        const std::string shown(text.substr(!text.empty() && text[0] == ' ' ? 1 : 0));
        for (const std::string& row : rowsForScreen({shown}, kScreenColumns)) showRow(Line().x(1).a(row));
    }

private:
    void beforeRow() {
        if (rowsShown_ >= kRowsBeforePause) {
            pausePrompt(screen_);
            rowsShown_ = 0;
        }
        ++rowsShown_;
    }
    // The user has read the screen: the count starts again.
    void answered() { rowsShown_ = 0; }

    std::string ask(std::string_view prompt);
    char askOneCharacter(std::string_view prompt);
    KeyPress readFunctionKey(int last);

    // The observer's values.
    void loadValues();
    void saveValues();
    bool askField(ObserverField field);
    bool ensure(std::initializer_list<ObserverField> fields);
    std::vector<std::string> withPlace(std::vector<std::string> arguments) const;
    std::vector<std::string> sightArguments() const;

    // The sights kept for the fix.
    void loadSights();
    bool saveSights();

    // Answers checked as the reports check them.
    // The name as typed, and what it names.
    struct Body {
        std::string name;
        ObjectRef object;
    };
    std::optional<Body> askBody(std::string_view prompt);
    std::optional<std::string> askClock(std::string_view prompt);
    std::optional<std::string> askChecked(std::string_view prompt, const std::function<void(const std::string&)>& check,
                                          bool optional);

    int runReport(std::string_view name, const std::vector<std::string>& arguments);
    void showRows(std::vector<RunRelay::Row>& rows);
    void title(std::string_view text);
    void endActivity() {
        pausePrompt(screen_);
        answered();
    }

    void drawMenu();
    void valuesScreen();
    void todaysPages();
    void sight();
    void fixScreen();
    void fix(bool running);
    void reportOfTheDay(std::string_view heading, std::string_view report);
    void compass();
    void phenomena();

    Screen screen_;
    DeskFiles files_;
    ObserverValues values_;
    std::vector<KeptSight> sights_;
    // The sights file holds what the desk could not read: it is left as it is, and the
    // sights of this run are not written over it.
    bool sightsFileForeign_ = false;
    bool sightsSaved_ = true;  // the file holds the sights kept
    // The names of bodies and stars, for the questions: the almanac's catalogue.
    StarWindow window_;
    CatalogueFile catalogue_;
    int rowsShown_ = 0;
};

void RunRelay::write(std::string_view text) {
    for (const char c : text) {
        if (c != '\n') {
            pending_ += c;
            swallowLineEnd_ = false;
            continue;
        }
        if (!swallowLineEnd_) rows_.push_back(Row{false, Line(), pending_});
        swallowLineEnd_ = false;
        pending_.clear();
    }
}

void RunRelay::endPending() {
    if (pending_.empty()) return;
    rows_.push_back(Row{false, Line(), pending_});
    pending_.clear();
    swallowLineEnd_ = true;
}

// ---- Asking ---------------------------------------------------------------------------

std::string Desk::ask(std::string_view prompt) {
    beforeRow();
    screen_.showCursor();
    screen_.prompt(prompt);
    std::string answer = screen_.readAnswer();
    screen_.hideCursor();
    answered();
    while (!answer.empty() && (answer.back() == ' ' || answer.back() == '\t')) answer.pop_back();
    std::size_t first = 0;
    while (first < answer.size() && (answer[first] == ' ' || answer[first] == '\t')) ++first;
    return utf8FromCp437(answer.substr(first));
}

char Desk::askOneCharacter(std::string_view prompt) {
    const std::string answer = ask(prompt);
    return answer.empty() ? ' ' : upperCaseLetter(answer[0]);
}

KeyPress Desk::readFunctionKey(int last) {
    KeyPress key;
    do {
        key = screen_.readKey();
    } while (key.scanCode < scan::kF1 || key.scanCode > scan::kF1 + last - 1);
    answered();
    return key;
}

// ---- The observer's values ------------------------------------------------------------

void Desk::loadValues() {
    const SmallFile file = readDeskFile(files_.settings);
    if (file.outcome == SmallFile::Outcome::Missing) return;
    std::vector<std::string> problems;
    if (file.outcome == SmallFile::Outcome::Failed) {
        problems.push_back(file.problem);
    } else {
        ObserverSettings settings = parseObserverSettings(file.text, files_.settings);
        values_ = settings.values;
        problems = std::move(settings.problems);
    }
    if (problems.empty()) return;
    screen_.showEmpty();
    for (const std::string& p : problems) say(" " + cp437(p) + ".");
    say(" Those values are not set; the desk asks for them when they are needed.");
    say(" " + cp437(files_.settings) + " is written anew when a value is changed.");
    screen_.showEmpty();
    endActivity();
    answered();
}

void Desk::saveValues() {
    const FileResult written = writeWholeFile(files_.settings, settingsText(values_));
    if (written.ok) return;
    say(" Cannot write " + cp437(files_.settings) + ": " + written.reason + ".");
    say(" The values stay for this run only.");
}

bool Desk::askField(ObserverField field) {
    for (;;) {
        std::string answer = ask(textOf(field).prompt);
        if (answer.empty()) return values_.isSet(field);
        if (field == ObserverField::ShipTime && lowered(answer) == "now") {
            const std::optional<TimeZone> zone = values_.zone();
            if (!zone) {
                say(" The zone is not set: give it first (F2 of the values), or the date and time.");
                continue;
            }
            answer = zone->isoTime(julianDateNow()).substr(0, 16);  // the zone's clock to the minute
        }
        if (const std::string problem = fieldProblem(field, answer); !problem.empty()) {
            say(" " + cp437(problem) + ".  Try again.");
            continue;
        }
        values_[field] = answer;
        saveValues();
        return true;
    }
}

bool Desk::ensure(std::initializer_list<ObserverField> fields) {
    for (const ObserverField field : fields) {
        if (values_.isSet(field)) continue;
        say(" " + std::string(textOf(field).label) + " not set: give it (an empty answer returns to the menu).");
        if (!askField(field)) return false;
    }
    return true;
}

// The arguments with the DR and the zone behind them.
std::vector<std::string> Desk::withPlace(std::vector<std::string> arguments) const {
    arguments.insert(arguments.end(), {"--lat", values_[ObserverField::Latitude], "--lon", values_[ObserverField::Longitude],
                                       "--zone", values_[ObserverField::Zone]});
    return arguments;
}

// The observer's values a sight is reduced with; the standard atmosphere when the
// temperature or the pressure is not set.
std::vector<std::string> Desk::sightArguments() const {
    std::vector<std::string> a = {"--eye", values_[ObserverField::Eye], "--ie", values_[ObserverField::IndexError]};
    if (values_.isSet(ObserverField::Temperature)) a.insert(a.end(), {"--temp", values_[ObserverField::Temperature]});
    if (values_.isSet(ObserverField::Pressure)) a.insert(a.end(), {"--pressure", values_[ObserverField::Pressure]});
    return a;
}

// ---- The sights kept --------------------------------------------------------------------

void Desk::loadSights() {
    const SmallFile file = readDeskFile(files_.sights);
    if (file.outcome == SmallFile::Outcome::Missing) return;
    std::string problem = file.problem;
    if (file.outcome == SmallFile::Outcome::Read) sights_ = parseKeptSights(file.text, files_.sights, problem);
    if (problem.empty()) return;
    sightsFileForeign_ = true;
    sightsSaved_ = false;
    screen_.showEmpty();
    say(" " + cp437(problem) + ".");
    say(" It is left as it is: move it away to keep this run's sights for the fix.");
    screen_.showEmpty();
    endActivity();
    answered();
}

bool Desk::saveSights() {
    if (sightsFileForeign_) {
        // Perhaps it was moved away since.
        if (readDeskFile(files_.sights).outcome != SmallFile::Outcome::Missing) {
            say(" " + cp437(files_.sights) + " holds what the desk cannot read: it is not written over.");
            say(" Move it away; the sights are kept in " + cp437(files_.sights) + " from the next one on.");
            sightsSaved_ = false;
            return false;
        }
        sightsFileForeign_ = false;
    }
    const FileResult written = writeWholeFile(files_.sights, sightsFileText(sights_));
    sightsSaved_ = written.ok;
    if (!written.ok) say(" Cannot write " + cp437(files_.sights) + ": " + written.reason + ".");
    return written.ok;
}

// ---- Answers ----------------------------------------------------------------------------

std::optional<Desk::Body> Desk::askBody(std::string_view prompt) {
    for (;;) {
        const std::string answer = ask(prompt);
        if (answer.empty()) return std::nullopt;
        const std::optional<std::string> name = cp437Exact(answer);
        MemoryConsole quiet;
        Screen quietScreen(quiet);
        const ObjectLookup found = lookUpObject(*name, window_, catalogue_, quietScreen);
        if (found.object && found.object->isBody(astro::Body::Earth)) {
            say(" Impossible coordinate request: the Earth.  Try again.");
        } else if (found.object) {
            return Body{answer, *found.object};
        } else if (!found.refusal.empty()) {
            say(" " + found.refusal + "  Try again.");
        } else {
            std::string message = " Name not found: " + *name;
            const std::vector<std::string> near = nearestWords(*name, knownObjectNames(window_));
            if (!near.empty()) message += " (did you mean " + alternativesOf(near) + "?)";
            say(message + ".  Try again.");
        }
    }
}

// A time of the ship's clock: a date and time, or the time alone on the date of the
// ship's time. Returned as the report reads it, ISO 8601 of the zone's clock.
std::optional<std::string> Desk::askClock(std::string_view prompt) {
    for (;;) {
        const std::string answer = ask(prompt);
        if (answer.empty()) return std::nullopt;
        std::string text = answer;
        if (isClockOnly(answer)) {
            if (!values_.isSet(ObserverField::ShipTime)) {
                say(" The ship's date is not set: give the date with the time (2027-06-01 19:42:10).");
                continue;
            }
            text = shipDate(values_[ObserverField::ShipTime]) + "T" + answer;
        }
        if (text.size() > 10 && text[10] == ' ') text[10] = 'T';
        try {
            const TimeRead read = parseTime("--time", text, values_.zone());
            if (!read.note.empty()) say(" Time: " + cp437(read.note));
            return text;
        } catch (const UsageError& error) {
            say(" " + cp437(error.message) + ".  Try again.");
        }
    }
}

std::optional<std::string> Desk::askChecked(std::string_view prompt, const std::function<void(const std::string&)>& check,
                                            bool optional) {
    for (;;) {
        const std::string answer = ask(prompt);
        if (answer.empty()) {
            if (optional) return std::string{};
            return std::nullopt;
        }
        try {
            check(answer);
            return answer;
        } catch (const UsageError& error) {
            say(" " + cp437(error.message) + ".  Try again.");
        }
    }
}

// ---- Reports ---------------------------------------------------------------------------

int Desk::runReport(std::string_view name, const std::vector<std::string>& arguments) {
    const ReportDescription* report = findReport(name);
    if (report == nullptr) return 2;
    RunRelay relay;
    ReportRun result;
    try {
        result = runReportInto(*report, arguments, nullptr, files_.editions, relay, relay, false);
    } catch (const ReportAsked&) {
        result.status = 1;
    }
    showRows(relay.rows());
    if (result.status == 2) say(" " + cp437(result.usageError) + ".");
    return result.status;
}

// A report's rows: its lines whole into the output file, and on the screen each run of
// rows laid out for 80 columns (a wide table folded, a long sentence wrapped), counted
// for the pause.
void Desk::showRows(std::vector<RunRelay::Row>& rows) {
    std::size_t k = 0;
    while (k < rows.size()) {
        std::vector<std::string> run;
        const bool report = rows[k].report;
        for (; k < rows.size() && rows[k].report == report; ++k) {
            if (report) screen_.reportToFile(rows[k].line);
            run.push_back(std::move(rows[k].shown));
        }
        for (const std::string& row : rowsForScreen(run, kScreenColumns)) showRow(Line().x(1).a(row));
    }
}

void Desk::title(std::string_view text) {
    showRow(Line());
    showRow(Line());
    showRow(Line().t(40 - static_cast<int>(text.size()) / 2).a(text));
    showRow(Line());
}

// ---- The screens -----------------------------------------------------------------------

void Desk::drawMenu() {
    screen_.hideCursor();
    drawTitleBox(screen_, " Starcodexarium at the chart table");
    auto shown = [&](ObserverField f) {
        const std::string v = valueAsRead(f, values_[f]);
        return v.empty() ? std::string("not set") : v;
    };
    screen_.showEmpty(2);
    screen_.show(Line().t(6).a("Ship's time ").a(shown(ObserverField::ShipTime)).a("   Zone ").a(shown(ObserverField::Zone)));
    const bool dr = values_.isSet(ObserverField::Latitude) && values_.isSet(ObserverField::Longitude);
    screen_.show(Line().t(6).a("DR ").a(dr ? shown(ObserverField::Latitude) + " " + shown(ObserverField::Longitude) : "not set")
                     .a("   Eye ").a(shown(ObserverField::Eye)).a("   IE ").a(shown(ObserverField::IndexError)));
    const std::string file = screen_.outputFile().isOpen() ? screen_.shownOutputFileName() : std::string("none");
    screen_.show(Line().t(6).a("Sights kept for the fix: ").a(std::to_string(sights_.size())).a("   Output file: ").a(file));
    screen_.showEmpty(2);
    static constexpr std::array<std::string_view, 11> kMenu = {
        "╔════╤═════════════════════╦════╤═════════════════════╗",
        "║ F1 │ Observer's Values   ║ F2 │ File Output         ║",
        "╟────┼─────────────────────╫────┼─────────────────────╢",
        "║ F3 │ Today's Pages       ║ F4 │ Sight               ║",
        "╟────┼─────────────────────╫────┼─────────────────────╢",
        "║ F5 │ Fix and Plot        ║ F6 │ Twilight Planner    ║",
        "╟────┼─────────────────────╫────┼─────────────────────╢",
        "║ F7 │ Compass Check       ║ F8 │ Phenomena, Eclipses ║",
        "╟────┼─────────────────────╫────┼─────────────────────╢",
        "║ F9 │ Tonight             ║ F10│ Quit                ║",
        "╚════╧═════════════════════╩════╧═════════════════════╝",
    };
    for (const auto text : kMenu) screen_.show(Line().t(12).a(cp437(text)));
}

void Desk::valuesScreen() {
    for (;;) {
        screen_.hideCursor();
        screen_.showEmpty(6);
        screen_.show(Line().t(29).a("* * Observer's Values * *"));
        screen_.showEmpty();
        screen_.show(Line().t(22).a("Press F key to modify:"));
        const auto boxLine = [](std::string_view text) { return Line().t(4).a(cp437(text)); };
        screen_.show(boxLine("╔═════════════════════════╤════════════════════════════════════════════╗"));
        for (std::size_t k = 0; k < kObserverFields; ++k) {
            const auto field = static_cast<ObserverField>(k);
            std::string value = valueAsRead(field, values_[field]);
            if (value.empty()) {
                value = field == ObserverField::Temperature ? "not set: the standard 10 " + cp437("°") + "C"
                        : field == ObserverField::Pressure  ? std::string("not set: the standard 1010 hPa")
                                                            : std::string("not set");
            }
            value.resize(43, ' ');
            std::string label = "F" + std::to_string(k + 1) + " " + std::string(kFieldTexts[k].label);
            label.resize(24, ' ');
            screen_.show(Line().t(4).a(cp437("║ ")).a(label).a(cp437("│ ")).a(value).a(cp437("║")));
        }
        screen_.show(boxLine("╟─────────────────────────┼────────────────────────────────────────────╢"));
        std::string kept = "kept in " + files_.settings;
        kept.resize(43, ' ');
        screen_.show(Line().t(4).a(cp437("║ F9 Accept values        │ ")).a(cp437(kept)).a(cp437("║")));
        screen_.show(boxLine("╚═════════════════════════╧════════════════════════════════════════════╝"));
        screen_.showEmpty(4);
        const KeyPress key = readFunctionKey(9);
        const int k = key.scanCode - scan::kF1;
        if (k == 8) return;
        screen_.showEmpty(2);
        askField(static_cast<ObserverField>(k));
    }
}

void Desk::todaysPages() {
    title("* * * Today's Pages * * *");
    if (!ensure({ObserverField::ShipTime})) return;
    runReport("almanac", {"--start", shipDate(values_[ObserverField::ShipTime]), "--days", "3"});
    endActivity();
}

void Desk::sight() {
    title("* * * Sight * * *");
    if (!ensure({ObserverField::Zone, ObserverField::Latitude, ObserverField::Longitude, ObserverField::Eye,
                 ObserverField::IndexError}))
        return;
    say(" An empty answer returns to the menu.");
    const std::optional<Body> body = askBody(" Body observed [a star, planet, Sun or Moon]: ");
    if (!body) return;
    const std::optional<std::string> time = askClock(" Time of the sight, ship's time [19:42:10, or 2027-06-01 19:42:10]: ");
    if (!time) return;
    const std::optional<std::string> hs =
        askChecked(" Sextant altitude Hs [34 12.3]: ", [](const std::string& t) { parseAltitude("--hs", t); }, false);
    if (!hs) return;
    KeptSight kept{body->name, *time, *hs, "", values_[ObserverField::IndexError], values_[ObserverField::Eye],
                   values_[ObserverField::Temperature], values_[ObserverField::Pressure], values_[ObserverField::Zone]};
    std::vector<std::string> arguments = {"--object", body->name, "--time", *time, "--hs", *hs};
    const bool sun = body->object.isBody(astro::Body::Sun);
    if (sun || body->object.isBody(astro::Body::Moon)) {
        const std::optional<std::string> limb =
            askChecked(" Limb [LL lower, UL upper]: ", [](const std::string& t) { parseUpperLimb("--limb", t); }, false);
        if (!limb) return;
        kept.limb = *limb;
        arguments.insert(arguments.end(), {"--limb", *limb});
    }
    if (sun && nearNoon(parseTime("--time", *time, values_.zone()).ut,
                        readAngleAnswer(values_[ObserverField::Longitude], 'E', 'W').value)) {
        const char noon = askOneCharacter(" A meridian altitude (noon sight) [Y/N]: ");
        if (noon == 'Y') arguments.push_back("--noon");
    }
    const std::vector<std::string> observer = sightArguments();
    arguments.insert(arguments.end(), observer.begin(), observer.end());
    showRow(Line());
    const int status = runReport("sight", withPlace(arguments));
    showRow(Line());
    if (status == 0) {
        sights_.push_back(kept);
        if (saveSights()) {
            say(" Sight " + std::to_string(sights_.size()) + " kept for the fix (F5), in " + cp437(files_.sights) + ".");
        } else {
            say(" Sight " + std::to_string(sights_.size()) + " kept for the fix (F5) for this run.");
        }
    } else {
        say(" The sight is not kept for the fix.");
    }
    endActivity();
}

void Desk::fixScreen() {
    for (;;) {
        title("* * * Sights Kept for the Fix * * *");
        if (sights_.empty()) say(" No sight kept: take them with Sight, F4 of the menu.");
        for (std::size_t k = 0; k < sights_.size(); ++k) {
            const KeptSight& s = sights_[k];
            std::string body = cp437(s.body);
            body.resize(12, ' ');
            showRow(Line().x(1).i(3, static_cast<std::int64_t>(k + 1)).x(2).a(body).x(1).a(cp437(s.time)).a("  ")
                        .a(cp437(s.zone)).a("  Hs ").a(cp437(s.hs)).a(s.limb.empty() ? "" : " " + cp437(s.limb)));
        }
        showRow(Line());
        say(" F1 Fix   F2 Running fix   F3 Remove a sight   F4 Remove all   F5 Menu");
        const int k = readFunctionKey(5).scanCode - scan::kF1;
        if (k == 4) return;
        if (k == 0 || k == 1) {
            fix(k == 1);
            continue;
        }
        if (sights_.empty()) continue;
        if (k == 2) {
            const std::string answer = ask(" Number of the sight to remove: ");
            const IntegerAnswer n = readIntegerAnswer(answer);
            if (n.kind != AnswerKind::Number || n.value < 1 || static_cast<std::size_t>(n.value) > sights_.size()) {
                if (!answer.empty()) {
                    say(" There is no sight " + cp437(answer) + ".");
                    endActivity();
                }
                continue;
            }
            sights_.erase(sights_.begin() + (n.value - 1));
            saveSights();
        } else if (askOneCharacter(" Remove all " + std::to_string(sights_.size()) + " sights [Y/N]: ") == 'Y') {
            sights_.clear();
            saveSights();
        }
    }
}

void Desk::fix(bool running) {
    if (sights_.empty()) {
        say(" No sight kept: take them with Sight, F4 of the menu.");
        endActivity();
        return;
    }
    if (!sightsSaved_ && !saveSights()) {
        say(" The fix reduces the sights of " + cp437(files_.sights) + ": none can be written there now.");
        endActivity();
        return;
    }
    if (!ensure({ObserverField::Zone, ObserverField::Latitude, ObserverField::Longitude})) return;
    std::vector<std::string> arguments = withPlace({"--sights", files_.sights});
    if (running) {
        say(" The DR is the DR at the last sight; the earlier sights are carried to it.");
        const auto course = askChecked(" Course made good since the first sight [degrees true]: ",
                                       [](const std::string& t) { parseNumberWithin("--course", t, 0.0, 360.0, "a true course in degrees"); },
                                       false);
        if (!course) return;
        const auto speed = askChecked(" Speed [knots]: ",
                                      [](const std::string& t) { parseNumberWithin("--speed", t, 0.0, 60.0, "a speed in knots"); },
                                      false);
        if (!speed) return;
        arguments.insert(arguments.end(), {"--course", *course, "--speed", *speed});
    }
    for (;;) {
        beforeRow();
        screen_.showCursor();
        screen_.prompt(" Plotting sheet into a file [sheet.svg or sheet.pdf; empty: none]: ");
        bool tooLong = false;
        std::string sheet = screen_.readTypedAnswer(Screen::kAnswerLength, &tooLong);
        screen_.hideCursor();
        answered();
        while (!sheet.empty() && sheet.back() == ' ') sheet.pop_back();
        if (tooLong) {
            // A name cut short would be another file.
            say(" A file name of at most " + std::to_string(Screen::kAnswerLength) + " characters.  Try again.");
            continue;
        }
        if (sheet.empty()) break;
        if (OutputFile::exists(sheet) &&
            askOneCharacter(" " + screen_.shownTypedText(sheet) + " exists: replace it [Y/N]: ") != 'Y')
            continue;
        arguments.insert(arguments.end(), {"--plot", sheet});
        break;
    }
    showRow(Line());
    runReport("sight", arguments);
    endActivity();
}

// A report of the ship's date at the DR: the twilight planner, tonight.
void Desk::reportOfTheDay(std::string_view heading, std::string_view report) {
    title(heading);
    if (!ensure({ObserverField::ShipTime, ObserverField::Zone, ObserverField::Latitude, ObserverField::Longitude})) return;
    runReport(report, withPlace({"--start", shipDate(values_[ObserverField::ShipTime])}));
    endActivity();
}

void Desk::compass() {
    title("* * * Compass Check * * *");
    if (!ensure({ObserverField::Zone, ObserverField::Latitude, ObserverField::Longitude})) return;
    say(" An empty answer returns to the menu.");
    const std::optional<Body> body = askBody(" Body observed [Sun, a planet or a star]: ");
    if (!body) return;
    const std::optional<std::string> time = askClock(" Time of the bearing, ship's time [19:42, or 2027-06-01 19:42]: ");
    if (!time) return;
    const auto degrees = [](const char* option) {
        return [option](const std::string& t) { parseDegrees(option, t, 0.0, 360.0, false); };
    };
    const auto bearing = askChecked(" Compass bearing of the body [degrees; empty: none]: ", degrees("--bearing"), true);
    if (!bearing) return;
    const auto heading = askChecked(" Ship's heading by compass [degrees; empty: none]: ", degrees("--heading"), true);
    if (!heading) return;
    const auto variation = askChecked(" Variation of the chart [5.5 W; empty: none]: ",
                                      [](const std::string& t) { parseDegrees("--variation", t, -180.0, 180.0, true); }, true);
    if (!variation) return;
    std::vector<std::string> arguments = {"--object", body->name, "--start", *time, "--lines", "1"};
    if (!bearing->empty()) arguments.insert(arguments.end(), {"--bearing", *bearing});
    if (!heading->empty()) arguments.insert(arguments.end(), {"--heading", *heading});
    if (!variation->empty()) arguments.insert(arguments.end(), {"--variation", *variation});
    showRow(Line());
    runReport("compass", withPlace(arguments));
    endActivity();
}

void Desk::phenomena() {
    title("* * * Phenomena and Eclipses * * *");
    if (!ensure({ObserverField::ShipTime, ObserverField::Zone, ObserverField::Latitude, ObserverField::Longitude})) return;
    const int year = shipYear(values_[ObserverField::ShipTime]);
    const char choice = askOneCharacter(" The year " + std::to_string(year) +
                                        ": A all its phenomena, E its eclipses and occultations [A/E]: ");
    if (choice != 'A' && choice != 'E') return;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    std::vector<std::string> arguments = {"--start", std::to_string(year) + "-01-01", "--days", leap ? "366" : "365"};
    if (choice == 'E') arguments.insert(arguments.end(), {"--only", "eclipses,occultations"});
    runReport("phenomena", withPlace(arguments));
    endActivity();
}

int Desk::run() {
    screen_.hideCursor();
    try {
        // What cannot be read of the files is said first, with a pause; then the menu.
        loadValues();
        loadSights();
        for (;;) {
            drawMenu();
            const KeyPress key = readFunctionKey(10);
            const int k = key.scanCode - scan::kF1;
            if (k == 9) break;
            switch (k) {
                case 0: valuesScreen(); break;
                case 1: outputFileToggle(screen_); break;
                case 2: todaysPages(); break;
                case 3: sight(); break;
                case 4: fixScreen(); break;
                case 5: reportOfTheDay("* * * Twilight Planner * * *", "plan"); break;
                case 6: compass(); break;
                case 7: phenomena(); break;
                case 8: reportOfTheDay("* * * Tonight * * *", "tonight"); break;
                default: break;
            }
        }
    } catch (const EndOfInput&) {
        // The input has ended: the run ends as Quit ends it. Every value and sight is in
        // its file already.
    }
    quitScreen(screen_);
    return 0;
}

}  // namespace

int runDesk(Console& console, const DeskFiles& files) {
    Desk desk(console, files);
    return desk.run();
}

}  // namespace sx
