// The almanac-tables command: the yearly tables as text, CSV or PDF.
#include <cmath>
#include <string>
#include <vector>

#include "astrometry/calendar.h"
#include "catalog/object_lookup.h"
#include "reports/almanac/almanac_pages.h"
#include "reports/almanac/almanac_pdf.h"
#include "reports/almanac_tables/tables_typeset.h"
#include "reports/almanac_tables/yearly_tables.h"
#include "shell/csv.h"
#include "shell/whole_file.h"
#include "terminal/cp437.h"

namespace sx {

namespace {

// The Sun's mean semidiameter over the months given (1..12), at 0h UT of their 15th days,
// from the book's 16' 01.18" at 1 AU, rounded to the 0.1' the tables print: with it the
// lower and the upper limb (2 SD apart, a whole number of tenths) change at the same
// altitudes, one critical table for both, as the book's.
double meanSunSd(int year, const std::vector<int>& months, astro::AstrometryCaches& caches, astro::MessageSink& messages) {
    double sum = 0.0;
    for (const int m : months) {
        const double ut = astro::julianDateOf(year, m, 15);
        astro::useEditionFor(caches, ut);
        const astro::Place p = astro::PlaceComputer(astro::AccuracyLevel::Full, caches, messages)
                                   .placeOfObject(caches.edition->tdtOfUt(ut), astro::kApparentPlace,
                                                  static_cast<std::int16_t>(astro::Body::Sun));
        sum += almanac_convention::kSunSemidiameterAt1AuArcsec / p.distance / 60.0;
    }
    return std::round(sum / static_cast<double>(months.size()) * 10.0) / 10.0;
}

int runAlmanacTables(BatchRun& run) {
    Almanac& almanac = run.almanac;
    if (almanac.caches.library != nullptr) throw UsageError{"almanac-tables needs --year Y (1961 to 2058)"};
    const std::optional<std::string> output = run.arguments.value("--output");
    if (run.format == OutputFormat::Pdf && !output) throw UsageError{"--format pdf needs --output FILE"};
    const int year = almanac.caches.edition->year;
    const std::optional<ObjectRef> polaris =
        findObjectRef("POLARIS ", almanac.starWindow, almanac.catalogueFile, almanac.screen);
    if (!polaris) return run.refuse("POLARIS is not in the star catalogue.");
    astro::RecordedMessages messages;
    const PolarisTables polarisTables = computePolarisTables(year, *polaris, almanac.caches, messages);
    const double winter = meanSunSd(year, {1, 2, 3, 10, 11, 12}, almanac.caches, messages);
    const double summer = meanSunSd(year, {4, 5, 6, 7, 8, 9}, almanac.caches, messages);
    if (!polarisTables.complete || !messages.texts.empty()) {
        run.messages(messages);
        return 1;
    }
    std::vector<TableBlock> blocks = polarisBlocks(polarisTables);
    blocks.push_back(incrementsBlock());
    for (TableBlock& b : altitudeBlocks(winter, summer)) blocks.push_back(std::move(b));

    if (run.format == OutputFormat::Csv) {
        CsvTable csv({"table", "row", "column", "value"});
        for (const TableBlock& b : blocks)
            for (const TableCell& c : b.cells) csv.text(c.table).text(c.row).text(c.column).number(c.value, 4).endRow();
        if (output) {
            const FileResult written = writeWholeFile(*output, csv.str());
            if (!written.ok) {
                almanac.screen.show("Cannot write " + *output + ": " + written.reason + ".");
                return 1;
            }
        } else {
            run.csv = csv.str();
        }
        return 0;
    }
    if (run.format == OutputFormat::Pdf) {
        PdfPages pdf;
        FileResult written = pdf.open(*output, run.letterPaper(),
                                      "Starcodexarium: the navigator's yearly tables");
        if (written.ok) {
            for (const std::vector<draw::Command>& page : typesetYearlyTables(polarisTables, blocks, pdf.width(), pdf.height()))
                pdf.addDrawnPage(page);
            written = pdf.finish();
        }
        if (!written.ok) {
            almanac.screen.show("Cannot write " + *output + ": " + written.reason + ".");
            return 1;
        }
        return 0;
    }
    std::string text;
    const bool utf8 = almanac.screen.console().typesUtf8();
    for (const TableBlock& b : blocks) {
        for (const std::string& line : b.lines) {
            const std::string shown = withoutControls(line);
            if (output) {
                text += (utf8 ? utf8FromCp437(shown) : narrowFromCp437(shown, {})) + "\n";
            } else {
                run.text.report(Line().x(1).a(shown));
            }
        }
        if (output) {
            text += "\n";
        } else {
            run.text.reportEmpty();
        }
    }
    if (output) {
        const FileResult written = writeWholeFile(*output, text);
        if (!written.ok) {
            almanac.screen.show("Cannot write " + *output + ": " + written.reason + ".");
            return 1;
        }
    }
    return 0;
}

}  // namespace

const ReportDescription& almanacTablesDescription() {
    static const ReportDescription description{
        "almanac-tables",
        "the yearly tables of the navigator's almanac: Polaris, increments, altitude corrections",
        0,
        {},
        {{"--output", "FILE", "write FILE (needed for pdf)", {}, false},
         kPaperOption},
        "  starcodexarium --year 2027 almanac-tables --format pdf --output tables2027.pdf\n",
        nullptr,
        runAlmanacTables,
        32767,
        true};
    return description;
}

}  // namespace sx
