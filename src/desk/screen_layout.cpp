#include "desk/screen_layout.h"

#include <algorithm>

#include "shell/formatting.h"

namespace sx {

namespace {

// Narrow rows inside a table (an empty row between days) that keep it one table.
constexpr std::size_t kMostNarrowRowsInsideATable = 2;
// A table with fewer wide rows than this is a sentence or two: wrapped, not folded.
constexpr std::size_t kLeastWideRowsOfATable = 3;
// The row labels repeated beside the folded columns are at most this wide.
constexpr std::size_t kMostLabelColumns = 16;

std::string rightTrimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

bool blankAt(const std::string& row, std::size_t column) { return column >= row.size() || row[column] == ' '; }

bool columnBlank(const std::vector<std::string>& rows, std::size_t column) {
    return std::all_of(rows.begin(), rows.end(), [&](const std::string& r) { return blankAt(r, column); });
}

void wrap(const std::string& row, std::size_t width, std::vector<std::string>& out) {
    const std::vector<std::string> rows = wrappedText(row, width);
    out.insert(out.end(), rows.begin(), rows.end());
}

// The table folded, or nothing when no column is blank in every row within the width.
bool fold(const std::vector<std::string>& rows, std::size_t width, std::vector<std::string>& out) {
    // The fold at a gap between columns (two blanks) rather than inside a value such as
    // "106 10.5", where one can be had.
    std::size_t cut = width;
    while (cut > width / 2 && !(columnBlank(rows, cut) && columnBlank(rows, cut - 1))) --cut;
    if (cut <= width / 2) {
        cut = width;
        while (cut > width / 2 && !columnBlank(rows, cut)) --cut;
    }
    if (cut <= width / 2) return false;
    // The row labels ("  1 00", "    01"): the columns up to the first column blank in
    // every row that comes after the first character of each row.
    std::size_t start = 0;
    for (const std::string& r : rows)
        if (const std::size_t first = r.find_first_not_of(' '); first != std::string::npos) start = std::max(start, first);
    std::size_t label = 0;
    for (std::size_t c = start + 1; c < std::min(cut, kMostLabelColumns); ++c) {
        if (columnBlank(rows, c)) {
            label = c;
            break;
        }
    }
    for (const std::string& r : rows) out.push_back(rightTrimmed(r.substr(0, cut)));
    std::vector<std::string> right;
    for (const std::string& r : rows)
        right.push_back(r.size() > cut ? rightTrimmed(r.substr(0, label) + r.substr(cut)) : std::string());
    out.emplace_back();
    const std::vector<std::string> laid = rowsForScreen(right, width);
    out.insert(out.end(), laid.begin(), laid.end());
    return true;
}

}  // namespace

std::vector<std::string> rowsForScreen(const std::vector<std::string>& rows, std::size_t width) {
    std::vector<std::string> out;
    const auto wide = [&](std::size_t k) { return rightTrimmed(rows[k]).size() > width; };
    std::size_t k = 0;
    while (k < rows.size()) {
        if (!wide(k)) {
            out.push_back(rows[k]);
            ++k;
            continue;
        }
        // The block of rows from this wide row to the last wide row that follows with no
        // more than a few narrow rows between.
        std::size_t end = k + 1, wideRows = 1;
        for (std::size_t j = k + 1; j < rows.size() && j - (end - 1) <= kMostNarrowRowsInsideATable + 1; ++j) {
            if (wide(j)) {
                end = j + 1;
                ++wideRows;
            }
        }
        const std::vector<std::string> block(rows.begin() + static_cast<std::ptrdiff_t>(k),
                                             rows.begin() + static_cast<std::ptrdiff_t>(end));
        if (wideRows < kLeastWideRowsOfATable || !fold(block, width, out)) {
            for (const std::string& r : block) {
                if (rightTrimmed(r).size() > width) {
                    wrap(r, width, out);
                } else {
                    out.push_back(r);
                }
            }
        }
        k = end;
    }
    return out;
}

}  // namespace sx
