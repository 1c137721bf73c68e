#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sx {

// A CSV table as RFC 4180 has it: records ended by CR LF, fields separated by commas, a
// field with a comma, a double quote or a line break in double quotes (its quotes
// doubled). Numbers are written as plain decimals, never with an exponent.
class CsvTable {
public:
    explicit CsvTable(std::vector<std::string> columns);

    CsvTable& text(std::string_view value);
    // A number with `decimals` decimals; an empty cell when it is not finite.
    CsvTable& number(double value, int decimals);
    CsvTable& integer(long long value);
    CsvTable& empty();
    // Ends the row; the cells not given are empty.
    void endRow();

    const std::string& str() const { return out_; }
    // The rows made so far (the header the first time), handed over and forgotten: a
    // long table is written as it is made.
    std::string take() { return std::exchange(out_, std::string{}); }

private:
    void cell(std::string_view raw);

    std::size_t columns_;
    std::size_t filled_ = 0;
    std::string out_;
};

// splitCsvRecord — the fields of one CSV record (its line end removed): double quotes
// protect commas and line breaks, "" is a quote. False when a quoted field is not closed.
bool splitCsvRecord(std::string_view line, std::vector<std::string>& fields);

// A name kept in code page 437 and padded with blanks, for a CSV cell: UTF-8, without
// its trailing blanks, its control characters shown as '?' (a name from a file must not
// reach a terminal as commands).
std::string csvName(const std::string& name);

}  // namespace sx
