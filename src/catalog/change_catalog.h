#pragma once

#include <string>
#include <vector>

#include "catalog/catalogue_file.h"
#include "catalog/object_lookup.h"
#include "shell/screen.h"

namespace sx {

// The file of each numbered catalogue (1 to 10), 16 characters, blank-padded:
// 1 STAR1.CAT (its first 200 records), 2 STAR1.CAT, 3 RADIO1.CAT, 4 MESSIER.CAT,
// 5 to 10 $USER.CAT.
std::string catalogueFileName(int catalogNumber);

// Where a numbered catalogue is looked for: the current directory, then the program's
// own catalogue folders (the catalogs folder beside a built program, and the installed
// data folder share/starcodexarium/catalogs).
std::string locateCatalogue(const std::string& fileName);

struct CatalogueSelection {
    bool loaded = false;    // the window now holds the new catalogue's first records
    bool complete = false;  // every record the header counts (up to 200) was read
    int headerCount = 0;    // the records the header counts
    std::string shownName;  // the file's name as the messages show it
};

// selectCatalogue — a catalogue by number or file name (`answer`, 16 characters as
// typed) into the star window, with the messages of Change Catalog on the screen, up to
// "Data for ... objects now in memory.".
CatalogueSelection selectCatalogue(Screen& screen, StarWindow& window, CatalogueFile& file, const std::string& answer);

// changeCatalog — the F9 activity: selects a catalogue by number or file name, checks its
// header, loads its first 200 records into the star window and, on request, lists it.
// The window goes on paging only the file it was loaded from: a new file that fails to
// open or has a bad header leaves the window and its file as they were (only the
// catalogue number changes).
void changeCatalog(Screen& screen, StarWindow& window, CatalogueFile& file);

}  // namespace sx
