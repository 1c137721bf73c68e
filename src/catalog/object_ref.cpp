#include "catalog/object_ref.h"

#include "shell/menus.h"

namespace sx {

ObjectRef objectRefOf(const ObjectMatch& match, const StarWindow& window) {
    ObjectRef ref;
    ref.name = match.objectName;
    if (match.objectCode < 0) {
        ref.kind = ObjectRef::Kind::Star;
        ref.slot = -match.objectCode;
        ref.star = starDataOf(window.slot(ref.slot));
    } else {
        ref.body = static_cast<astro::Body>(match.objectCode);
    }
    return ref;
}

std::optional<ObjectRef> findObjectRef(std::string_view typedName, StarWindow& window, const CatalogueFile& file,
                                       Screen& screen) {
    const ObjectMatch match = findObject(typedName, window, file, screen);
    if (match.objectCode == kNotFound) return std::nullopt;
    return objectRefOf(match, window);
}

std::optional<ObjectRef> askForObject(Screen& screen, StarWindow& window, const CatalogueFile& file,
                                      const ObjectQuestion& question) {
    for (;;) {
        const std::string typed = askObjectName(screen, question.emptyBefore, question.emptyAfter);
        if (nonBlankCount(typed) == 0) return std::nullopt;
        if (question.navigationList && (typed == "ALL     " || typed == "all     ")) {
            ObjectRef list;
            list.kind = ObjectRef::Kind::NavigationList;
            list.name = typed;
            return list;
        }
        const std::optional<ObjectRef> found = findObjectRef(typed, window, file, screen);
        if (!found) {
            screen.show(question.notFound);
            if (question.pauseWhenNotFound) pausePrompt(screen);
            continue;
        }
        const std::string_view refusal = question.refusal ? question.refusal(*found) : std::string_view{};
        if (refusal.empty()) return found;
        screen.show(refusal);
        pausePrompt(screen);
    }
}

}  // namespace sx
