#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "almanac.h"
#include "catalog/object_ref.h"
#include "physical/physical_ephemeris.h"

namespace sx {

// The physical ephemeris and the daily configuration are computed at reduced accuracy.
inline constexpr astro::AccuracyLevel kPhysicalAccuracy = astro::AccuracyLevel::Reduced;

// Within this elongation (degrees) a body mostly north or south of the Sun is marked N or
// S rather than E or W.
inline constexpr double kNorthSouthElongation = 10.0;

enum class PhysicalTable { PlanetIllumination, MoonIllumination, Rotation };

struct PhysicalRequest {
    ObjectRef object;  // a planet other than the Earth, or the Moon
    PhysicalTable table = PhysicalTable::Rotation;
    double start = 0.0;  // Julian Date of the first row
    double step = 1.0;   // days
    int lines = 5;
};

struct PhysicalRow {
    double jd = 0.0;
    physical::PhysicalEphemeris values;
};

struct PhysicalRows {
    std::vector<PhysicalRow> rows;
    astro::RecordedMessages messages;  // why the table ended early
};

// The request of a table for `object` from the initial values: illumination (the
// Moon's own table for the Moon) or rotation.
PhysicalRequest physicalRequest(Almanac& almanac, const ObjectRef& object, bool illumination);

// computePhysicalRows — the rows of a Physical Ephemeris table; no screen, no file.
PhysicalRows computePhysicalRows(const PhysicalRequest& request, astro::AstrometryCaches& caches);
// printPhysicalRows — the title, headings and rows as report lines.
void printPhysicalRows(const PhysicalRequest& request, const PhysicalRows& rows, ReportLines& out);
// The message refusing an object without a physical ephemeris, or empty.
std::string_view physicalRefusal(const ObjectRef& object);

// physicalEphemerisReport — the F4 activity: the illumination (or, for the Moon, its
// own illumination table) or the rotation quantities of a planet or the Moon, at the
// start date, interval and number of lines of the initial values.
void physicalEphemerisReport(Almanac& almanac);

// One body of the daily configuration.
struct ConfigurationRow {
    std::string name;            // 8 characters
    bool isSun = false, isMoon = false;
    double ra = 0.0, dec = 0.0;  // apparent place, radians
    double distance = 0.0;       // AU
    double hourAngleDifference = 0.0;  // hours, the Sun's right ascension minus the body's
    double elongation = 0.0;     // degrees, negative east of the Sun
    char direction = ' ';        // E, W, or N, S near the Sun
    double moonAngle = 0.0;      // the Moon: difference of ecliptic longitude from the Sun, degrees
    double magnitude = 0.0, diameter = 0.0, illuminatedFraction = 0.0;  // mag, arcseconds, 0..1
};

struct ConfigurationTable {
    std::vector<ConfigurationRow> rows;  // from the farthest west of the Sun to the farthest east
    bool complete = true;                // false when a place was refused: no rows are shown
    astro::RecordedMessages messages;
};

// The Sun, the Moon and seven planets, as the configuration names them.
std::vector<ObjectRef> configurationBodies(StarWindow& window, const CatalogueFile& file, Screen& screen);
// computeConfiguration — the rows at one TDT instant; the Sun must be the first body.
ConfigurationTable computeConfiguration(double jd, const std::vector<ObjectRef>& bodies, astro::AstrometryCaches& caches);
// printConfiguration — the title, headings and rows as report lines.
void printConfiguration(double jd, const ConfigurationTable& table, ReportLines& out);

// dailyConfigurationReport — the F8 activity: the Sun, the Moon and seven planets at the
// start date, ordered from the farthest west of the Sun to the farthest east, with the
// Moon's phase.
void dailyConfigurationReport(Almanac& almanac);

// The word for the Moon's phase from its difference of ecliptic longitude from the Sun
// (degrees, negative east of the Sun): 11 characters.
const char* moonPhaseWord(double moonAngle);

}  // namespace sx
