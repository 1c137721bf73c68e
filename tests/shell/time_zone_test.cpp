// Time zones: fixed offsets read strictly, and the zones of the database right in every
// year of the editions, past the last transition their compiled files list (2037), where
// the files' footer rule goes on.
#include "shell/time_zone.h"

#include <gtest/gtest.h>

#include <string>

#include "astrometry/calendar.h"
#include "shell/iso_date.h"

namespace sx {
namespace {

TimeZone zoneOf(const std::string& text) {
    std::string error;
    const std::optional<TimeZone> zone = TimeZone::parse(text, error);
    EXPECT_TRUE(zone.has_value()) << text << ": " << error;
    return zone.value_or(TimeZone::fixed(0));
}

double utOf(const char* iso) { return isoToJulian(iso).value(); }

TEST(TimeZone, DaylightSavingTimeGoesOnPastTheTransitionsOfTheZoneFiles) {
    struct Case {
        const char* zone;
        const char* ut;
        int minutes;
    };
    const Case cases[] = {
        {"Europe/Berlin", "2030-07-15T12:00:00", 120},  // within the transitions listed
        {"Europe/Berlin", "2047-07-15T12:00:00", 120},  {"Europe/Berlin", "2047-01-15T12:00:00", 60},
        {"Europe/Berlin", "2058-07-15T12:00:00", 120},  {"Europe/Berlin", "2058-12-15T12:00:00", 60},
        {"America/New_York", "2047-07-15T12:00:00", -240}, {"America/New_York", "2058-01-15T12:00:00", -300},
        {"Europe/London", "2047-07-15T12:00:00", 60},   {"Europe/London", "2058-01-15T12:00:00", 0},
        // The southern hemisphere: summer at the turn of the year.
        {"Australia/Sydney", "2047-01-15T12:00:00", 660}, {"Australia/Sydney", "2058-07-15T12:00:00", 600},
        {"America/Santiago", "2047-01-15T12:00:00", -180}, {"America/Santiago", "2058-07-15T12:00:00", -240},
        // The changes themselves: Berlin's last Sunday of March 2047 (31 March) at 1h UT.
        {"Europe/Berlin", "2047-03-31T00:59:59", 60},   {"Europe/Berlin", "2047-03-31T01:00:00", 120},
        {"Europe/Berlin", "2047-10-27T00:59:59", 120},  {"Europe/Berlin", "2047-10-27T01:00:00", 60},
        // Sydney leaves summer time on the first Sunday of April (7 April 2047) at 3h
        // local summer time, 16h UT the day before.
        {"Australia/Sydney", "2047-04-06T15:59:59", 660}, {"Australia/Sydney", "2047-04-06T16:00:00", 600},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zoneOf(c.zone).offsetMinutesAt(utOf(c.ut)), c.minutes) << c.zone << " " << c.ut;
}

TEST(TimeZone, TheLocalDayBeginsAtItsFirstInstantPastThe2037s) {
    // Santiago moves its clocks forward at 24h of the first Saturday of September: on
    // 2047-09-08 local midnight never comes, the day begins at 01:00 -03, 04h UT.
    EXPECT_EQ(julianToIso(zoneOf("America/Santiago").midnight(2047, 9, 8), 0), "2047-09-08T04:00:00");
    EXPECT_EQ(julianToIso(zoneOf("America/Santiago").midnight(2047, 9, 9), 0), "2047-09-09T03:00:00");
    EXPECT_EQ(julianToIso(zoneOf("Europe/Berlin").midnight(2047, 7, 15), 0), "2047-07-14T22:00:00");
    EXPECT_EQ(julianToIso(zoneOf("Australia/Sydney").midnight(2058, 1, 1), 0), "2057-12-31T13:00:00");
}

TEST(TimeZone, OnlyAValidOffsetOrAZoneNameIsTaken) {
    struct Good {
        const char* text;
        int minutes;
    };
    for (const Good& g : {Good{"-6", -360}, Good{"5.5", 330}, Good{"+5.75", 345}, Good{"+05:45", 345},
                          Good{"-3:30", -210}, Good{"14", 840}, Good{"-12", -720}, Good{"0", 0}})
        EXPECT_EQ(zoneOf(g.text).offsetMinutesAt(2461000.5), g.minutes) << g.text;
    for (const char* bad : {"+-5:30", "--5:30", "1e308", "2147483648", "+71582788:16", "1073741829", "+333333231:00",
                            "15", "-14.25", "5.3", "+5:3", "+05:60", "", "+", ".", "5:30:00", "Nowhere/Land",
                            "../../etc/passwd"}) {
        std::string error;
        EXPECT_FALSE(TimeZone::parse(bad, error).has_value()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(PosixTzRule, ReadsTheFootersOfTheZoneFiles) {
    for (const char* rule : {"CET-1CEST,M3.5.0,M10.5.0/3", "<-04>4<-03>,M9.1.6/24,M4.1.6/24", "AEST-10AEDT,M10.1.0,M4.1.0/3",
                             "EST5EDT", "UTC0", "<+0545>-5:45", "IST-2IDT,M3.4.4/26,M10.5.0", "<-03>3<-02>,M3.5.0/-2,M10.5.0/-1"})
        EXPECT_TRUE(PosixTzRule::parse(rule).has_value()) << rule;
    for (const char* rule : {"", "C-1", "CET", "CET-1CEST,M13.5.0,M10.5.0", "CET-1CEST,M3.5.0", "CET-1CEST,M3.5.0,M10.5.0/",
                             "<ab>1"})
        EXPECT_FALSE(PosixTzRule::parse(rule).has_value()) << rule;
    // Without dates, daylight time follows the rule of the United States.
    const PosixTzRule us = PosixTzRule::parse("EST5EDT").value();
    EXPECT_EQ(us.offsetSecondsAt(2550830400LL), -4 * 3600);  // 2050-10-31T12:00Z: still summer time
    EXPECT_EQ(us.offsetSecondsAt(2550830400LL + 14 * 86400), -5 * 3600);
}

}  // namespace
}  // namespace sx
