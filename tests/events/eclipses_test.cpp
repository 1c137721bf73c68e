#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <map>
#include <string>
#include <vector>

#include "astrometry/calendar.h"
#include "astrometry/edition_library.h"
#include "astrometry/place_pipeline.h"
#include "astrometry/shadow_geometry.h"
#include "data/builtin_stars.h"
#include "data/constants.h"
#include "shell/iso_date.h"
#include "reports/phenomena/phenomena_words.h"
#include "events/phenomena_fixture.h"

namespace sx {
namespace {

using test::kSecond;

class Eclipses : public test::PhenomenaFixture {
protected:
    PhenomenaResult find(int year, int month, int day, double days, unsigned groups, PhenomenaRequest request = {}) {
        return search(year, month, day, days, groups, request);
    }
};

char typeLetter(EclipseType t) {
    switch (t) {
        case EclipseType::Partial: return 'P';
        case EclipseType::Annular: return 'A';
        case EclipseType::Total: return 'T';
        case EclipseType::Hybrid: return 'H';
        default: return '?';
    }
}

// Every solar eclipse of 2011-2020 in the Five Millennium Canon of Solar Eclipses
// (Espenak and Meeus, NASA/TP-2006-214141), its catalogue page "Catalog of Solar Eclipses:
// 2001 to 2100" (eclipse.gsfc.nasa.gov/SEcat5/SE2001-2100.html, as captured in February
// 2008), column by column: the TD of greatest eclipse, the type, gamma, the magnitude, the
// place of greatest eclipse (degrees, east positive), the Sun's altitude there, the path's
// width (km) and the central duration (s). The canon's UT rests on its own delta T, so the
// instants are compared in TT, and the places (which the Earth's rotation since then moves
// by the difference of the delta Ts, and which for a partial eclipse lie on the limb) to a
// few tenths of a degree.
TEST_F(Eclipses, TheSolarEclipsesOfADecadeAsTheCanonHasThem) {
    struct Row {
        int year, month, day, hour, minute, second;
        char type;
        double gamma, magnitude, latitude, longitude, sunAltitude, widthKm, durationS;
    };
    const Row canon[] = {
        {2011, 1, 4, 8, 51, 42, 'P', 1.0627, 0.8576, 64.7, 20.8, 0, NAN, NAN},        // 09531
        {2011, 6, 1, 21, 17, 18, 'P', 1.2130, 0.6010, 67.8, 46.8, 0, NAN, NAN},       // 09532
        {2011, 7, 1, 8, 39, 30, 'P', -1.4917, 0.0971, -65.2, 28.6, 0, NAN, NAN},      // 09533
        {2011, 11, 25, 6, 21, 24, 'P', -1.0536, 0.9047, -68.6, -82.4, 0, NAN, NAN},   // 09534
        {2012, 5, 20, 23, 53, 54, 'A', 0.4828, 0.9439, 49.1, 176.3, 61, 237, 346},    // 09535
        {2012, 11, 13, 22, 12, 55, 'T', -0.3719, 1.0500, -40.0, -161.3, 68, 179, 242}, // 09536
        {2013, 5, 10, 0, 26, 20, 'A', -0.2694, 0.9544, 2.2, 175.5, 74, 173, 363},     // 09537
        {2013, 11, 3, 12, 47, 36, 'H', 0.3272, 1.0159, 3.5, -11.7, 71, 58, 100},      // 09538
        {2014, 4, 29, 6, 4, 33, 'A', -1.0000, 0.9868, -70.6, 131.3, 0, NAN, NAN},     // 09539, non-central
        {2014, 10, 23, 21, 45, 39, 'P', 1.0908, 0.8114, 71.2, -97.2, 0, NAN, NAN},    // 09540
        {2015, 3, 20, 9, 46, 47, 'T', 0.9454, 1.0445, 64.4, -6.6, 18, 463, 167},      // 09541
        {2015, 9, 13, 6, 55, 19, 'P', -1.1004, 0.7875, -72.1, -2.3, 0, NAN, NAN},     // 09542
        {2016, 3, 9, 1, 58, 19, 'T', 0.2609, 1.0450, 10.1, 148.8, 75, 155, 249},      // 09543
        {2016, 9, 1, 9, 8, 2, 'A', -0.3330, 0.9736, -10.7, 37.8, 70, 100, 186},       // 09544
        {2017, 2, 26, 14, 54, 33, 'A', -0.4578, 0.9922, -34.7, -31.2, 63, 31, 44},    // 09545
        {2017, 8, 21, 18, 26, 40, 'T', 0.4367, 1.0306, 37.0, -87.7, 64, 115, 160},    // 09546
        {2018, 2, 15, 20, 52, 33, 'P', -1.2116, 0.5991, -71.0, 0.6, 0, NAN, NAN},     // 09547
        {2018, 7, 13, 3, 2, 16, 'P', -1.3542, 0.3365, -67.9, 127.4, 0, NAN, NAN},     // 09548
        {2018, 8, 11, 9, 47, 28, 'P', 1.1476, 0.7368, 70.4, 174.5, 0, NAN, NAN},      // 09549
        {2019, 1, 6, 1, 42, 38, 'P', 1.1417, 0.7145, 67.4, 153.6, 0, NAN, NAN},       // 09550
        {2019, 7, 2, 19, 24, 8, 'T', -0.6466, 1.0459, -17.4, -109.0, 50, 201, 273},   // 09551
        {2019, 12, 26, 5, 18, 53, 'A', 0.4135, 0.9701, 1.0, 102.3, 66, 118, 220},     // 09552
        {2020, 6, 21, 6, 41, 15, 'A', 0.1209, 0.9940, 30.5, 79.7, 83, 21, 38},        // 09553
        {2020, 12, 14, 16, 14, 39, 'T', -0.2939, 1.0254, -40.3, -67.9, 73, 90, 130},  // 09554
    };
    const PhenomenaResult r = find(2011, 1, 1, astro::julianDateOf(2021, 1, 1) - astro::julianDateOf(2011, 1, 1), kEclipses);
    const std::vector<Phenomenon> ours = only(r.list, PhenomenonKind::SolarEclipse);
    ASSERT_EQ(ours.size(), std::size(canon));
    for (std::size_t n = 0; n < ours.size(); ++n) {
        const Row& c = canon[n];
        const Phenomenon& p = ours[n];
        const double tt = astro::julianDateOf(c.year, c.month, c.day) + (c.hour + (c.minute + c.second / 60.0) / 60.0) / 24.0;
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        // The canon gives the second; ours is within a second of it.
        EXPECT_NEAR(p.tt, tt, 1.0 * kSecond);
        EXPECT_EQ(typeLetter(p.eclipse), c.type);
        EXPECT_NEAR(p.gamma, c.gamma, 0.0002);
        EXPECT_NEAR(p.magnitude, c.magnitude, 0.0002);
        EXPECT_NEAR(p.latitude, c.latitude, 0.3);
        EXPECT_NEAR(std::remainder(p.longitude - c.longitude, 360.0), 0.0, 0.4);
        EXPECT_NEAR(p.altitude, c.sunAltitude, 1.0);
        EXPECT_EQ(p.central, !std::isnan(c.widthKm));
        if (!std::isnan(c.widthKm)) {
            EXPECT_NEAR(p.pathWidthKm, c.widthKm, 2.0);
            EXPECT_NEAR(p.durationS, c.durationS, 1.0);
        }
    }
}

// Every lunar eclipse of 2011-2020 in Espenak's "Lunar Eclipses: 2001 to 2100" (NASA
// GSFC eclipse web site, LEcat/LE2001-2100, as captured in February 2008): the UT of
// greatest eclipse to the minute (on the catalogue's own delta T, within seconds of the
// editions'), the type (N penumbral, P partial, T total), gamma, the penumbral and umbral
// magnitudes to 0.001 and the semi-durations of the partial and total phases in minutes.
// The catalogue enlarges the shadow by 1/50 as the pages do.
TEST_F(Eclipses, TheLunarEclipsesOfADecadeAsTheCatalogueHasThem) {
    struct Row {
        int year, month, day, hour, minute;
        char type;
        double gamma, penumbral, umbral, partialMinutes, totalMinutes;
    };
    const Row catalogue[] = {
        {2011, 6, 15, 20, 13, 'T', 0.090, 2.712, 1.705, 110, 50},  // 2011 Jun 15 20:13 T- 130
        {2011, 12, 10, 14, 32, 'T', -0.388, 2.212, 1.111, 106, 26},  // 2011 Dec 10 14:32 T 135
        {2012, 6, 4, 11, 3, 'P', 0.825, 1.343, 0.376, 64, NAN},  // 2012 Jun 04 11:03 P 140
        {2012, 11, 28, 14, 33, 'N', -1.087, 0.942, -0.183, NAN, NAN},  // 2012 Nov 28 14:33 N 145
        {2013, 4, 25, 20, 7, 'P', -1.012, 1.012, 0.021, 16, NAN},  // 2013 Apr 25 20:07 P 112
        {2013, 5, 25, 4, 10, 'N', 1.535, 0.040, -0.928, NAN, NAN},  // 2013 May 25 04:10 Nb 150
        {2013, 10, 18, 23, 50, 'N', 1.151, 0.791, -0.267, NAN, NAN},  // 2013 Oct 18 23:50 N 117
        {2014, 4, 15, 7, 46, 'T', -0.302, 2.344, 1.296, 108, 39},  // 2014 Apr 15 07:46 T 122
        {2014, 10, 8, 10, 55, 'T', 0.383, 2.171, 1.172, 100, 30},  // 2014 Oct 08 10:55 T 127
        {2015, 4, 4, 12, 0, 'T', 0.446, 2.105, 1.005, 105, 6},  // 2015 Apr 04 12:00 T 132
        {2015, 9, 28, 2, 47, 'T', -0.330, 2.254, 1.282, 100, 36},  // 2015 Sep 28 02:47 T 137
        {2016, 3, 23, 11, 47, 'N', 1.159, 0.801, -0.308, NAN, NAN},  // 2016 Mar 23 11:47 N 142
        {2016, 8, 18, 9, 42, 'N', 1.559, 0.017, -0.993, NAN, NAN},  // 2016 Aug 18 09:42 Ne 109
        {2016, 9, 16, 18, 54, 'N', -1.055, 0.933, -0.058, NAN, NAN},  // 2016 Sep 16 18:54 N 147
        {2017, 2, 11, 0, 44, 'N', -1.025, 1.014, -0.030, NAN, NAN},  // 2017 Feb 11 00:44 N 114
        {2017, 8, 7, 18, 20, 'P', 0.867, 1.315, 0.251, 58, NAN},  // 2017 Aug 07 18:20 P 119
        {2018, 1, 31, 13, 30, 'T', -0.301, 2.320, 1.321, 102, 38},  // 2018 Jan 31 13:30 T 124
        {2018, 7, 27, 20, 22, 'T', 0.117, 2.706, 1.614, 118, 52},  // 2018 Jul 27 20:22 T- 129
        {2019, 1, 21, 5, 12, 'T', 0.369, 2.193, 1.201, 99, 31},  // 2019 Jan 21 05:12 T 134
        {2019, 7, 16, 21, 31, 'P', -0.643, 1.729, 0.658, 89, NAN},  // 2019 Jul 16 21:31 P 139
        {2020, 1, 10, 19, 10, 'N', 1.073, 0.921, -0.111, NAN, NAN},  // 2020 Jan 10 19:10 N 144
        {2020, 6, 5, 19, 25, 'N', 1.240, 0.594, -0.399, NAN, NAN},  // 2020 Jun 05 19:25 N 111
        {2020, 7, 5, 4, 30, 'N', -1.364, 0.380, -0.638, NAN, NAN},  // 2020 Jul 05 04:30 N 149
        {2020, 11, 30, 9, 43, 'N', -1.131, 0.855, -0.257, NAN, NAN},  // 2020 Nov 30 09:43 N 116
    };
    const PhenomenaResult r = find(2011, 1, 1, astro::julianDateOf(2021, 1, 1) - astro::julianDateOf(2011, 1, 1), kEclipses);
    const std::vector<Phenomenon> ours = only(r.list, PhenomenonKind::LunarEclipse);
    ASSERT_EQ(ours.size(), std::size(catalogue));
    const auto contact = [&](const Phenomenon& e, PhenomenonKind kind) {
        for (const Phenomenon& p : r.list)
            if (p.kind == kind && std::fabs(p.tt - e.tt) < 0.3) return p.tt;
        return static_cast<double>(NAN);
    };
    for (std::size_t n = 0; n < ours.size(); ++n) {
        const Row& c = catalogue[n];
        const Phenomenon& p = ours[n];
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        const double ut = astro::julianDateOf(c.year, c.month, c.day) + (c.hour + c.minute / 60.0) / 24.0;
        EXPECT_NEAR(p.ut, ut, 45.0 * kSecond);
        EXPECT_EQ(p.eclipse == EclipseType::Total ? 'T' : p.eclipse == EclipseType::Partial ? 'P' : 'N', c.type);
        EXPECT_NEAR(p.gamma, c.gamma, 0.001);
        EXPECT_NEAR(p.penumbralMagnitude, c.penumbral, 0.0015);
        EXPECT_NEAR(p.umbralMagnitude, c.umbral, 0.0015);
        if (!std::isnan(c.partialMinutes)) {
            EXPECT_NEAR((contact(p, PhenomenonKind::EclipseU4) - contact(p, PhenomenonKind::EclipseU1)) / 2.0 * 1440.0,
                        c.partialMinutes, 0.6);
        }
        if (!std::isnan(c.totalMinutes)) {
            EXPECT_NEAR((contact(p, PhenomenonKind::EclipseU3) - contact(p, PhenomenonKind::EclipseU2)) / 2.0 * 1440.0,
                        c.totalMinutes, 0.6);
        }
    }
}

// The whole span against the catalogues, read from the tables extracted from them
// (data/eclipses_*_1961_2058.txt): all 218 solar eclipses of the canon (76 partial, 69
// annular, 65 total, 8 hybrid) with their instants in TT, types, gammas, magnitudes and,
// for the central ones, the duration and width at greatest eclipse; all 225 lunar
// eclipses with their types, gammas and magnitudes, and (while delta T is measured, to
// 2022) their UT to the catalogue's minute.
std::vector<std::vector<std::string>> catalogueRows(const std::string& name) {
    std::ifstream in(std::string(SX_SOURCE_DIR) + "/data/" + name);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string w; words >> w;) row.push_back(w);
        rows.push_back(row);
    }
    return rows;
}

