#include "astrometry/edition_library.h"

#include "astrometry/calendar.h"

namespace sx::astro {

int calendarYearOf(double jd) { return static_cast<int>(civilDateOfJulian(jd).year); }

const Edition* EditionLibrary::edition(int year) {
    if (year < kFirstEditionYear || year > kLastEditionYear) return nullptr;
    if (year == builtinEdition().year) return &builtinEdition();
    if (const auto found = loaded_.find(year); found != loaded_.end()) return found->second.get();
    EditionLoad load = loadEdition(path_, year);
    if (!load.error.empty()) {
        error_ = "edition file " + path_ + " " + load.error;
        return nullptr;
    }
    const Edition* edition = load.edition.get();
    loaded_.emplace(year, std::move(load.edition));
    return edition;
}

void EditionLibrary::releaseOutside(int first, int last, const Edition* inUse) {
    for (auto it = loaded_.begin(); it != loaded_.end();) {
        if ((it->first < first || it->first > last) && it->second.get() != inUse)
            it = loaded_.erase(it);
        else
            ++it;
    }
}

}  // namespace sx::astro
