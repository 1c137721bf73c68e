#include "shell/csv.h"

#include <algorithm>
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
    // The common case written at once: the value times 10^decimals rounded to a whole
    // number. Away from a half, that rounding of the computed product is the rounding of
    // the exact decimal value (the product is within half a unit in its last place of
    // it), and the text is the one the general conversion below gives.
    static constexpr double kScale[] = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (decimals >= 0 && decimals <= 9) {
        const double scaled = std::fabs(value) * kScale[decimals];
        const double whole = std::floor(scaled);
        if (scaled < 1e12 && std::fabs(scaled - whole - 0.5) > 1e-3) {
            const auto n = static_cast<unsigned long long>(whole) + (scaled - whole > 0.5 ? 1u : 0u);
            char digits[24];
            const auto written = std::to_chars(digits, digits + sizeof digits, n);
            std::string_view d(digits, static_cast<std::size_t>(written.ptr - digits));
            // The digits with zeros before them to make at least one digit before the point.
            const auto places = static_cast<std::size_t>(decimals);
            char all[24];
            const std::size_t count = std::max(d.size(), places + 1), zeros = count - d.size();
            for (std::size_t k = 0; k < zeros; ++k) all[k] = '0';
            for (std::size_t k = 0; k < d.size(); ++k) all[zeros + k] = d[k];
            char text[48];
            std::size_t length = 0;
            if (value < 0.0 && n != 0) text[length++] = '-';  // no "-0.000": what rounds to zero is zero
            for (std::size_t k = 0; k < count; ++k) {
                if (k == count - places && places > 0) text[length++] = '.';
                text[length++] = all[k];
            }
            cell(std::string_view(text, length));
            return *this;
        }
    }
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