int monthOf(const std::string& name) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 0; m < 12; ++m)
        if (name == kMonths[m]) return m + 1;
    return 0;
}

double clockDays(const std::string& hms) {
    double h = 0, m = 0, sec = 0;
    std::sscanf(hms.c_str(), "%lf:%lf:%lf", &h, &m, &sec);
    return (h + m / 60.0 + sec / 3600.0) / 24.0;
}

TEST_F(Eclipses, EveryEclipseOfTheSpanAsTheCataloguesHaveIt) {
    const PhenomenaResult r = find(1961, 1, 1, astro::julianDateOf(2059, 1, 1) - astro::julianDateOf(1961, 1, 1), kEclipses);
    const std::vector<Phenomenon> solar = only(r.list, PhenomenonKind::SolarEclipse);
    const auto canon = catalogueRows("eclipses_solar_1961_2058.txt");
    ASSERT_EQ(canon.size(), 218u);
    ASSERT_EQ(solar.size(), canon.size());
    std::map<char, int> types;
    for (std::size_t n = 0; n < canon.size(); ++n) {
        const auto& c = canon[n];
        const Phenomenon& p = solar[n];
        SCOPED_TRACE(c[1] + " " + c[2] + " " + c[3]);
        const double tt = astro::julianDateOf(std::stoi(c[1]), monthOf(c[2]), std::stoi(c[3])) + clockDays(c[4]);
        EXPECT_NEAR(p.tt, tt, 1.0 * kSecond);
        EXPECT_EQ(typeLetter(p.eclipse), c[8][0]);
        ++types[typeLetter(p.eclipse)];
        EXPECT_NEAR(p.gamma, std::stod(c[9]), 0.0002);
        EXPECT_NEAR(p.magnitude, std::stod(c[10]), 0.0002);
        const bool central = c.size() > 16 && c[16] != "-";
        EXPECT_EQ(p.central, central);
        if (central) {
            int minutes = 0, seconds = 0;
            std::sscanf(c[16].c_str(), "%dm%ds", &minutes, &seconds);
            EXPECT_NEAR(p.durationS, minutes * 60 + seconds, 1.0);
            if (c[15] != "-") {  // "-": the umbra reaches past the Earth's limb, no width
                EXPECT_NEAR(p.pathWidthKm, std::stod(c[15]), std::max(2.0, 0.015 * std::stod(c[15])));
            }
        }
    }
    EXPECT_EQ(types['P'], 76);
    EXPECT_EQ(types['A'], 69);
    EXPECT_EQ(types['T'], 65);
    EXPECT_EQ(types['H'], 8);

    const std::vector<Phenomenon> lunar = only(r.list, PhenomenonKind::LunarEclipse);
    const auto catalogue = catalogueRows("eclipses_lunar_1961_2058.txt");
    ASSERT_EQ(catalogue.size(), 225u);
    ASSERT_EQ(lunar.size(), catalogue.size());
    for (std::size_t n = 0; n < catalogue.size(); ++n) {
        const auto& c = catalogue[n];
        const Phenomenon& p = lunar[n];
        SCOPED_TRACE(c[0] + " " + c[1] + " " + c[2]);
        const int year = std::stoi(c[0]);
        const double ut = astro::julianDateOf(year, monthOf(c[1]), std::stoi(c[2])) + clockDays(c[3] + ":00");
        if (year <= 2022) {
            EXPECT_NEAR(p.ut, ut, 45.0 * kSecond);
        } else {
            EXPECT_NEAR(p.ut, ut, 1.0 / 24.0);  // the same eclipse
        }
        EXPECT_EQ(p.eclipse == EclipseType::Total ? 'T' : p.eclipse == EclipseType::Partial ? 'P' : 'N', c[4][0]);
        EXPECT_NEAR(p.gamma, std::stod(c[6]), 0.001);
        EXPECT_NEAR(p.penumbralMagnitude, std::stod(c[7]), 0.0015);
        EXPECT_NEAR(p.umbralMagnitude, std::stod(c[8]), 0.0015);
    }
}

