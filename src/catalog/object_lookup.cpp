#include "catalog/object_lookup.h"

#include <algorithm>
#include <cstdlib>

#include "data/builtin_stars.h"

namespace sx {

namespace {

struct BodyName {
    const char* name;
    std::int16_t body;
};

// The order decides short prefixes: M is the Moon, ME Mercury, MA Mars, S the Sun.
constexpr BodyName kBodyNameList[] = {
    {"SUN     ", 0}, {"MOON    ", 10}, {"VENUS   ", 2}, {"JUPITER ", 5}, {"SATURN  ", 6}, {"MERCURY ", 1},
    {"MARS    ", 4}, {"URANUS  ", 7},  {"NEPTUNE ", 8}, {"PLUTO   ", 9}, {"EARTH   ", 3},
};

// Patterns that each select one object in catalogue 1 ("DENEB_" is Deneb, not Denebola;
// "RIGEL__" Rigel, not Rigil Kentaurus).
constexpr const char* kNavigationList[kNavigationListLength] = {
    "SUN     ", "MOON    ", "VENUS   ", "MARS    ", "JUPITER ", "SATURN  ", "ACAMAR  ", "ACHERNAR", "ACRUX   ",
    "ADHARA  ", "ALDEBA  ", "ALIOTH  ", "ALKAID  ", "AL NA   ", "ALNILAM ", "ALPHARD ", "ALPHECCA", "ALPHER  ",
    "ALTAIR  ", "ANKAA   ", "ANTARES ", "ARCTURUS", "ATRIA   ", "AVIOR   ", "BELLATR ", "BETELG  ", "CANOPUS ",
    "CAPELLA ", "DENEB_  ", "DENEBOLA", "DIPHDA  ", "DUBHE   ", "ELNATH  ", "ELTANI  ", "ENIF    ", "FOMALH  ",
    "GACRUX  ", "GIENAH  ", "HADAR   ", "HAMAL   ", "KAUS A  ", "KOCHAB  ", "MARKAB  ", "MENKAR  ", "MENKENT ",
    "MIAPLAC ", "MIRFAK  ", "NUNKI   ", "PEACOCK ", "POLLUX  ", "PROCYON ", "RASALHA ", "REGULUS ", "RIGEL__ ",
    "RIGIL K ", "SABIK   ", "SCHEDAR ", "SHAULA  ", "SIRIUS  ", "SPICA   ", "SUHAIL  ", "VEGA    ", "ZUBENE  ",
};

const std::string kAsterisks(60, '*');

bool allBlank(std::string_view name) { return name.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

StarWindow::StarWindow() {
    for (std::size_t k = 0; k < data::kBuiltinStars.size(); ++k) {
        const data::BuiltinStar& star = data::kBuiltinStars[k];
        CatalogueRecord& r = slots[k];
        r.name1 = std::string(star.name1, 8);
        r.name2 = std::string(star.name2, 8);
        r.name3 = std::string(star.name3, 8);
        r.rightAscension = star.rightAscension;
        r.declination = star.declination;
        r.properMotionRA = star.properMotionRA;
        r.properMotionDec = star.properMotionDec;
        r.parallax = star.parallax;
        r.radialVelocity = star.radialVelocity;
        r.magnitude = star.magnitude;
    }
}

astro::StarData starDataOf(const CatalogueRecord& r) {
    return astro::StarData{r.rightAscension, r.declination, r.properMotionRA, r.properMotionDec,
                           r.parallax,       r.radialVelocity, r.magnitude};
}

std::string objectNameOf(std::string_view typed) {
    std::string name(typed.substr(0, 8));
    name.resize(8, ' ');
    return name;
}

char upperCaseLetter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::int16_t nonBlankCount(std::string_view name) {
    std::int16_t count = 0;
    for (std::size_t k = 0; k < 8 && k < name.size(); ++k) {
        if (name[k] != ' ') ++count;
    }
    return count;
}

std::int16_t matchCount(std::string_view typed, std::string_view stored) {
    // Both names are taken as 8 characters, blank-padded; no copy is made, as lookups
    // call this thousands of times.
    auto at = [](std::string_view name, std::size_t k) { return k < name.size() ? name[k] : ' '; };
    std::int16_t count = 0;
    std::size_t j = 0;  // positions of the stored name used so far
    for (std::size_t i = 0; i < 8; ++i) {
        char c = at(typed, i);
        if (c == ' ') continue;
        for (;;) {
            ++j;
            if (j > 8) return count;
            const char d = at(stored, j - 1);
            if ((c == '_' && d == ' ') || c == '?' || c == d) {
                ++count;
                break;
            }
            c = upperCaseLetter(c);
            if (c == d) {
                ++count;
                break;
            }
            if (d != ' ') return count;
            // A stored blank is skipped; the same typed character is tried on.
        }
    }
    return count;
}

std::int16_t parseRecordNumber(std::string_view field) {
    const std::string f = objectNameOf(field);
    std::int32_t v = 0;
    int p = -1;
    bool sign = false;
    for (int k = 7; k >= 0; --k) {
        const char c = f[static_cast<std::size_t>(k)];
        if (c == ' ') continue;
        if (sign) return 0;  // the sign must be the leftmost character
        if (c == '-') {
            v = -v;
            sign = true;
        } else if (c == '+') {
            sign = true;
        } else if (c >= '0' && c <= '9') {
            ++p;
            std::int32_t power = 1;
            for (int q = 0; q < p; ++q) power *= 10;
            v += (c - '0') * power;
        } else {
            return 0;
        }
    }
    if (std::abs(v) > 32767) return 0;
    return static_cast<std::int16_t>(v);
}

std::string navigationListName(int position) {
    if (position < 1 || position > kNavigationListLength) return std::string(8, ' ');
    return kNavigationList[position - 1];
}

void loadNextCataloguePage(StarWindow& window, const CatalogueFile& file, Screen& screen) {
    if (window.lastRecord - window.firstRecord + 1 <= StarWindow::kSlots) return;  // held whole
    // Without its file (a later Change Catalog failed to open one) the window keeps the
    // page it holds: no other file is read in its place.
    if (!file.isOpen()) return;
    int m = window.lastRecord - window.windowLast;
    if (m > StarWindow::kSlots) m = StarWindow::kSlots;
    if (m <= 0) {
        m = StarWindow::kSlots;
        window.windowLast = 0;  // after the last page, the first again
    }
    for (int s = 1; s <= m; ++s) {
        const int k = window.windowLast + s;
        const auto record = file.readData(k);
        if (!record) {
            // The header counted more records than the file holds: the file ends before
            // record k, and from now on the paging counts only what is there, so that
            // every record present stays reachable and the error is told once.
            screen.show(kAsterisks);
            screen.show(Line().x(5).a("Error at record ").i(5, k + 1).a(" in catalog file"));
            screen.show(kAsterisks);
            window.lastRecord = static_cast<std::int16_t>(k - 1);
            if (s > 1) {  // the slots before s hold the records read of the new page
                window.windowFirst = static_cast<std::int16_t>(window.windowLast + 1);
                window.windowLast = static_cast<std::int16_t>(k - 1);
            }
            return;
        }
        window.slot(s) = *record;
    }
    window.windowFirst = static_cast<std::int16_t>(window.windowLast + 1);
    window.windowLast = static_cast<std::int16_t>(window.windowLast + m);
}

ObjectMatch findObject(std::string_view typedName, StarWindow& window, const CatalogueFile& file, Screen& screen) {
    ObjectMatch match;
    const std::string typed = objectNameOf(typedName);
    const std::int16_t u = nonBlankCount(typed);
    if (u == 0) return match;
    const std::int16_t n = parseRecordNumber(typed);
    // The number of 200-record pages, at least 1 (32-bit reals, as the count was kept).
    const int pageCount =
        static_cast<int>(static_cast<float>(window.lastRecord - window.firstRecord + 1) / 200.0f + 0.999f);

    if (n >= window.firstRecord && n <= window.lastRecord) {
        for (int page = 1;; ++page) {
            if (n >= window.windowFirst && n <= window.windowLast) {
                const int s = n - window.windowFirst + 1;
                match.objectCode = static_cast<std::int16_t>(-s);
                match.objectName = window.slot(s).name1;
                return match;
            }
            if (page >= pageCount) break;
            loadNextCataloguePage(window, file, screen);
        }
    }

    for (const BodyName& body : kBodyNameList) {
        if (matchCount(typed, body.name) == u) {
            match.objectCode = body.body;
            match.objectName = body.name;
            return match;
        }
    }

    for (int page = 1;; ++page) {
        const int filled = window.filledSlots();
        for (int s = 1; s <= filled && s <= StarWindow::kSlots; ++s) {
            const CatalogueRecord& star = window.slot(s);
            for (const std::string* name : {&star.name1, &star.name2, &star.name3}) {
                if (allBlank(*name)) continue;  // a blank stored name never matches
                const std::int16_t t = matchCount(typed, *name);
                if (t == u || (t >= 6 && u >= 7 && t == nonBlankCount(*name))) {
                    match.objectCode = static_cast<std::int16_t>(-s);
                    match.objectName = *name;
                    return match;
                }
            }
        }
        if (page >= pageCount) return match;
        loadNextCataloguePage(window, file, screen);
    }
}

}  // namespace sx
