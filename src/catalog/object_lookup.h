#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "astrometry/place_pipeline.h"
#include "catalog/catalogue_file.h"
#include "shell/screen.h"

namespace sx {

// What a typed name resolves to: 0..10 a body, -1..-200 the star in that slot of the star
// window, 99 not found.
constexpr std::int16_t kNotFound = 99;

// The in-memory star table: 200 slots and the counters that say which records of the
// selected catalogue they hold. Slot s (1-based) holds data record windowFirst + s - 1;
// slots after windowLast - windowFirst + 1 are stale and never searched.
struct StarWindow {
    static constexpr int kSlots = 200;

    std::array<CatalogueRecord, kSlots> slots;
    std::int16_t catalogNumber = 1;  // 1..10 a numbered catalogue, 99 a file named by the user
    std::int16_t firstRecord = 1;    // number of the first data record (always 1)
    std::int16_t lastRecord = 200;   // number of the last data record
    std::int16_t windowFirst = 1;    // record number in slot 1
    std::int16_t windowLast = 200;   // record number in the last filled slot

    // The window with the built-in catalogue 1: 200 bright stars, the 57 navigational
    // stars in slots 1 to 57.
    StarWindow();

    const CatalogueRecord& slot(int s) const { return slots[static_cast<std::size_t>(s - 1)]; }
    CatalogueRecord& slot(int s) { return slots[static_cast<std::size_t>(s - 1)]; }
    int filledSlots() const { return windowLast - windowFirst + 1; }
};

// A star's catalogue values as the place computation reads them.
astro::StarData starDataOf(const CatalogueRecord& record);

struct ObjectMatch {
    std::int16_t objectCode = kNotFound;
    std::string objectName = std::string(8, ' ');  // the stored name that matched
};

// A typed name as lookup takes it: its first 8 characters, blank-padded.
std::string objectNameOf(std::string_view typed);

char upperCaseLetter(char c);
// The number of the 8 positions that are not blank.
std::int16_t nonBlankCount(std::string_view name);
// How many non-blank typed characters match, in order, a prefix of the stored name whose
// blanks are skipped: "?" matches any character, "_" only a blank, a typed lower-case
// letter also the upper-case one.
std::int16_t matchCount(std::string_view typed, std::string_view stored);
// A record number typed in 8 characters (blanks ignored, sign leftmost); 0 for anything
// that is not a number or is beyond 16 bits.
std::int16_t parseRecordNumber(std::string_view field);

// The pattern at position 1..63 of the navigation list (the Navigation report's ALL):
// six bodies, then the 57 navigational stars.
std::string navigationListName(int position);
constexpr int kNavigationListLength = 63;

// loadNextCataloguePage — the next 200 records of the open catalogue file into the window
// (after the last page, the first again). A record that cannot be read ends the page with
// three message lines on the screen.
void loadNextCataloguePage(StarWindow& window, const CatalogueFile& file, Screen& screen);

// findObject — resolves a typed name: a record number inside the catalogue, else a body
// name, else a star name, paging through a catalogue larger than the window.
//   given:    typedName  the answer (its first 8 characters count)
//   returned: the object code and the stored name that matched
ObjectMatch findObject(std::string_view typedName, StarWindow& window, const CatalogueFile& file, Screen& screen);

}  // namespace sx
