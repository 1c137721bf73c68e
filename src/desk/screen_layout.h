#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace sx {

// rowsForScreen — the visible text of report rows laid out for a screen `width` columns
// wide, so that nothing wraps in the terminal and every row the pager counts is one row:
// - a table wider than the screen (three or more wide rows, with a column blank in every
//   row at or before `width`) is folded there: its left part first, then, after an
//   empty row, the columns beyond the fold under the table's first column (the row
//   labels: "  1 00", "    01"), folded again while still too wide;
// - any other wider row is wrapped at its last blank that fits (or at `width` when it
//   has none), the rest indented three columns more than the row.
// Rows that fit are kept as they are; text is code page 437, one byte a column.
std::vector<std::string> rowsForScreen(const std::vector<std::string>& rows, std::size_t width = 80);

}  // namespace sx
