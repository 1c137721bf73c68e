#include "fuzz/fuzz_targets.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "almanac.h"
#include "astrometry/calendar.h"
#include "astrometry/edition.h"
#include "cli/command_line.h"
#include "shell/iso_date.h"
#include "catalog/change_catalog.h"
#include "program.h"
#include "shell/date_entry.h"
#include "shell/formatting.h"
#include "terminal/keys.h"
#include "shell/line.h"
#include "terminal/memory_console.h"
#include "shell/number_input.h"
#include "shell/posix_tz_rule.h"
#include "shell/settings_file.h"
#include "shell/time_zone.h"

namespace sx::fuzz {

namespace {

// Reads little pieces off the input.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    double real() {
        double d = 0.0;
        take(&d, sizeof d);
        return d;
    }
    int small(int range) {
        std::uint8_t b = 0;
        take(&b, 1);
        return static_cast<int>(b % range) - range / 2;
    }

private:
    void take(void* out, std::size_t n) {
        std::memset(out, 0, n);
        const std::size_t k = std::min(n, size_ - position_);
        std::memcpy(out, data_ + position_, k);
        position_ += k;
    }
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

class MemoryReader final : public ByteReader {
public:
    MemoryReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    int next(int timeoutMs) override {
        if (position_ >= size_) return timeoutMs >= 0 ? kTimeout : kEnd;
        const std::uint8_t b = data_[position_++];
        // A byte 0xFF stands for a pause in the stream.
        if (b == 0xFF && timeoutMs >= 0) return kTimeout;
        return b;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

}  // namespace

void enterScratchDirectory() {
    char pattern[] = "/tmp/sx-fuzz-XXXXXX";
    if (::mkdtemp(pattern) != nullptr && ::chdir(pattern) == 0) return;
    std::abort();
}

void settingsFile(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto state = parseSettings(text);
    if (state) {
        // A value that was read is a number; the layouts show it or asterisks.
        check(formatFixed(14, 6, state->startDate, false).size() == 14, "start date field");
    }
}

void dateAndFormatting(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    DateEntryState state;
    state.lastEntryWasJulian = in.small(2) != 0;
    double entry = in.real();
    const double jd = dateEntryToJulian(entry, state);
    const int width = 4 + in.small(80) / 2 + 20;  // around 0..44
    const int lead = in.small(8);
    const int decimals = in.small(14);
    const std::string s = formatSexagesimal(jd, static_cast<Sexagesimal>(in.small(8)), static_cast<SignColumn>(in.small(6)), lead, decimals, width);
    check(s.size() == static_cast<std::size_t>(std::max(width, 0)), "sexagesimal width");
    const std::string d = formatDegMin(in.real(), in.small(6), width);
    check(d.size() == static_cast<std::size_t>(std::max(width, 0)), "degmin width");
    double longitude = in.real();
    const LatLongText place = formatLatLong(longitude, in.real());
    check(place.longitude.size() == 10 && place.latitude.size() == 10, "lat/long width");
    if (std::isfinite(jd) && std::fabs(jd) < 1e9) {
        const CalendarDate date = julianToCalendar(jd);
        check(date.monthName.size() == 3, "month name");
    }
    const int w = 1 + (in.small(64) + 32);
    check(formatFixed(w, in.small(20) + 10, in.real(), in.small(2) != 0).size() == static_cast<std::size_t>(w),
          "fixed width");
}

void catalogueFile(const std::uint8_t* data, std::size_t size) {
    {
        std::FILE* f = std::fopen("FUZZ.CAT", "wb");
        if (f == nullptr) return;
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    MemoryConsole console("FUZZ.CAT\ny\n\n");
    Screen screen(console);
    StarWindow window;
    CatalogueFile file;
    changeCatalog(screen, window, file);
    for (const char* name : {"1", "230", "32767", "STAR", "?", "_", "NOSUCH", "M31"}) {
        const ObjectMatch m = findObject(name, window, file, screen);
        check(m.objectCode == kNotFound || (m.objectCode >= -200 && m.objectCode <= 10), "object code");
        if (m.objectCode < 0) check(-m.objectCode <= window.filledSlots(), "slot within the window");
    }
}

void keyDecoder(const std::uint8_t* data, std::size_t size) {
    MemoryReader in(data, size);
    const KeyDecoder decoder({{"\x1b[M", KeyPress{0, 0x3B}}});
    std::size_t keys = 0;
    while (decoder.read(in, 10)) {
        check(++keys <= size + 1, "every key consumes input");
    }
}

void wholeProgram(const std::uint8_t* data, std::size_t size) {
    MemoryConsole console(std::string(reinterpret_cast<const char*>(data), size));
    Almanac almanac(console);
    runProgram(almanac, "SX.DFT");
}

void editionFile(const std::uint8_t* data, std::size_t size) {
    {
        std::FILE* f = std::fopen("fuzz.sxe", "wb");
        if (f == nullptr) return;
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const astro::EditionLoad list = astro::listEditions("fuzz.sxe");
    (void)list;
    for (const int year : {1961, 2027}) {
        const astro::EditionLoad load = astro::loadEdition("fuzz.sxe", year);
        // An edition that loads is a whole one: every series answers inside its span.
        if (load.edition) {
            astro::EarthPositionCache cache;
            astro::RecordedMessages messages;
            const astro::EphemerisResult r =
                astro::bodyEphemeris(*load.edition, load.edition->span.middleDate, astro::Body::Moon,
                                     astro::Origin::Barycentric, astro::AccuracyLevel::Full, cache, messages);
            check(r.status == 0, "a loaded edition answers at its middle date");
        } else {
            check(!load.error.empty(), "a refused edition says why");
        }
    }
}

void zoneAngleDate(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 300));
    std::string error;
    if (const std::optional<TimeZone> zone = TimeZone::parse(text, error)) {
        for (const double jd : {2437300.5, 2451545.0, 2466000.25, 2472000.5}) {
            const int minutes = zone->offsetMinutesAt(jd);
            check(minutes >= -24 * 60 && minutes <= 24 * 60, "a zone's offset is within a day");
            if (zone->isFixed()) check(minutes >= -14 * 60 && minutes <= 14 * 60, "a fixed offset is within 14 hours");
        }
        const double midnight = zone->midnight(2047, 9, 8);
        check(std::isfinite(midnight) && std::fabs(midnight - astro::julianDateOf(2047, 9, 8)) < 1.5, "a zone's midnight is near the date's");
        // A clock reading read back: the offset it was read with is the one in force at
        // the instant taken, and a skipped or repeated reading is said.
        for (const double clock : {2461491.604166667, 2461716.5625, 2451545.0}) {
            const TimeZone::ClockReading r = zone->utOfClock(clock);
            check(std::isfinite(r.ut) && std::fabs(r.ut - clock) < 1.0, "a clock reading is within a day of UT");
            if (r.kind != TimeZone::Reading::Skipped)
                check(zone->offsetMinutesAt(r.ut) == r.offsetMinutes, "a reading's offset is the one in force");
            check((r.kind == TimeZone::Reading::Unique) == zone->readingNote("t", r).empty(), "a doubtful reading is said");
        }
    } else {
        check(!error.empty(), "a refused zone says why");
    }
    if (const std::optional<PosixTzRule> rule = PosixTzRule::parse(text)) {
        for (const long long t : {-2000000000LL, 0LL, 2550830400LL, 2800000000LL}) {
            const long long offset = rule->offsetSecondsAt(t);
            check(offset >= -7 * 86400 && offset <= 7 * 86400, "a rule's offset is bounded");
        }
    }
    const RealAnswer angle = readAngleAnswer(text, 'N', 'S');
    if (angle.kind == AnswerKind::Number) check(!std::isnan(angle.value), "an angle read is a number");
    if (const auto jd = isoToJulian(text)) check(std::isfinite(*jd), "an ISO date is a finite Julian Date");
}

// A report of the batch interface with its output and messages sent nowhere; its exit
// status (0, 1 or 2, else -1).
int quietBatch(const std::string& report, const std::vector<std::string>& words) {
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = ::dup(1), savedErr = ::dup(2);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    const int status = runBatch(report, words, &astro::builtinEdition(), {});
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(savedOut, 1);
    ::dup2(savedErr, 2);
    ::close(savedOut);
    ::close(savedErr);
    ::close(null);
    return status >= 0 && status <= 2 ? status : -1;
}

void commandLine(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto jd = isoToJulian(text)) check(std::isfinite(*jd), "an ISO date is a finite Julian Date");
    if (const auto jd = isoToJulian(text)) check(!julianToIso(*jd).empty(), "a read date can be written");