// Published local circumstances: Espenak's tables for the total eclipse of 2024 April 8
// (eclipsewise.com, SE2024Apr08Tgmapx), UT to the second, with the delta T of NASA's
// Besselian elements for the eclipse (70.6 s). Within 2 s; the Moon's limb profile moves
// the real second and third contacts by as much.
TEST_F(Eclipses, LocalCircumstancesAsPublished) {
    struct Case {
        double latitude, longitude;
        EclipseType type;
        double c1, c2, max, c3, c4;  // hours UT; NAN for none
        double altitudeC1, altitudeMax, altitudeC4;
    };
    const Case cases[] = {
        {41.0341, -83.6523, EclipseType::Total, 17 + 55 / 60.0 + 52 / 3600.0, 19 + 10 / 60.0 + 42 / 3600.0,
         19 + 12 / 60.0 + 34 / 3600.0, 19 + 14 / 60.0 + 27 / 3600.0, 20 + 26 / 60.0 + 37 / 3600.0, 56.3, 50.3, 39.6},
        {32.3066, -64.7503, EclipseType::Partial, 18 + 26 / 60.0 + 16 / 3600.0, NAN, 19 + 34 / 60.0 + 26 / 3600.0, NAN,
         20 + 37 / 60.0 + 34 / 3600.0, 51.8, 38.8, 25.8},
    };
    const double day = astro::julianDateOf(2024, 4, 8);
    for (const Case& c : cases) {
        PhenomenaRequest request;
        request.hasPlace = true;
        request.latitude = c.latitude;
        request.longitude = c.longitude;
        request.deltaT = 70.6;
        const PhenomenaResult r = find(2024, 4, 8, 1.0, kEclipses, request);
        const auto one = [&](PhenomenonKind kind) {
            const std::vector<Phenomenon> rows = only(r.list, kind);
            EXPECT_LE(rows.size(), 1u);
            return rows.empty() ? Phenomenon{} : rows.front();
        };
        const Phenomenon c1 = one(PhenomenonKind::EclipseC1), max = one(PhenomenonKind::EclipseMax),
                         c4 = one(PhenomenonKind::EclipseC4);
        EXPECT_NEAR(c1.ut, day + c.c1 / 24.0, 2.0 * kSecond);
        EXPECT_NEAR(max.ut, day + c.max / 24.0, 2.0 * kSecond);
        EXPECT_NEAR(c4.ut, day + c.c4 / 24.0, 2.0 * kSecond);
        EXPECT_EQ(max.eclipse, c.type);
        EXPECT_NEAR(c1.altitude, c.altitudeC1, 0.1);
        EXPECT_NEAR(max.altitude, c.altitudeMax, 0.1);
        EXPECT_NEAR(c4.altitude, c.altitudeC4, 0.1);
        if (std::isnan(c.c2)) {
            EXPECT_TRUE(only(r.list, PhenomenonKind::EclipseC2).empty());
        } else {
            EXPECT_NEAR(one(PhenomenonKind::EclipseC2).ut, day + c.c2 / 24.0, 2.0 * kSecond);
            EXPECT_NEAR(one(PhenomenonKind::EclipseC3).ut, day + c.c3 / 24.0, 2.0 * kSecond);
            EXPECT_GT(max.magnitude, 1.0);
            EXPECT_DOUBLE_EQ(max.obscuration, 1.0);
        }
    }
}

