#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <string_view>

#include "astrometry/place_pipeline.h"
#include "catalog/catalogue_file.h"
#include "catalog/object_lookup.h"
#include "data/navigational_stars.h"
#include "shell/screen.h"

namespace sx {

// An object the user named: a body, a star of the star window (with its catalogue
// values), or the whole navigation list of the Navigation report.
struct ObjectRef {
    enum class Kind { Body, Star, NavigationList };

    Kind kind = Kind::Body;
    astro::Body body = astro::Body::Sun;     // Kind::Body
    int slot = 0;                            // Kind::Star: the slot 1..200 of the star window
    astro::StarData star;                    // Kind::Star: the star's catalogue values
    std::string name = std::string(8, ' ');  // the stored name that matched, 8 characters
    // The name a navigator reads: the almanac's full name of a navigational star
    // ("Rigil Kentaurus"), the shorter form of its daily pages ("Rigil Kent."), a body's
    // name ("Sun"); another star's stored name without its trailing blanks.
    std::string fullName, pageName;
    // The almanac's star this is (one of its 57 and Polaris), or null.
    const data::NavigationalStarName* navigational = nullptr;

    bool isBody(astro::Body b) const { return kind == Kind::Body && body == b; }
    bool isStar() const { return kind == Kind::Star; }
    // The object argument of the place computation: the body number, or minus the slot.
    std::int16_t placeCode() const { return isStar() ? static_cast<std::int16_t>(-slot) : static_cast<std::int16_t>(body); }
};

// The navigator's reports (the daily pages, sights, the plan, the compass check) take the
// almanac's stars at their places from the Hipparcos reduction, as recent editions of the
// nautical almanac do; the other reports, and the navigator's with --fk5, keep the
// catalogue's. Nothing changes for a body or another star.
void useHipparcosPlace(ObjectRef& object);

// The object of a match that was found (not kNotFound).
ObjectRef objectRefOf(const ObjectMatch& match, const StarWindow& window);

// knownObjectNames — the names a misspelt name may have meant: the bodies, the
// navigational stars' full names, and the names of the records in the star window.
std::vector<std::string> knownObjectNames(const StarWindow& window);

// findObjectRef — findObject for a name, as an ObjectRef; nothing when not found.
std::optional<ObjectRef> findObjectRef(std::string_view typedName, StarWindow& window, const CatalogueFile& file,
                                       Screen& screen);

// What a typed name gives: the object, or a refusal (empty when simply not found).
struct ObjectLookup {
    std::optional<ObjectRef> object;
    std::string refusal;  // "DENE could mean Deneb or Denebola."
};

// lookUpObject — the object of a name as the user typed it, whole: a navigational star's
// almanac name (or another usual spelling, any case) is that star before anything else;
// otherwise findObject on its first 8 characters, where a body keeps its prefixes (M the
// Moon, SA Saturn), and a star found by a name that begins the names of two or more
// navigational stars is refused, naming them.
ObjectLookup lookUpObject(std::string_view typed, StarWindow& window, const CatalogueFile& file, Screen& screen);

// How a report asks for its object.
struct ObjectQuestion {
    int emptyBefore = 5;  // empty lines before " Enter object name: "
    int emptyAfter = 4;   // and after the answer
    std::string_view notFound = "Name not found.  Try again.";
    bool pauseWhenNotFound = true;
    bool navigationList = false;  // "ALL" (or "all") names the whole navigation list
    // A message refusing a found object the report cannot tabulate, or empty to accept.
    std::function<std::string_view(const ObjectRef&)> refusal;
};

// askForObject — asks for an object name until one is found and accepted: a name that is
// not found, or is refused, gets its message (and the pause prompt), and the question
// again. Nothing when the answer is blank.
std::optional<ObjectRef> askForObject(Screen& screen, StarWindow& window, const CatalogueFile& file,
                                      const ObjectQuestion& question);

}  // namespace sx
