#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/time_zone.h"

namespace sx {

// The values a navigator or an observer keeps at the desk between one task and the next:
// the ship's clock and zone, the DR, and what every sight needs. Each is kept as it was
// typed (UTF-8), read as the command line reads its option, and given to the reports as
// that option's value; an empty text is a value not set.
enum class ObserverField { ShipTime, Zone, Latitude, Longitude, Eye, IndexError, Temperature, Pressure };
constexpr std::size_t kObserverFields = 8;

struct ObserverValues {
    std::array<std::string, kObserverFields> text;

    const std::string& operator[](ObserverField f) const { return text[static_cast<std::size_t>(f)]; }
    std::string& operator[](ObserverField f) { return text[static_cast<std::size_t>(f)]; }
    bool isSet(ObserverField f) const { return !(*this)[f].empty(); }
    // The zone of the values, when one is set and read.
    std::optional<TimeZone> zone() const;
};

// The name of a value in the settings file ("ship_time", "zone", "lat", ...).
std::string_view fieldKey(ObserverField field);

// fieldProblem — the message the command line would give for `text` as the value of
// `field` (its option's reader and range), or nothing when it reads it. The ship's time
// is a date, or a date and time, of the zone's clock: no Z or offset.
std::string fieldProblem(ObserverField field, const std::string& text);

// How a value reads back to the user: "41°52.8'N", "2.50 m", "1.5' off the arc",
// "ZD +5 (UT = zone time + 5 h)"; code page 437. Empty when not set.
std::string valueAsRead(ObserverField field, const std::string& text);

// The settings file: one "name = value" line a value, the values as typed; lines that
// begin with # are comments.
std::string settingsText(const ObserverValues& values);

// What a settings file gave: the values it holds, and one message a line that could not
// be read (that value is then not set; the others are kept).
struct ObserverSettings {
    ObserverValues values;
    std::vector<std::string> problems;
};
ObserverSettings parseObserverSettings(std::string_view text, const std::string& name);

// The date of the ship's time, "yyyy-mm-dd", and the year.
std::string shipDate(const std::string& shipTime);
int shipYear(const std::string& shipTime);

}  // namespace sx
