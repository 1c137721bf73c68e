/*
 * Turns the desk's kept sights into the CSV text of a sights file and reads such text back. Both
 * directions walk the nine fields through fieldsOf in the order of kColumns, so the header, the
 * written rows and the read rows agree column for column.
 */
#include "desk/kept_sights.h"

#include <array>

#include "shell/csv.h"
#include "terminal/cp437.h"

namespace sx {

namespace {

constexpr std::array<std::string_view, 9> kColumns = {"body", "time", "hs", "limb", "ie", "eye_m", "temp_c",
                                                      "pressure_hpa", "zone"};

// Pointers into the sight in column order; changing this order or kColumns alone would put values
// under the wrong header.
std::array<std::string*, 9> fieldsOf(KeptSight& s) {
    return {&s.body, &s.time, &s.hs, &s.limb, &s.ie, &s.eye, &s.temperature, &s.pressure, &s.zone};
}

}  // namespace

std::string sightsFileText(const std::vector<KeptSight>& sights) {
    CsvTable csv(std::vector<std::string>(kColumns.begin(), kColumns.end()));
    // Each sight is copied because fieldsOf needs a non-const sight to point into.
    for (KeptSight s : sights) {
        for (const std::string* field : fieldsOf(s)) csv.text(*field);
        csv.endRow();
    }
    return csv.str();
}

// Reading is all or nothing: the first bad line sets problem and returns no sights.
std::vector<KeptSight> parseKeptSights(std::string_view text, const std::string& name, std::string& problem) {
    problem.clear();
    if (!isValidUtf8(text)) {
        problem = name + " is not a file of sights (not UTF-8)";
        return {};
    }
    std::vector<KeptSight> sights;
    std::vector<std::string> fields;
    std::size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        // A CRLF file reads like an LF file.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (number == 1) {
            if (!splitCsvRecord(line, fields) || fields.size() != kColumns.size() ||
                !std::equal(fields.begin(), fields.end(), kColumns.begin())) {
                problem = name + " line 1 is not the desk's header of sights (body,time,hs,limb,ie,eye_m,temp_c,pressure_hpa,zone)";
                return {};
            }
            continue;
        }
        // Blank lines after the header are skipped but still counted, so messages give the file's
        // own line numbers.
        if (line.empty()) continue;
        if (!splitCsvRecord(line, fields) || fields.size() != kColumns.size()) {
            problem = name + " line " + std::to_string(number) + " is not a sight of " + std::to_string(kColumns.size()) +
                      " fields";
            return {};
        }
        KeptSight s;
        const auto targets = fieldsOf(s);
        for (std::size_t k = 0; k < kColumns.size(); ++k) *targets[k] = fields[k];
        sights.push_back(std::move(s));
    }
    // Only empty text reaches here with number 0; a header with no rows gives no sights and no
    // problem.
    if (number == 0) problem = name + " is empty";
    return sights;
}

}  // namespace sx