    {
        MemoryReader in(data, size);
        const KeyDecoder keys;
        LineEditing how;
        how.terminal = (size % 2) == 0;
        how.utf8 = true;
        how.escapeTimeoutMs = 10;
        std::string echoed;
        how.echo = [&](std::string_view t) { echoed += t; };
        for (int k = 0; k < 4; ++k) {
            bool tooLong = false;
            const auto line = readAnswerLine(in, keys, 16, tooLong, how);
            if (!line) break;
            check(line->size() <= 16, "an answer is cut");
            check(line->find('\x1b') == std::string::npos, "no escape byte in an answer");
        }
    }

    // The words of a command line; the output and the messages go nowhere.
    std::vector<std::string> words(1);
    for (const char c : text.substr(0, 200)) {
        if (c == '\0') {
            words.emplace_back();
        } else {
            words.back() += c;
        }
    }
    if (words.empty() || !isBatchReport(words[0])) return;
    const std::string report = words[0];
    words.erase(words.begin());
    check(quietBatch(report, words) >= 0, "an exit status of the batch interface");
}

void sightsFile(const std::uint8_t* data, std::size_t size) {
    {
        std::FILE* file = std::fopen("sights.csv", "wb");
        if (file == nullptr) return;
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    for (const char* format : {"csv", "text"}) {
        const int status = quietBatch("sight", {"--sights", "sights.csv", "--lat", "40", "--lon", "-30", "--format", format,
                                                "--zone", "ZD+2", "--eye", "3"});
        check(status >= 0, "an exit status of the batch interface");
    }
    std::remove("sights.csv");
}

}  // namespace sx::fuzz
