/*
 * Converts between CSV text and catalogue files. parseCatalogueCsv checks each data row and builds
 * CatalogueRecords, stopping at the first bad row and naming its line. writeCatalogueFile prepends
 * the header, encodes every record and passes the whole byte string to writeWholeFile in one call.
 * listCatalogueAsCsv goes the other way: it opens a file with CatalogueFile, reads as many data
 * records as the header counts, and prints each number with the fewest digits that read back to
 * the same value.
 */
#include "catalog/catalogue_maker.h"

#include "shell/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "catalog/object_lookup.h"
#include "shell/csv.h"
#include "terminal/cp437.h"

namespace sx {

namespace {


// Only blanks and tabs are removed; a field of nothing but blanks becomes empty.
std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return std::string(s.substr(first, last - first + 1));
}

// from_chars does not accept a leading '+', so one is skipped here. The whole trimmed text must be
// used up and the value must be finite, so "+1.5" gives 1.5 while "1.5x", "nan" and "inf" fail.
bool readNumber(const std::string& text, double& value) {
    const std::string t = trimmed(text);
    if (t.empty()) return false;
    const char* begin = t.data();
    if (*begin == '+') ++begin;
    const auto result = std::from_chars(begin, t.data() + t.size(), value);
    return result.ec == std::errc{} && result.ptr == t.data() + t.size() && std::isfinite(value);
}

// The name is converted to code page 437 before padding, so its 8 characters are counted in the
// bytes the file stores.
std::string name8(const std::string& field) {
    std::string name = cp437(trimmed(field));
    name.resize(8, ' ');
    return name;
}

// A number with all the digits it needs to come back the same (as a double, or as the
// 32-bit real the catalogue holds).
template <typename Real>
std::string shortest(Real value) {
    // With no precision given, to_chars writes the shortest text that reads back to the same
    // value, using the float's own precision for a float, so 0.1f prints as "0.1".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A field holding a comma or a quote is wrapped in quotes and each quote doubled, so AB"C becomes
// "AB""C".
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"") == std::string::npos) return text;
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string rightTrimmed(const std::string& name) {
    const auto last = name.find_last_not_of(' ');
    return last == std::string::npos ? std::string{} : name.substr(0, last + 1);
}

// A stored name for the listing: UTF-8 without its padding; a control character, which
// a catalogue made elsewhere may hold, shown as '?' so that it cannot reach a terminal.
std::string shownName(const std::string& name) { return utf8FromCp437(withoutControls(rightTrimmed(name))); }

}  // namespace

