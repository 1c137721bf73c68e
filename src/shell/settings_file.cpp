#include "shell/settings_file.h"

#include <vector>

#include "shell/number_input.h"
#include "shell/small_file.h"

namespace sx {

namespace {

// More than six lines of any sensible length; a larger file is not read beyond it.
constexpr std::size_t kMostBytesRead = 64 * 1024;

// Columns first..last (from 1) of a line; a short line reads as blanks there.
std::string_view columns(std::string_view line, std::size_t first, std::size_t last) {
    if (line.size() < first) return {};
    return line.substr(first - 1, last - first + 1);
}

}  // namespace

std::optional<ProgramState> parseSettings(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (lines.size() < 6 && start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = last ? text.size() : end + 1;
    }
    if (lines.size() < 6) return std::nullopt;

    ProgramState state;
    double* reals[] = {&state.startDate, &state.latitude, &state.longitude, &state.interval};
    for (std::size_t k = 0; k < 4; ++k) {
        const auto value = readFixedField(columns(lines[k], 20, 32), 5);
        if (!value) return std::nullopt;
        *reals[k] = *value;
    }
    std::int16_t* integers[] = {&state.lineCount, &state.timeZone};
    for (std::size_t k = 0; k < 2; ++k) {
        const auto value = readIntegerField(columns(lines[4 + k], 24, 26));
        if (!value) return std::nullopt;
        *integers[k] = *value;
    }
    return state;
}

std::vector<std::string> settingsWarnings(std::string_view text, const std::string& name) {
    static const char* const kWhat[] = {"start date", "latitude", "longitude", "interval", "number of lines", "time zone"};
    std::vector<std::string> warnings;
    std::size_t start = 0;
    for (int k = 0; k < 6 && start < text.size(); ++k) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        start = end + 1;
        const std::size_t first = k < 4 ? 20 : 24, last = k < 4 ? 32 : 26;
        const std::string range = "columns " + std::to_string(first) + "-" + std::to_string(last);
        const std::string where = name + " line " + std::to_string(k + 1) + " (" + kWhat[k] + "): ";
        // A digit outside the value columns is a number written where it is not read.
        bool outside = false;
        for (std::size_t c = 0; c < line.size(); ++c) {
            const bool inColumns = c + 1 >= first && c + 1 <= last;
            if (!inColumns && line[c] >= '0' && line[c] <= '9') outside = true;
        }
        const std::string_view field = columns(line, first, last);
        const bool blank = field.find_first_not_of(' ') == std::string_view::npos;
        if (outside) {
            warnings.push_back(where + "a number stands outside " + range + ", where the value is read");
        } else if (blank) {
            warnings.push_back(where + range + " are blank and read as 0");
        }
    }
    return warnings;
}

bool loadSettingsFile(Screen& screen, ProgramState& state, const std::string& path) {
    const SmallFile file = readSmallFile(path, kMostBytesRead);
    if (file.outcome == SmallFile::Outcome::Missing) return false;
    const std::string& text = file.text;
    const auto settings = file.outcome == SmallFile::Outcome::Read ? parseSettings(text) : std::nullopt;
    if (!settings) {
        screen.show("Error reading file SX.DFT!!!");
        screen.show("Built in default values will be used.");
        return false;
    }
    state = *settings;
    for (const std::string& warning : settingsWarnings(text, path)) screen.show(warning);
    return true;
}

}  // namespace sx
