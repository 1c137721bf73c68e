/*
 * Turns a typed object name into an ObjectRef. lookUpObject first tries the navigational-star
 * table on the whole typed name and looks for that star's record in the star window; failing that,
 * it falls back to findObject on the first 8 characters. objectRefOf turns a match code (a body
 * number, or minus a slot) into the ref, adding the almanac's names when catalogue 1 is in use.
 * askForObject repeats the question until an object is found and accepted, or the answer is blank.
 * Any lookup may page the shared StarWindow, so a slot number holds only for the window as it
 * stands after the call.
 */
#include "catalog/object_ref.h"

#include "catalog/navigational_stars.h"
#include "shell/menus.h"

namespace sx {

namespace {

// An all-blank name gives an empty string, which knownObjectNames skips.
std::string trimmed(const std::string& name) {
    const std::size_t end = name.find_last_not_of(' ');
    return end == std::string::npos ? std::string{} : name.substr(0, end + 1);
}

std::string bodyName(astro::Body body) {
    switch (body) {
        case astro::Body::Sun: return "Sun";
        case astro::Body::Mercury: return "Mercury";
        case astro::Body::Venus: return "Venus";
        case astro::Body::Earth: return "Earth";
        case astro::Body::Mars: return "Mars";
        case astro::Body::Jupiter: return "Jupiter";
        case astro::Body::Saturn: return "Saturn";
        case astro::Body::Uranus: return "Uranus";
        case astro::Body::Neptune: return "Neptune";
        case astro::Body::Pluto: return "Pluto";
        case astro::Body::Moon: return "Moon";
    }
    // A value with no case above gets an empty name.
    return "";
}

// The slot of the window that holds a navigational star's record: in catalogue 1 the
// record the table ties to it; in another catalogue the record with its Bayer name.
std::optional<ObjectRef> navigationalStarInWindow(const NavigationalStar& star, StarWindow& window,
                                                  const CatalogueFile& file, Screen& screen) {
    const int filled = window.filledSlots();
    for (int s = 1; s <= filled && s <= StarWindow::kSlots; ++s) {
        const CatalogueRecord& r = window.slot(s);
        // Outside catalogue 1 only the first (Bayer) name is compared, because the table's second
        // name belongs to catalogue 1's records.
        if (r.name1 == star.catalogueName1 && (window.catalogNumber != 1 || r.name2 == star.catalogueName2)) {
            ObjectMatch match;
            match.objectCode = static_cast<std::int16_t>(-s);
            // This keeps the second name when it is present and the first otherwise, the same
            // choice objectRefOf makes for a star's fullName.
            match.objectName = r.name2.find_first_not_of(' ') == std::string::npos ? r.name1 : r.name2;
            return objectRefOf(match, window);
        }
    }
    // A catalogue larger than the window: its pages are searched by the Bayer name.
    const ObjectMatch match = findObject(star.catalogueName1, window, file, screen);
    // findObject may also match a record number, a body or a wildcard prefix. Requiring the slot's
    // first name to equal the Bayer name accepts only the star's own record.
    if (match.objectCode < 0 && window.slot(-match.objectCode).name1 == star.catalogueName1) return objectRefOf(match, window);
    return std::nullopt;
}

}  // namespace

void useHipparcosPlace(ObjectRef& object) {
    // Bodies and stars not tied to the almanac table keep their catalogue values.
    if (!object.isStar() || object.navigational == nullptr) return;
    const data::NavigationalStarPlace& h = object.navigational->hipparcos;
    object.star.rightAscension = h.rightAscension;
    object.star.declination = h.declination;
    object.star.properMotionRA = h.properMotionRA;
    object.star.properMotionDec = h.properMotionDec;
    object.star.parallax = h.parallax;
    object.star.radialVelocity = h.radialVelocity;
    object.star.magnitude = h.magnitude;
}

ObjectRef objectRefOf(const ObjectMatch& match, const StarWindow& window) {
    ObjectRef ref;
    ref.name = match.objectName;
    if (match.objectCode < 0) {
        ref.kind = ObjectRef::Kind::Star;
        ref.slot = -match.objectCode;
        const CatalogueRecord& record = window.slot(ref.slot);
        ref.star = starDataOf(record);
        // The table is tied to catalogue 1's records, so no record of another catalogue is taken
        // as a navigational star here; lookUpObject sets these fields afterwards when the typed
        // name was an almanac name.
        const NavigationalStar* star = window.catalogNumber == 1 ? navigationalStarOf(record) : nullptr;
        if (star != nullptr) {
            ref.navigational = star;
            ref.fullName = star->name;
            ref.pageName = star->pageName;
        } else {
            ref.fullName = trimmed(record.name2.find_first_not_of(' ') == std::string::npos ? record.name1 : record.name2);
            ref.pageName = ref.fullName;
        }
    } else {
        // Codes 0 to 10 come from the body list of findObject and are cast directly to astro::Body
        // (Sun 0, Moon 10).
        ref.body = static_cast<astro::Body>(match.objectCode);
        ref.fullName = ref.pageName = bodyName(ref.body);
    }
    return ref;
}

std::vector<std::string> knownObjectNames(const StarWindow& window) {
    std::vector<std::string> names;
    // Every body but Earth comes first, then the almanac's full names, then the second and first
    // names of each filled slot. Duplicates are kept.
    for (int b = 0; b <= 10; ++b)
        if (b != static_cast<int>(astro::Body::Earth)) names.push_back(bodyName(static_cast<astro::Body>(b)));
    for (const NavigationalStar& star : data::kNavigationalStarNames) names.emplace_back(star.name);
    const int filled = window.filledSlots();
    for (int s = 1; s <= filled && s <= StarWindow::kSlots; ++s)
        for (const std::string* n : {&window.slot(s).name2, &window.slot(s).name1}) {
            const std::string name = trimmed(*n);
            if (!name.empty()) names.push_back(name);
        }
    return names;
}

std::optional<ObjectRef> findObjectRef(std::string_view typedName, StarWindow& window, const CatalogueFile& file,
                                       Screen& screen) {
    const ObjectMatch match = findObject(typedName, window, file, screen);
    if (match.objectCode == kNotFound) return std::nullopt;
    return objectRefOf(match, window);
}

ObjectLookup lookUpObject(std::string_view typed, StarWindow& window, const CatalogueFile& file, Screen& screen) {
    ObjectLookup lookup;
    // The whole typed text is tried before it is cut to 8 characters, so a long name such as
    // "Rigil Kentaurus" is recognised.
    const NavigationalStar* star = navigationalStarNamed(typed);
    if (star != nullptr) {
        lookup.object = navigationalStarInWindow(*star, window, file, screen);
        if (lookup.object) {
            lookup.object->navigational = star;
            lookup.object->fullName = star->name;
            lookup.object->pageName = star->pageName;
            return lookup;
        }
    }
    // Not the navigational star's record (a user's catalogue that names its stars its own
    // way, VEGA without ALP LYR): the catalogue's own lookup.
    lookup.object = findObjectRef(objectNameOf(typed), window, file, screen);
    if (!lookup.object) {
        // The refusal is set only for a recognised almanac name. A plain miss leaves it empty, so
        // askForObject shows the question's own message.
        if (star != nullptr)
            lookup.refusal = std::string(star->name) + " (" + trimmed(star->catalogueName1) + ") is not in the star catalogue in use.";
        return lookup;
    }
    if (star == nullptr && lookup.object->isStar()) {
        // A beginning shared by navigational stars is ambiguous only among those the
        // catalogue in use holds.
        std::vector<const NavigationalStar*> candidates;
        // The first record number is remembered because navigationalStarInWindow may page a large
        // catalogue and move the records under the slot already found.
        const std::int16_t page = window.windowFirst;
        for (const NavigationalStar* c : navigationalStarsBeginning(typed))
            if (navigationalStarInWindow(*c, window, file, screen)) candidates.push_back(c);
        // For example, "DENE" finds a star through findObject but begins both Deneb and Denebola.
        // When the catalogue holds both, the object is dropped and the refusal names the two.
        if (candidates.size() >= 2) {
            std::string shown = trimmed(std::string(typed));
            lookup.object.reset();
            lookup.refusal = shown + " could mean " + alternativesText(candidates) + ".";
        } else if (window.windowFirst != page) {
            // The search paged through a large catalogue: the star found again in the
            // window as it now stands.
            lookup.object = findObjectRef(objectNameOf(typed), window, file, screen);
        }
    }
    return lookup;
}

std::optional<ObjectRef> askForObject(Screen& screen, StarWindow& window, const CatalogueFile& file,
                                      const ObjectQuestion& question) {
    for (;;) {
        // A blank answer ends the question with nothing.
        const std::string answer = askObjectAnswer(screen, question.emptyBefore, question.emptyAfter);
        const std::string typed = objectNameOf(answer);
        if (nonBlankCount(typed) == 0) return std::nullopt;
        // Only the all-upper or all-lower spelling names the list; "All" goes on to the lookup.
        if (question.navigationList && (typed == "ALL     " || typed == "all     ")) {
            ObjectRef list;
            list.kind = ObjectRef::Kind::NavigationList;
            list.name = typed;
            return list;
        }
        const ObjectLookup found = lookUpObject(answer, window, file, screen);
        if (!found.object) {
            // A refusal from the lookup gets "  Try again." added to it.
            screen.show(found.refusal.empty() ? question.notFound : std::string_view(found.refusal + "  Try again."));
            if (question.pauseWhenNotFound) pausePrompt(screen);
            continue;
        }
        // With no refusal function every found object is accepted. A refused object always gets
        // the pause, while the pause after a name that is not found depends on the question.
        const std::string_view refusal = question.refusal ? question.refusal(*found.object) : std::string_view{};
        if (refusal.empty()) return found.object;
        screen.show(refusal);
        pausePrompt(screen);
    }
}

}  // namespace sx
