#include "shell/csv.h"

#include <charconv>
#include <cmath>

#include "terminal/cp437.h"

namespace sx {

namespace {

std::string quoted(std::string_view value) {
    if (value.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(value);
    std::string out = "\"";
    for (const char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

CsvTable::CsvTable(std::vector<std::string> columns) : columns_(columns.size()) {
    for (const std::string& name : columns) cell(quoted(name));
    endRow();
}

void CsvTable::cell(std::string_view raw) {
    if (filled_ > 0) out_ += ',';
    out_ += raw;
    ++filled_;
}

CsvTable& CsvTable::text(std::string_view value) {
    // Most cells need neither quotes nor a change: taken as they stand.
    bool plain = true;
    for (const char c : value) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || c == ',' || c == '"') {
            plain = false;
            break;
        }
    }
    if (plain) {
        cell(value);
        return *this;
    }
    // A text from a file (a catalogue's name, a sights file's cell) never carries its
    // control bytes into a table that a terminal may show.
    cell(quoted(withoutControls(value)));
    return *this;
}

CsvTable& CsvTable::number(double value, int decimals) {
    if (!std::isfinite(value)) return empty();
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc{}) return empty();
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    // No "-0.000": a value that rounds to zero is zero.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string_view::npos) text.remove_prefix(1);
    cell(text);
    return *this;
}

CsvTable& CsvTable::integer(long long value) {
    cell(std::to_string(value));
    return *this;
}

CsvTable& CsvTable::empty() {
    cell({});
    return *this;
}

void CsvTable::endRow() {
    while (filled_ < columns_) cell({});
    out_ += "\r\n";
    filled_ = 0;
}

std::string csvName(const std::string& name) {
    const auto last = name.find_last_not_of(' ');
    return utf8FromCp437(withoutControls(last == std::string::npos ? std::string{} : name.substr(0, last + 1)));
}

bool splitCsvRecord(std::string_view line, std::vector<std::string>& fields) {
    fields.clear();
    std::string field;
    bool quoted = false;
    for (std::size_t k = 0; k < line.size(); ++k) {
        const char c = line[k];
        if (quoted) {
            if (c == '"' && k + 1 < line.size() && line[k + 1] == '"') {
                field += '"';
                ++k;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(field);
    return !quoted;
}

}  // namespace sx