// None missed: from the geocentric places alone, the Moon covers a body somewhere on a
// spherical Earth when their least separation is under asin((1 + k) sin HP). Every
// monthly closest approach of 2016-2019 under that bound (less the Earth's flattening and,
// for a planet, its parallax) is an occultation found; none far over it is.
TEST_F(Eclipses, NoOccultationMissedOrInvented) {
    astro::RecordedMessages messages;
    astro::PlaceComputer computer(astro::AccuracyLevel::Full, caches_, messages);
    const double start = astro::julianDateOf(2016, 1, 1), end = astro::julianDateOf(2020, 1, 1);
    const PhenomenaResult r = find(2016, 1, 1, end - start, kOccultations);
    const std::vector<Phenomenon> found = only(r.list, PhenomenonKind::Occultation);
    struct Target {
        const char* name;   // a star's name in the output, or nullptr for a planet
        const char* bayer;  // its catalogue designation
        astro::Body body;
    };
    const Target targets[] = {{"Aldebaran", "ALP  TAU", astro::Body::Sun}, {"Regulus", "ALP  LEO", astro::Body::Sun},
                              {nullptr, nullptr, astro::Body::Venus},       {nullptr, nullptr, astro::Body::Mars},
                              {nullptr, nullptr, astro::Body::Neptune}};
    int checked = 0;
    for (const Target& target : targets) {
        astro::StarData star;
        if (target.name) {
            for (const data::BuiltinStar& s : data::kBuiltinStars)
                if (std::string(s.name1, 8) == target.bayer)
                    star = astro::StarData{s.rightAscension, s.declination, s.properMotionRA, s.properMotionDec,
                                           s.parallax, s.radialVelocity, s.magnitude};
        }
        const auto separation = [&](double tt, double& bound) {
            astro::useEditionFor(caches_, tt);
            const astro::Place m = computer.placeOfObject(tt, astro::kApparentPlace, static_cast<std::int16_t>(astro::Body::Moon));
            const astro::Place p = target.name ? computer.placeOfObject(tt, astro::kApparentPlace, -1, star)
                                               : computer.placeOfObject(tt, astro::kApparentPlace,
                                                                        static_cast<std::int16_t>(target.body));
            const double d = M_PI / 180.0;
            const double c = std::sin(m.dec * d) * std::sin(p.dec * d) +
                             std::cos(m.dec * d) * std::cos(p.dec * d) * std::cos((m.ra - p.ra) * 15.0 * d);
            const double sinHp = astro::shadow::kEarthRadiusKm / (m.distance * 149597870.0);
            bound = std::asin((1.0 + astro::shadow::kMoonMeanK) * sinHp) / d;
            return std::acos(std::clamp(c, -1.0, 1.0)) / d;
        };
        const double step = 1.0 / 24.0;
        double bound = 0.0, before = separation(start, bound), now = separation(start + step, bound);
        for (double t = start + 2.0 * step; t < end; t += step) {
            double nextBound = 0.0;
            const double next = separation(t, nextBound);
            if (now < before && now <= next && now < 2.0) {
                // The least separation near this hour (a parabola through the three).
                const double least = now - (next - before) * (next - before) / (8.0 * (next - 2.0 * now + before));
                const double margin = target.name ? 0.01 : 0.03;  // degrees
                bool hit = false;
                for (const Phenomenon& o : found)
                    if (std::fabs(o.tt - (t - step)) < 0.3 &&
                        (target.name ? o.star == target.name : o.body2 == static_cast<int>(target.body)))
                        hit = true;
                SCOPED_TRACE((target.name ? target.name : bodyWord(static_cast<int>(target.body))) + std::string(" near JD ") +
                             std::to_string(t));
                if (least < bound - margin) {
                    EXPECT_TRUE(hit);
                }
                if (least > bound + margin) {
                    EXPECT_FALSE(hit);
                }
                ++checked;
            }
            before = now;
            now = next;
            bound = nextBound;
        }
    }
    EXPECT_GT(checked, 100);
    // The occultations of Aldebaran ran from 2015 to 2018 and those of Regulus from 2016.
    int aldebaran = 0, regulus = 0;
    for (const Phenomenon& o : found) {
        aldebaran += o.star == "Aldebaran";
        regulus += o.star == "Regulus";
    }
    EXPECT_GT(aldebaran, 20);
    EXPECT_GT(regulus, 15);
}

