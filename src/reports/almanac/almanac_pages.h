#pragma once

#include <array>
#include <string>
#include <vector>

#include "almanac.h"
#include "catalog/object_ref.h"
#include "navigation/altitude_corrections.h"
#include "events/altitude_events.h"
#include "reports/report.h"

namespace sx {

// The daily pages of the navigator's almanac: for three days (an opening), hour by hour,
// the Greenwich hour angle and declination of Aries, the Sun, the Moon and the four
// navigational planets; the stars' sidereal hour angles and declinations; and the times
// of sunrise, sunset, twilight, moonrise and moonset at the standard latitudes.

// The conventions of the printed almanac, each a named value with its source.
namespace almanac_convention {
// The Moon's horizontal parallax is formed with the Earth's equatorial radius (IAU 1976
// system of constants, as the Nautical Almanac's explanation gives it), km.
inline constexpr double kEarthEquatorialRadiusKm = 6378.14;
// The Moon's semidiameter from its horizontal parallax: SD = 0.2725 HP (the ratio of the
// Moon's radius to the Earth's equatorial radius, 1738 / 6378.14), as the altitude
// corrections take it.
inline constexpr double kMoonSdPerHp = altitude_convention::kMoonSdPerHp;
// The Sun's semidiameter at 1 AU as the nautical almanac takes it, 16' 01.18" (its pages'
// SD is 961.18" / r; the 959.63" of the astronomical constants makes one printed SD in
// three 0.1' low).
inline constexpr double kSunSemidiameterAt1AuArcsec = 961.18;
// v is the excess of the hourly change of GHA over 15 degrees for the Sun and planets and
// over 14 degrees 19.0' for the Moon (the increments tables' own rates), minutes of arc.
inline constexpr double kPlanetHourlyGhaArcmin = 15.0 * 60.0;
inline constexpr double kMoonHourlyGhaArcmin = 14.0 * 60.0 + 19.0;
// The standard latitudes of the rise, set and twilight tables, degrees (north positive).
inline constexpr std::array<double, 31> kStandardLatitudes = {
    72, 70, 68, 66, 64, 62, 60, 58, 56, 54, 52, 50, 45, 40, 35, 30,
    20, 10, 0, -10, -20, -30, -35, -40, -45, -50, -52, -54, -56, -58, -60};
}  // namespace almanac_convention

// One hour of one body: the tabulated values (minutes of arc rounded as printed come from
// these by formatting).
struct HourValue {
    double gha = 0.0;  // degrees 0..360
    double dec = 0.0;  // degrees
    double v = 0.0;    // minutes of arc: the excess of the next hour's change of GHA
    double d = 0.0;    // minutes of arc: the next hour's change of Dec (the Moon: of |Dec|)
    // The next hour's change of |Dec| for every body, minutes of arc: d with the book's
    // sign, positive when the declination grows away from the equator (added to the
    // tabulated Dec of the same name), as the tables of numbers give it.
    double dOfAbs = 0.0;
    double hp = 0.0;   // the Moon: horizontal parallax, minutes of arc
};

enum class PageBody { Aries, Sun, Moon, Venus, Mars, Jupiter, Saturn };
inline constexpr std::array<PageBody, 7> kPageBodies = {PageBody::Aries, PageBody::Sun,     PageBody::Moon,
                                                        PageBody::Venus, PageBody::Mars,    PageBody::Jupiter,
                                                        PageBody::Saturn};
const char* pageBodyName(PageBody body);

struct PageDay {
    double midnight = 0.0;  // UT Julian Date of 0h
    // By body (the order of kPageBodies), 24 hours each.
    std::array<std::array<HourValue, 24>, 7> hours{};
    // The next day's 0h as computed (the Sun without v/2): the last hour's neighbour.
    std::array<HourValue, 7> next{};
};

// The footers of one day, as the book gives them for each of its three days.
struct DayFooter {
    double equationOfTime0 = 0.0, equationOfTime12 = 0.0;  // minutes of time, apparent - mean
    double sunMeridianPassage = 0.0;                       // hours UT
    // The Moon's passages of the Greenwich meridian, hours UT from 0h of the day (past 24:
    // the day has none, the next day's is given).
    double moonUpperPassage = 0.0, moonLowerPassage = 0.0;
    double moonAge = 0.0;          // days since new moon, at 12h UT
    double moonIlluminated = 0.0;  // percent, at 12h UT
    double moonSd = 0.0;           // minutes of arc, at 12h UT
};

// The width of a star's name on the pages: the longest the almanac prints ("Rigil Kent.").
inline constexpr std::size_t kStarNameWidth = 11;

struct StarRow {
    int number = 0;    // the almanac's number 1..57; 0 for Polaris or a star it does not number
    std::string name;  // as the pages print it ("Rigil Kent."), 11 characters
    std::string fullName;  // "Rigil Kentaurus"
    double sha = 0.0;  // degrees
    double dec = 0.0;  // degrees
};

// An event time in hours of UT (= the local mean time of the Greenwich meridian) from 0h
// of its day; past 24 when it falls after midnight; or a mark.
enum class EventMark { Time, AboveAllDay, BelowAllDay, TwilightAllNight, None };
struct EventTime {
    EventMark mark = EventMark::None;
    double hours = 0.0;
};

struct LatitudeEvents {
    double latitude = 0.0;
    // Middle day: nautical and civil twilight, sunrise (morning); sunset, civil and
    // nautical twilight (evening).
    std::array<EventTime, 3> morning{}, evening{};
    // Each of the three days and the next opening's first, so that a navigator can
    // interpolate across the page's last day.
    std::array<EventTime, 4> moonrise{}, moonset{};
};

struct Opening {
    std::array<PageDay, 3> days{};
    double deltaT = 0.0;  // seconds, of the middle day's edition
    // Middle day values.
    std::array<double, 4> planetMagnitude{};      // Venus, Mars, Jupiter, Saturn
    std::array<double, 4> planetSha{};            // at 0h, degrees
    std::array<double, 4> planetMeridianPassage{};  // hours UT
    std::array<double, 4> planetV{}, planetD{};   // means over the day, minutes of arc
    double ariesMeridianPassage = 0.0;            // hours UT
    double sunSd = 0.0, sunD = 0.0;               // minutes of arc, once for the opening
    double sunDOfAbs = 0.0;                       // the mean hourly change of the Sun's |Dec|
    std::array<DayFooter, 3> footers{};           // each day's
    std::vector<StarRow> stars;                   // the navigational stars, then Polaris
    std::vector<LatitudeEvents> events;           // by standard latitude
    bool complete = true;                         // false when a place was refused
};

struct AlmanacRequest {
    double firstDay = 0.0;  // UT Julian Date of 0h of the first day of the first opening
    int days = 3;           // the days asked for: whole openings of three cover them
    // The apparent place of every body, with no v/2 on the Sun's GHA and no centre of light;
    // otherwise the book's conventions (the Moon's geometric place among them).
    bool unadjusted = false;
    std::vector<ObjectRef> stars;  // the navigational stars, then Polaris
};

// What one opening hands to the next: the Moon's events of its fourth day at each
// standard latitude, which are the next opening's first day's.
struct OpeningCarry {
    double day = 0.0;                   // UT Julian Date of 0h of that day
    std::vector<IntervalEvents> moon;   // by standard latitude
};

// computeOpening — the opening of the three days from `firstDay` (UT Julian Date of 0h).
// With `carry`, the events a previous opening found for this opening's first day are
// taken from it, and this opening's fourth day is left in it for the next.
Opening computeOpening(const AlmanacRequest& request, double firstDay, astro::AstrometryCaches& caches,
                       astro::RecordedMessages& messages, OpeningCarry* carry = nullptr);

// The stars of the pages: the 57 of the navigation list and Polaris, from the star
// window, in the order of the book's daily page (alphabetical by the names it prints),
// at their Hipparcos places unless `fk5`.
std::vector<ObjectRef> almanacStars(Almanac& almanac, bool fk5);

// The report as the command line finds it.
const ReportDescription& almanacDescription();

}  // namespace sx
