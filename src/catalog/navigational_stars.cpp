#include "catalog/navigational_stars.h"

#include <algorithm>

namespace sx {

namespace {

// Spellings in use besides the almanac's full and page names: older editions and other
// navigation tables. Names that differ only in blanks, apostrophes or full stops need no
// entry here ("Al Na'ir" is "Alnair", "Rigil Kent." the page name).
struct OtherSpelling {
    const char* spelling;
    int number;
};
constexpr OtherSpelling kOtherSpellings[] = {
    {"Benetnasch", 34},  // Alkaid
    {"Betelgeux", 16},   // Betelgeuse
    {"Etamin", 47},      // Eltanin
    {"Rigil Kent", 38},  // Rigil Kentaurus, as some tables cut it
};

bool hasWildcard(std::string_view typed) { return typed.find_first_of("?_") != std::string_view::npos; }

// Every comparable spelling of a star.
std::vector<std::string> spellingsOf(const NavigationalStar& star) {
    std::vector<std::string> spellings{comparableName(star.name), comparableName(star.pageName)};
    for (const OtherSpelling& other : kOtherSpellings)
        if (other.number == star.number && star.number != 0) spellings.push_back(comparableName(other.spelling));
    return spellings;
}

}  // namespace

std::string comparableName(std::string_view typed) {
    std::string name;
    for (const char c : typed) {
        if (c >= 'a' && c <= 'z') {
            name += static_cast<char>(c - 'a' + 'A');
        } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            name += c;
        }
    }
    return name;
}

const NavigationalStar* navigationalStarNamed(std::string_view typed) {
    if (hasWildcard(typed)) return nullptr;
    const std::string name = comparableName(typed);
    if (name.empty()) return nullptr;
    for (const NavigationalStar& star : data::kNavigationalStarNames)
        for (const std::string& spelling : spellingsOf(star))
            if (spelling == name) return &star;
    return nullptr;
}

std::vector<const NavigationalStar*> navigationalStarsBeginning(std::string_view typed) {
    std::vector<const NavigationalStar*> stars;
    if (hasWildcard(typed)) return stars;
    const std::string name = comparableName(typed);
    if (name.empty()) return stars;
    for (const NavigationalStar& star : data::kNavigationalStarNames) {
        const std::vector<std::string> spellings = spellingsOf(star);
        if (std::any_of(spellings.begin(), spellings.end(),
                        [&](const std::string& s) { return s.compare(0, name.size(), name) == 0; }))
            stars.push_back(&star);
    }
    return stars;
}

const NavigationalStar* navigationalStarOf(const CatalogueRecord& record) {
    for (const NavigationalStar& star : data::kNavigationalStarNames)
        if (record.name1 == star.catalogueName1 && record.name2 == star.catalogueName2) return &star;
    return nullptr;
}

std::string alternativesText(const std::vector<const NavigationalStar*>& stars) {
    std::string text;
    for (std::size_t k = 0; k < stars.size(); ++k) {
        if (k > 0) text += k + 1 == stars.size() ? " or " : ", ";
        text += stars[k]->name;
    }
    return text;
}

}  // namespace sx
