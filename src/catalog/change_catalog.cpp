/*
 * Lets the user pick a catalogue by number or by file name, loads its first records into the star
 * window, and can list the whole catalogue. changeCatalog prompts for the choice. selectCatalogue
 * opens the file into a separate CatalogueFile and checks its header; only then does it swap it
 * into the caller's file and fill the window slots from data record 1. listCatalogue reads the
 * names and coordinates of every record the header counts directly from the file, not from the
 * window.
 */
#include "catalog/change_catalog.h"

#include <algorithm>

#include "shell/formatting.h"
#include "shell/install_paths.h"
#include "shell/menus.h"

namespace sx {

namespace {

const std::string kAsterisks(60, '*');
// The width of a typed answer and of a catalogue file name.
constexpr std::size_t kNameLength = 16;

std::string padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

std::string withoutTrailingBlanks(const std::string& text) {
    const auto last = text.find_last_not_of(' ');
    return last == std::string::npos ? std::string{} : text.substr(0, last + 1);
}

void errorBlock(Screen& screen, const Line& middle) {
    screen.show(kAsterisks);
    screen.show(middle);
    screen.show(kAsterisks);
}

// The listing of every record the header counts, read straight from the file.
void listCatalogue(Screen& screen, int count, const CatalogueFile& file, const std::string& name) {
    screen.show(Line().x(23).a("Catalog File ").a(16, name));
    screen.showEmpty();
    screen.show(Line()
                    .x(1).a("Number")
                    .x(3).a("Name 1")
                    .x(5).a("Name 2")
                    .x(5).a("Name 3")
                    .x(6).a("RA (J2000.0)")
                    .x(3).a("DEC (J2000.0)"));
    screen.showEmpty();
    for (int i = 1; i <= count; ++i) {
        // The first 40 bytes hold the three names, the right ascension and the declination, which
        // is all the listing shows. They are padded with zero bytes to 68 so decodeRecord accepts
        // them, and the fields not read decode as zero.
        const auto bytes = file.readRecordBytes(static_cast<std::int64_t>(i) + 1, 40);
        if (!bytes) {
            // A header that counts more records than the file holds: say so once.
            screen.show(Line().i(6, i).x(3).a("** records from here on cannot be read from the file **"));
            break;
        }
        std::string full = *bytes;
        full.resize(CatalogueFile::kRecordBytes, '\0');
        const CatalogueRecord r = decodeRecord(full);
        screen.show(Line()
                        .i(6, i)
                        .x(3).a(r.name1)
                        .x(3).a(r.name2)
                        .x(3).a(r.name3)
                        .a(16, formatSexagesimal(r.rightAscension, Sexagesimal::HoursAsTime, SignColumn::None, 2, 4, 16))
                        .a(16, formatSexagesimal(r.declination, Sexagesimal::DegreesAsArc, SignColumn::PlusMinus, 2, 3, 16)));
    }
}

}  // namespace

// Numbers 1 and 2 share one file, and any number outside 1 to 4 gives the user catalogue name;
// every name is blank-padded to 16 characters.
std::string catalogueFileName(int catalogNumber) {
    switch (catalogNumber) {
        case 1:
        case 2:
            return padded("STAR1.CAT", kNameLength);
        case 3:
            return padded("RADIO1.CAT", kNameLength);
        case 4:
            return padded("MESSIER.CAT", kNameLength);
        default:
            return padded("$USER.CAT", kNameLength);
    }
}

// A file of that name in the current directory takes precedence over the shipped one. If neither
// exists, the name comes back unchanged, so the open that follows reports the error.
std::string locateCatalogue(const std::string& fileName) {
    if (isRegularFile(fileName)) return fileName;
    const std::string shipped = findShippedFile("catalogs", fileName);
    return shipped.empty() ? fileName : shipped;
}

CatalogueSelection selectCatalogue(Screen& screen, StarWindow& window, CatalogueFile& file, const std::string& answer) {
    CatalogueSelection selection;

    const int n = parseRecordNumber(answer.substr(0, 8));
    // Numbers above 9 are stored as 10; a value below 1 takes the file-name branch below.
    window.catalogNumber = static_cast<std::int16_t>(n > 9 ? 10 : n);
    std::string name;
    std::string path;
    if (window.catalogNumber >= 1) {
        name = catalogueFileName(window.catalogNumber);
        path = locateCatalogue(withoutTrailingBlanks(name));
    } else {
        window.catalogNumber = 99;
        name = answer;
        path = withoutTrailingBlanks(name);  // a file named by the user is opened as typed
    }

    const std::string shownName = screen.shownTypedText(name);
    selection.shownName = shownName;
    // The file is opened apart from the caller's file, so one that fails to open or has a bad
    // header leaves the caller's file as it was.
    CatalogueFile candidate;
    if (!candidate.open(path).ok) {
        errorBlock(screen, Line().x(5).a(" Error opening catalog file: ").a(shownName));
        return selection;
    }
    screen.show(" Successfully opened catalog file: " + shownName);
    const auto header = candidate.readHeader();
    int count = header ? parseRecordNumber(header->recordCount) : 0;
    if (!header || count < 1 || header->catalogueId.find_first_not_of(' ') == std::string::npos) {
        errorBlock(screen, Line().x(5).a(" Error in header record in catalog file: ").a(shownName));
        return selection;
    }
    // For catalogue 1 the count is 200, whatever the header says.
    if (window.catalogNumber == 1) count = 200;
    screen.show(" Catalog ID is: " + header->catalogueId);
    screen.show(Line().a(" Number of data records to be processed is: ").i(5, count));

    // From here the window belongs to the new file.
    file.swap(candidate);
    // After the swap, candidate holds the previous catalogue's descriptor, and closing it releases
    // that file.
    candidate.close();
    // Only as many records as the window has slots are loaded now; the rest stay in the file.
    const int wanted = std::min(count, static_cast<int>(StarWindow::kSlots));
    int loaded = wanted;
    int present = count;  // the records the file really holds, as far as known
    bool complete = true;
    for (int k = 1; k <= wanted; ++k) {
        const auto record = file.readData(k);
        if (!record) {
            errorBlock(screen, Line().x(6).a("Error at record ").i(3, k + 1).a(" in catalog file ").a(shownName));
            // loaded never drops below 1. If data record 1 is missing, slot 1 is blanked and the
            // window shows that one empty slot; if record 5 is missing, loaded and present both
            // become 4.
            loaded = std::max(k - 1, 1);
            // The file ends (or cannot be read) before record k: nothing beyond is paged
            // to, and no slot keeps a star of the catalogue before.
            present = k - 1;
            if (k == 1) window.slot(1) = CatalogueRecord{};
            complete = false;
            break;
        }
        window.slot(k) = *record;
    }
    window.firstRecord = 1;
    window.lastRecord = static_cast<std::int16_t>(present);
    window.windowFirst = 1;
    window.windowLast = static_cast<std::int16_t>(loaded);
    screen.show(Line().a(" Data for ").i(3, window.windowLast).a(complete ? " objects now in memory." : " Objects now in memory."));
    selection.loaded = true;
    selection.complete = complete;
    selection.headerCount = count;
    return selection;
}

void changeCatalog(Screen& screen, StarWindow& window, CatalogueFile& file) {
    screen.showCursor();
    screen.prompt(" Enter catalog number or file name of catalog: ");
    // A file name stays in the bytes typed; messages show it in the screen's characters.
    const std::string answer = screen.paddedTypedText(screen.readTypedAnswer(kNameLength), kNameLength);
    screen.hideCursor();
    // An empty or all-blank answer leaves the catalogue unchanged.
    if (answer.find_first_not_of(' ') == std::string::npos) return;
    const CatalogueSelection selection = selectCatalogue(screen, window, file, answer);
    if (!selection.loaded) return;
    screen.showEmpty();

    screen.showCursor();
    screen.prompt(" Display list of all objects in catalog? [Yes / No]: ");
    const char yes = screen.readOneCharacter();
    screen.hideCursor();
    if (yes != 'Y' && yes != 'y') return;
    // The listing uses the header's count (200 for catalogue 1), not the number of slots loaded.
    listCatalogue(screen, selection.headerCount, file, selection.shownName);
    pausePrompt(screen);
}

}  // namespace sx