// A published occultation for a place: the National Astronomical Observatory of Japan's
// predictions for the occultation of Regulus on 2018 February 2 ("Occultation of Regulus
// on February 2", nao.ac.jp/en/astro/sky/2018/02-topics01.html), JST to the second with
// the star's altitude. The page names the cities, not their coordinates: those of the city
// halls are taken, which the page's points may differ from by a kilometre (a second).
TEST_F(Eclipses, AnOccultationAsPublished) {
    struct Case {
        double latitude, longitude;
        double immersion, emersion;  // seconds after 19h UT
        double altitudeIn, altitudeOut;
    };
    const Case cases[] = {
        {38.2682, 140.8694, 49 * 60 + 46.0, 85 * 60 + 8.0, 32.4, 25.5},   // Sendai: 4:49:46, 5:25:08 JST
        {43.0642, 141.3469, 36 * 60 + 11.0, 82 * 60 + 58.0, 33.4, 25.0},  // Sapporo: 4:36:11, 5:22:58 JST
    };
    const double base = astro::julianDateOf(2018, 2, 1) + 19.0 / 24.0;
    for (const Case& c : cases) {
        PhenomenaRequest request;
        request.hasPlace = true;
        request.latitude = c.latitude;
        request.longitude = c.longitude;
        const PhenomenaResult r = find(2018, 2, 1, 2.0, kOccultations, request);
        std::vector<Phenomenon> in, out;
        for (const Phenomenon& p : r.list) {
            if (p.star != "Regulus") continue;
            if (p.kind == PhenomenonKind::OccultationImmersion) in.push_back(p);
            if (p.kind == PhenomenonKind::OccultationEmersion) out.push_back(p);
        }
        ASSERT_EQ(in.size(), 1u);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_NEAR(in[0].ut, base + c.immersion * kSecond, 2.0 * kSecond);
        EXPECT_NEAR(out[0].ut, base + c.emersion * kSecond, 2.0 * kSecond);
        EXPECT_NEAR(in[0].altitude, c.altitudeIn, 0.1);
        EXPECT_NEAR(out[0].altitude, c.altitudeOut, 0.1);
        EXPECT_TRUE(in[0].aboveHorizon && out[0].aboveHorizon);
        // Before dawn: the Sun well down at Sendai, in twilight at Sapporo's emersion.
        EXPECT_LT(in[0].sunAltitude, -12.0);
        EXPECT_LT(out[0].sunAltitude, -0.9);
        // The waning Moon covers the star with its bright limb, to the south-east of its
        // centre, and uncovers it on its dark limb to the south-west.
        EXPECT_GT(in[0].angle, 90.0);
        EXPECT_LT(in[0].angle, 200.0);
        EXPECT_GT(out[0].angle, 200.0);
        EXPECT_LT(out[0].angle, 290.0);
    }
}

