// The navigational stars by the almanac's names: every spelling a navigator uses finds its
// star before any partial match, a partial name that could mean two stars is refused, and
// the bodies keep their short prefixes.
#include "catalog/navigational_stars.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "catalog/object_ref.h"
#include "terminal/memory_console.h"

namespace sx {
namespace {

struct Names {
    MemoryConsole console;
    Screen screen{console};
    StarWindow window;
    CatalogueFile file;
    ObjectLookup find(std::string_view typed) { return lookUpObject(typed, window, file, screen); }
};

TEST(NavigationalStars, TheTableHoldsTheAlmanacsNumbersEachTiedToItsRecord) {
    Names n;
    std::set<int> numbers;
    for (const NavigationalStar& star : data::kNavigationalStarNames) {
        numbers.insert(star.number);
        // Slots 1-57 of catalogue 1 hold the numbered stars in the almanac's order.
        const ObjectLookup found = n.find(star.name);
        ASSERT_TRUE(found.object) << star.name << ": " << found.refusal;
        if (star.number > 0) {
            EXPECT_EQ(found.object->slot, star.number) << star.name;
        }
        EXPECT_EQ(found.object->fullName, star.name);
        EXPECT_EQ(found.object->pageName, star.pageName);
    }
    EXPECT_EQ(numbers.size(), 58u);  // 1..57 and Polaris's 0
    EXPECT_EQ(*numbers.rbegin(), 57);
}

TEST(NavigationalStars, EverySpellingFindsItsStarBeforeAnyPartialName) {
    struct Case {
        const char* typed;
        const char* star;
    };
    const Case cases[] = {
        {"DENEB", "Deneb"},  // the catalogue's prefix match found Denebola first
        {"deneb", "Deneb"},
        {"Denebola", "Denebola"},
        {"Zuben'ubi", "Zubenelgenubi"},
        {"ZUBENUBI", "Zubenelgenubi"},
        {"Zubenelgenubi", "Zubenelgenubi"},
        {"Rigil Kentaurus", "Rigil Kentaurus"},
        {"RIGIL KENT.", "Rigil Kentaurus"},
        {"Kaus Australis", "Kaus Australis"},
        {"Kaus Aust.", "Kaus Australis"},
        {"Al Na'ir", "Alnair"},
        {"AL NA'IR", "Alnair"},
        {"alnair", "Alnair"},
        {"Rigel", "Rigel"},
        {"Benetnasch", "Alkaid"},
        {"Polaris", "Polaris"},
        // The almanac's tables cut names to 8 characters: still one star each.
        {"FOMALHAU", "Fomalhaut"},
        {"ZUBENELG", "Zubenelgenubi"},
        {"KAUS AUS", "Kaus Australis"},
        // The catalogue's other names still reach their stars.
        {"ALP  CYG", "Deneb"},
        {"53", "Deneb"},
    };
    Names n;
    for (const Case& c : cases) {
        const ObjectLookup found = n.find(c.typed);
        ASSERT_TRUE(found.object) << c.typed << ": " << found.refusal;
        EXPECT_EQ(found.object->fullName, c.star) << c.typed;
    }
}

TEST(NavigationalStars, APartialNameOfTwoStarsIsRefusedNamingThem) {
    struct Case {
        const char* typed;
        const char* refusal;
    };
    const Case cases[] = {
        {"DENE", "DENE could mean Denebola or Deneb."},
        {"MEN", "MEN could mean Menkar or Menkent."},
        {"RIG", "RIG could mean Rigel or Rigil Kentaurus."},
    };
    Names n;
    for (const Case& c : cases) {
        const ObjectLookup found = n.find(c.typed);
        EXPECT_FALSE(found.object) << c.typed;
        EXPECT_EQ(found.refusal, c.refusal);
    }
    // The bodies keep their prefixes; a unique partial name is its star; nothing is
    // nothing.
    EXPECT_TRUE(n.find("M").object->isBody(astro::Body::Moon));
    EXPECT_TRUE(n.find("SA").object->isBody(astro::Body::Saturn));
    EXPECT_EQ(n.find("ZUBEN").object->fullName, "Zubenelgenubi");
    EXPECT_FALSE(n.find("XYZZY").object);
    EXPECT_TRUE(n.find("XYZZY").refusal.empty());
}

}  // namespace
}  // namespace sx
