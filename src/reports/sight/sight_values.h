#pragma once

#include <optional>
#include <string>

#include "shell/time_zone.h"

namespace sx {

// The values of a sight as the navigator writes them, read alike from the command line,
// a sights file and the desk's questions. Each reader throws UsageError naming `option`
// and the text when the text is not such a value.

// A text as a message shows it: control bytes made visible.
std::string shownValue(const std::string& text);

double parseNumber(const std::string& option, const std::string& text);
// A number that must lie within what the instrument or the sea can give; `what` names it
// in the message ("an air temperature in Celsius").
double parseNumberWithin(const std::string& option, const std::string& text, double low, double high,
                         const char* what);
// "34 12.3", "34°12.3'", "34.205": degrees, -5 to 90.
double parseAltitude(const std::string& option, const std::string& text);
// A latitude or longitude: degrees, or degrees and minutes with the hemisphere.
double parsePlace(const std::string& option, const std::string& text, char positive, char negative, double limit);
// "1.5 on", "2.0 off", or a signed number of minutes (positive: on the arc).
double parseIndexError(const std::string& option, const std::string& text);
// "2.5", "2.5m", "8ft": metres.
double parseEye(const std::string& option, const std::string& text);
// lower (LL, L) or upper (UL, U): whether it is the upper limb.
bool parseUpperLimb(const std::string& option, const std::string& text);

// Degrees from `low` to `high`: a number, or degrees and minutes ("104 30", "104°30'"),
// read whole; with E or W for a variation (`eastWest`; east positive: "5.5 W" is -5.5).
double parseDegrees(const std::string& option, const std::string& text, double low, double high, bool eastWest);

// A time as written: UT with "Z" or an offset; a zone time when a zone is given and the
// time carries no offset (a reading the zone's clock skips or shows twice gets a note
// saying how it was read); otherwise UT.
struct TimeRead {
    double ut = 0.0;
    bool zoneTime = false;
    std::string note;
};
TimeRead parseTime(const std::string& option, const std::string& text, const std::optional<TimeZone>& zone);
std::optional<TimeZone> parseZone(const std::string& option, const std::string& text);

}  // namespace sx