// The search's worst case: a shadow that only grazes the Earth's limb. The occultation
// of Mercury of 2012 October 17 has |gamma| within 0.005 of 1 + k: seen only from a band
// of the Arctic.
TEST_F(Eclipses, AGrazingOccultationIsFound) {
    const PhenomenaResult r = find(2012, 10, 16, 2.0, kOccultations);
    bool seen = false;
    for (const Phenomenon& o : only(r.list, PhenomenonKind::Occultation)) {
        if (o.body2 != static_cast<int>(astro::Body::Mercury)) continue;
        seen = true;
        EXPECT_GT(std::fabs(o.gamma), 1.0 + astro::shadow::kMoonMeanK - 0.006);
        EXPECT_FALSE(o.central);
        EXPECT_GT(o.southLatitude, 60.0);
        EXPECT_LT(o.northLatitude, 75.0);
    }
    EXPECT_TRUE(seen);
}

// At the pole every longitude is the same place; across the date line the path's
// longitudes run on without a jump, and a place at 180 E is the place at 180 W.
TEST_F(Eclipses, ThePoleAndTheDateLine) {
    const auto contacts = [&](int year, int month, int day, double latitude, double longitude) {
        PhenomenaRequest request;
        request.hasPlace = true;
        request.latitude = latitude;
        request.longitude = longitude;
        std::vector<double> out;
        for (const Phenomenon& p : find(year, month, day, 1.0, kEclipses, request).list)
            if (p.kind >= PhenomenonKind::EclipseC1 && p.kind <= PhenomenonKind::EclipseC4) out.push_back(p.tt);
        return out;
    };
    // The total eclipse of 2021 December 4 over Antarctica: a partial one at the pole.
    const std::vector<double> pole = contacts(2021, 12, 4, -90.0, 0.0);
    ASSERT_EQ(pole.size(), 3u);  // C1, maximum, C4
    const std::vector<double> pole2 = contacts(2021, 12, 4, -90.0, 123.0);
    ASSERT_EQ(pole2.size(), 3u);
    for (std::size_t n = 0; n < pole.size(); ++n) EXPECT_NEAR(pole[n], pole2[n], 0.1 * kSecond);
    // The total eclipse of 2012 November 13 crossed the Pacific: at 180 E and 180 W the same.
    const std::vector<double> east = contacts(2012, 11, 13, -20.0, 180.0), west = contacts(2012, 11, 13, -20.0, -180.0);
    ASSERT_FALSE(east.empty());
    ASSERT_EQ(east.size(), west.size());
    for (std::size_t n = 0; n < east.size(); ++n) EXPECT_NEAR(east[n], west[n], 0.1 * kSecond);
    PhenomenaRequest request;
    request.paths = true;
    const PhenomenaResult r = find(2012, 11, 13, 1.0, kEclipses, request);
    ASSERT_GT(r.paths.size(), 20u);
    bool crossed = false;
    for (std::size_t n = 1; n < r.paths.size(); ++n) {
        const double a = r.paths[n - 1].centralLongitude, b = r.paths[n].centralLongitude;
        EXPECT_GT(b, -180.0);
        EXPECT_LE(b, 180.0);
        crossed = crossed || (a > 150.0 && b < -150.0);
        EXPECT_GT(std::remainder(b - a, 360.0), 0.0);  // eastwards, steadily
        EXPECT_LT(std::remainder(b - a, 360.0), 25.0);
    }
    EXPECT_TRUE(crossed);
}