CatalogueCsv parseCatalogueCsv(std::string_view text) {
    CatalogueCsv out;
    std::vector<std::string> fields;
    std::size_t start = 0;
    int lineNumber = 0;
    bool header = true;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // A file with CRLF line endings leaves a '\r' before each '\n'.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (header) {
            header = false;
            continue;  // the column names
        }
        if (trimmed(line).empty()) continue;
        // Clears what was read so far, so a bad row yields only the error and no records.
        auto fail = [&](const std::string& reason) {
            out.records.clear();
            out.error = "line " + std::to_string(lineNumber) + ": " + reason;
            return out;
        };
        if (!splitCsvRecord(line, fields)) return fail("a quoted field is not closed");
        if (fields.size() < 10) return fail("missing fields (10 expected, " + std::to_string(fields.size()) + " found)");
        if (fields.size() > 10) return fail("too many fields (10 expected)");
        // The check runs before the push, so row 32767 is kept and row 32768 fails.
        if (static_cast<int>(out.records.size()) >= kMostCatalogueRecords)
            return fail("more than " + std::to_string(kMostCatalogueRecords) + " rows");

        CatalogueRecord r;
        static const char* const kNameColumns[] = {"name1", "name2", "name3"};
        for (std::size_t k = 0; k < 3; ++k) {
            // A longer name would be cut into another name than the one given.
            if (cp437(trimmed(fields[k])).size() > 8)
                return fail(std::string(kNameColumns[k]) + " is longer than 8 characters: \"" + trimmed(fields[k]) + "\"");
        }
        r.name1 = name8(fields[0]);
        r.name2 = name8(fields[1]);
        r.name3 = name8(fields[2]);
        static const char* const kColumns[] = {"ra_hours", "dec_degrees", "pm_ra_s_per_century",
                                               "pm_dec_arcsec_per_century", "parallax_arcsec",
                                               "radial_velocity_km_s", "magnitude"};
        double values[7] = {};
        for (int k = 0; k < 7; ++k) {
            const std::string& field = fields[static_cast<std::size_t>(3 + k)];
            // From proper motion onwards a column may be empty and keeps the 0 that values starts
            // with; right ascension and declination must be given.
            if (k >= 2 && trimmed(field).empty()) continue;  // optional: 0
            if (trimmed(field).empty()) return fail(std::string(kColumns[k]) + " is missing");
            if (!readNumber(field, values[k]))
                return fail(std::string(kColumns[k]) + " is not a number: \"" + trimmed(field) + "\"");
        }
        // The upper bound is exclusive: 24 is refused while 0 is accepted.
        if (values[0] < 0.0 || values[0] >= 24.0) return fail("ra_hours outside 0 to 24 hours");
        if (values[1] < -90.0 || values[1] > 90.0) return fail("dec_degrees outside -90 to +90 degrees");
        r.rightAscension = values[0];
        r.declination = values[1];
        r.properMotionRA = values[2];
        r.properMotionDec = values[3];
        r.parallax = static_cast<float>(values[4]);
        r.radialVelocity = static_cast<float>(values[5]);
        r.magnitude = static_cast<float>(values[6]);
        out.records.push_back(r);
    }
    // header is still true only when no line was read at all; a text holding just the header row
    // gives no records and no error.
    if (header) out.error = "the file is empty (a header row and data rows are expected)";
    return out;
}

std::string writeCatalogueFile(const std::string& path, std::string_view catalogueId,
                               const std::vector<CatalogueRecord>& records) {
    if (catalogueId.find_first_not_of(' ') == std::string_view::npos) return "the catalogue ID is blank";
    if (catalogueId.size() > 60) return "the catalogue ID is longer than 60 characters";
    if (records.empty()) return "no data records";
    if (static_cast<int>(records.size()) > kMostCatalogueRecords) return "more than 32767 records";

    char count[16];
    // %8d right-aligns the count in 8 characters, so 3 records give seven blanks followed by "3".
    std::snprintf(count, sizeof count, "%8d", static_cast<int>(records.size()));
    // encodeHeader pads or cuts the converted ID to 60 bytes.
    std::string bytes = encodeHeader(count, cp437(catalogueId));
    for (const CatalogueRecord& r : records) bytes += encodeRecord(r);

    // Into a new file beside the target, created exclusively, then renamed over it: never
    // half a catalogue, and never a file reached through a planted link.
    const FileResult written = writeWholeFile(path, bytes);
    if (!written.ok) return path + ": " + written.reason;
    return {};
}

std::string listCatalogueAsCsv(const std::string& path, std::string& csv) {
    CatalogueFile file;
    const CatalogueFile::Result opened = file.open(path);
    if (!opened.ok) return path + ": " + opened.reason;
    const auto header = file.readHeader();
    if (!header) return path + ": no header record";
    const int count = parseRecordNumber(header->recordCount);
    if (count < 1) return path + ": the header counts no records";
    // Rows are appended as they are read, so after an error csv still holds the header and every
    // row before the bad record.
    csv = std::string(kCatalogueCsvHeader) + "\n";
    for (int k = 1; k <= count; ++k) {
        const auto r = file.readData(k);
        if (!r) {
            return path + ": the header counts " + std::to_string(count) + " records, record " + std::to_string(k) +
                   " cannot be read";
        }
        csv += csvField(shownName(r->name1)) + "," + csvField(shownName(r->name2)) +
               "," + csvField(shownName(r->name3)) + "," + shortest(r->rightAscension) + "," +
               shortest(r->declination) + "," + shortest(r->properMotionRA) + "," + shortest(r->properMotionDec) +
               "," + shortest(r->parallax) + "," + shortest(r->radialVelocity) + "," + shortest(r->magnitude) + "\n";
    }
    return {};
}

}  // namespace sx