// NASA's path of the total eclipse of 2024 April 8 (eclipse.gsfc.nasa.gov, SE2024Apr08T,
// with delta T 70.6 s): greatest eclipse at 25 17 11 N, 104 08 17 W, 4m28.1s of totality
// there, the path 197.5 km wide. Each path row has its limits either side of the central
// line, the umbra's width apart across the track.
TEST_F(Eclipses, ThePathOf2024April8) {
    PhenomenaRequest request;
    request.paths = true;
    request.deltaT = 70.6;
    const PhenomenaResult r = find(2024, 4, 8, 1.0, kEclipses, request);
    const std::vector<Phenomenon> e = only(r.list, PhenomenonKind::SolarEclipse);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_NEAR(e[0].latitude, 25.0 + 17.0 / 60.0 + 11.0 / 3600.0, 0.01);
    EXPECT_NEAR(e[0].longitude, -(104.0 + 8.0 / 60.0 + 17.0 / 3600.0), 0.01);
    EXPECT_NEAR(e[0].durationS, 268.1, 0.5);
    EXPECT_NEAR(e[0].pathWidthKm, 197.5, 1.5);
    // The eclipse begins and ends on the Earth around its central part, and the path runs
    // from the central line's beginning to its end.
    EXPECT_LT(e[0].partialBegins, e[0].centralBegins);
    EXPECT_LT(e[0].centralBegins, e[0].tt);
    EXPECT_LT(e[0].tt, e[0].centralEnds);
    EXPECT_LT(e[0].centralEnds, e[0].partialEnds);
    EXPECT_GT(e[0].partialEnds - e[0].partialBegins, 4.0 / 24.0);
    ASSERT_FALSE(r.paths.empty());
    EXPECT_DOUBLE_EQ(r.paths.front().tt, e[0].centralBegins);
    EXPECT_DOUBLE_EQ(r.paths.back().tt, e[0].centralEnds);
    int rows = 0;
    for (const PathPoint& p : r.paths) {
        if (std::isnan(p.northLatitude) || std::isnan(p.southLatitude)) continue;
        ++rows;
        EXPECT_GT(p.northLatitude, p.centralLatitude);
        EXPECT_LT(p.southLatitude, p.centralLatitude);
    }
    EXPECT_GT(rows, 30);
}

// NASA's path of the total eclipse of 2024 April 8 (Espenak,
// eclipse.gsfc.nasa.gov/SEpath/SEpath2001/SE2024Apr08Tpath.html): the northern and
// southern limits and the central line at four instants, degrees and minutes. Its UT rests
// on its own delta T and its ephemeris, which move all three lines together along the path
// by about 2 km; across the path, where a limit is what an observer relies on, each line
// lies within a kilometre of ours and the path's width agrees to a few hundred metres.
TEST_F(Eclipses, The2024LimitsAsNasaPublishesThem) {
    struct Row {
        const char* ut;
        double north[4], south[4], central[4];  // degrees, minutes of latitude (N +), of longitude (E +)
    };
    const Row rows[] = {{"18:00", {20, 53.8, -109, -30.6}, {19, 44.6, -108, -1.5}, {20, 19.2, -108, -45.8}},
                        {"18:30", {29, 32.2, -101, -11.9}, {28, 15.1, -99, -49.8}, {28, 53.6, -100, -30.7}},
                        {"19:00", {38, 3.8, -90, -18.7}, {36, 36.0, -89, -14.5}, {37, 19.7, -89, -46.6}},
                        {"19:20", {43, 35.6, -79, -16.9}, {42, 0.4, -78, -40.9}, {42, 47.8, -78, -59.2}}};
    PhenomenaRequest request;
    request.paths = true;
    request.deltaT = 70.6;
    const PhenomenaResult r = find(2024, 4, 8, 1.0, kEclipses, request);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ut);
        std::size_t k = 0;
        while (k < r.paths.size() && julianToIso(r.paths[k].ut, 0).substr(11, 5) != row.ut) ++k;
        ASSERT_TRUE(k > 0 && k + 1 < r.paths.size());
        const PathPoint &p = r.paths[k], &before = r.paths[k - 1], &after = r.paths[k + 1];
        // The path's direction here, and the offset of NASA's point across it (km, north-west side +).
        const double cosLat = std::cos(p.centralLatitude * data::kRadiansPerDegree);
        const double dn = after.centralLatitude - before.centralLatitude, de = (after.centralLongitude - before.centralLongitude) * cosLat;
        const double along = std::hypot(dn, de);
        const auto across = [&](const double (&nasa)[4], double latitude, double longitude) {
            const double vn = (nasa[0] + nasa[1] / 60.0 - latitude) * 111.2;
            const double ve = (nasa[2] + nasa[3] / 60.0 - longitude) * 111.2 * cosLat;
            EXPECT_LT(std::fabs(vn * dn / along + ve * de / along), 3.0);  // along the path
            return (vn * de - ve * dn) / along * -1.0;
        };
        const double n = across(row.north, p.northLatitude, p.northLongitude);
        const double s = across(row.south, p.southLatitude, p.southLongitude);
        const double c = across(row.central, p.centralLatitude, p.centralLongitude);
        EXPECT_LT(std::fabs(n), 1.2);
        EXPECT_LT(std::fabs(s), 1.2);
        EXPECT_LT(std::fabs(c), 1.2);
        EXPECT_LT(std::fabs(n - s), 0.4);  // the width
    }
}

// The outline of the partial eclipse checked by what places on it see, from their own
// contacts: on a curve of the horizon the eclipse begins or ends with the Sun on the
// horizon; on the northern limit it only grazes, a little south of it there is a small
// eclipse and a little north of it none. The curves of the horizon begin at P1 and end at
// P4, where the penumbra first and last touches the Earth.
TEST_F(Eclipses, TheOutlineOfThePartialEclipseAsItsPlacesSeeIt) {
    PhenomenaRequest request;
    request.outlines = true;
    request.deltaT = 70.6;
    const PhenomenaResult r = find(2024, 4, 8, 1.0, kEclipses, request);
    ASSERT_EQ(r.outlines.size(), 1u);
    const events::ShadowOutline& o = r.outlines[0];
    const std::vector<Phenomenon> e = only(r.list, PhenomenonKind::SolarEclipse);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(o.first.tt, e[0].partialBegins);
    EXPECT_EQ(o.last.tt, e[0].partialEnds);
    ASSERT_EQ(o.horizon.size(), 2u);  // gamma 0.34: the penumbra wholly on the Earth for a while
    const auto reaches = [](const std::vector<events::ShadowPoint>& curve, const events::ShadowPoint& p) {
        double nearest = INFINITY;
        for (const events::ShadowPoint& q : curve)
            nearest = std::min(nearest, events::groundDistanceKm(q.latitude, q.longitude, p.latitude, p.longitude));
        return nearest;
    };
    EXPECT_LT(reaches(o.horizon.front(), o.first), 0.001);
    EXPECT_LT(reaches(o.horizon.back(), o.last), 0.001);
    ASSERT_FALSE(o.north.empty());
    ASSERT_FALSE(o.horizon.empty());
    const auto seen = [&](double latitude, double longitude) {
        PhenomenaRequest at = request;
        at.outlines = false;
        at.hasPlace = true;
        at.latitude = latitude;
        at.longitude = longitude;
        const std::vector<Phenomenon> max = only(find(2024, 4, 8, 1.0, kEclipses, at).list, PhenomenonKind::EclipseMax);
        return max.empty() ? 0.0 : max[0].magnitude;
    };
    // A point of the northern limit in the middle of its run.
    const events::ShadowPoint& limit = o.north[0][o.north[0].size() / 2];
    EXPECT_LT(seen(limit.latitude, limit.longitude), 0.003);
    EXPECT_GT(seen(limit.latitude - 1.0, limit.longitude), 0.003);
    EXPECT_EQ(seen(limit.latitude + 0.5, limit.longitude), 0.0);
    // A point of a horizon curve: a contact there at its instant, the Sun on the horizon.
    const events::ShadowPoint& h = o.horizon[0][o.horizon[0].size() / 3];
    PhenomenaRequest at = request;
    at.outlines = false;
    at.hasPlace = true;
    at.latitude = h.latitude;
    at.longitude = h.longitude;
    const PhenomenaResult local = find(2024, 4, 8, 1.0, kEclipses, at);
    double nearest = INFINITY, altitude = NAN;
    for (const Phenomenon& p : local.list)
        if ((p.kind == PhenomenonKind::EclipseC1 || p.kind == PhenomenonKind::EclipseC4) && std::fabs(p.tt - h.tt) < nearest) {
            nearest = std::fabs(p.tt - h.tt);
            altitude = p.altitude;
        }
    EXPECT_LT(nearest, 10.0 * kSecond);
    EXPECT_NEAR(altitude, 0.0, 0.1);
}

// The distance from a place to a central path, against where the place's own contacts say
// the limit lies: 2027 August 2, on the meridian of Seville, moving south across the
// northern limit of totality.
TEST_F(Eclipses, HowFarAPlaceLiesFromThePath) {
    const auto at = [&](double latitude) {
        PhenomenaRequest request;
        request.hasPlace = true;
        request.latitude = latitude;
        request.longitude = -5.98;
        const std::vector<Phenomenon> max = only(find(2027, 8, 2, 1.0, kEclipses, request).list, PhenomenonKind::EclipseMax);
        EXPECT_EQ(max.size(), 1u);
        return max.empty() ? Phenomenon{} : max[0];
    };
    const Phenomenon seville = at(37.39), outside = at(36.76), inside = at(36.75);
    EXPECT_EQ(seville.eclipse, EclipseType::Partial);
    EXPECT_NEAR(seville.limitDistanceKm, 70.0, 1.5);
    EXPECT_TRUE(seville.limitIsNorthern);
    EXPECT_EQ(std::string(compassPoint(seville.lineAzimuth)), "S");
    EXPECT_EQ(pathDistanceText(seville), "the path of totality passes 70 km S (its northern limit; the central line 189 km)");
    // Half a kilometre either side of the limit, and what each place sees agrees.
    EXPECT_EQ(outside.eclipse, EclipseType::Partial);
    EXPECT_EQ(inside.eclipse, EclipseType::Total);
    EXPECT_LT(outside.limitDistanceKm, 1.0);
    EXPECT_LT(inside.limitDistanceKm, 1.0);
    EXPECT_NEAR(outside.lineDistanceKm - inside.lineDistanceKm, 1.1, 0.2);
    EXPECT_EQ(pathDistanceText(inside).rfind("inside the path of totality: the central line 118 km S", 0), 0u);
}

}  // namespace
}  // namespace sx
