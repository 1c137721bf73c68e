#include "reports/phenomena/phenomena_words.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "astrometry/calendar.h"
#include "astrometry/edition_library.h"
#include "events/phenomena_fixture.h"
#include "shell/formatting.h"

namespace sx {
namespace {

using test::kSecond;

class Phenomena : public test::PhenomenaFixture {
protected:
    std::vector<Phenomenon> find(int year, int month, int day, double days, unsigned groups) {
        return search(year, month, day, days, groups).list;
    }
};

// Published instants. Meeus, Astronomical Algorithms (2nd ed., 1998), computes them from
// truncated series: Example 49.a, the New Moon of 1977 February, JDE 2443192.65118;
// Example 49.b, the Last Quarter of 2044 January, JDE 2467636.49186 (his series are good to
// some seconds: within 20 s); Example 27.a, the June solstice of 1962 by the approximate
// method of his chapter 27, JDE 2437837.39245 (good to a minute in 1951-2050). The
// equinoxes of 2021 as the almanac offices publish them, to the minute: March 20 09:37 UT
// and September 22 19:21 UT. The perihelia of 2021 and 2022 from a full VSOP87 computation
// (neoprogrammics.com, "Earth perihelion and aphelion calculator"): 2021 January 2
// 13:51:43 TT at 147 093 163 km, 2022 January 4 06:55:23 TT at 147 105 052 km.
TEST_F(Phenomena, AgreeWithPublishedInstants) {
    struct Case {
        int year, month, day;
        unsigned groups;
        PhenomenonKind kind;
        double tt;         // Julian Date TT, or NAN
        double within;     // days
        double distanceKm;  // or NAN
    };
    const Case cases[] = {
        {1977, 2, 17, kPhases, PhenomenonKind::NewMoon, 2443192.65118, 20 * kSecond, NAN},
        {2044, 1, 20, kPhases, PhenomenonKind::LastQuarter, 2467636.49186, 20 * kSecond, NAN},
        {1962, 6, 20, kSeasons, PhenomenonKind::JuneSolstice, 2437837.39245, 60 * kSecond, NAN},
        {2021, 1, 1, kSeasons, PhenomenonKind::Perihelion, astro::julianDateOf(2021, 1, 2) + (13 + 51 / 60.0 + 43 / 3600.0) / 24.0,
         60 * kSecond, 147093163.0},
        {2022, 1, 1, kSeasons, PhenomenonKind::Perihelion, astro::julianDateOf(2022, 1, 4) + (6 + 55 / 60.0 + 23 / 3600.0) / 24.0,
         60 * kSecond, 147105052.0},
    };
    for (const Case& c : cases) {
        const std::vector<Phenomenon> found = only(find(c.year, c.month, c.day, 4.0, c.groups), c.kind);
        ASSERT_EQ(found.size(), 1u) << c.year;
        EXPECT_NEAR(found[0].tt, c.tt, c.within) << c.year << " " << (found[0].tt - c.tt) * 86400.0 << " s";
        if (!std::isnan(c.distanceKm)) {
            EXPECT_NEAR(found[0].distanceKm, c.distanceKm, 2.0) << c.year;
        }
    }
    // To the minute, in UT.
    const std::vector<Phenomenon> seasons = find(2021, 1, 1, 365.0, kSeasons);
    const auto minute = [](double ut) { return std::lround((ut - std::floor(ut - 0.5) - 0.5) * 1440.0); };
    const std::vector<Phenomenon> march = only(seasons, PhenomenonKind::MarchEquinox);
    const std::vector<Phenomenon> september = only(seasons, PhenomenonKind::SeptemberEquinox);
    ASSERT_EQ(march.size(), 1u);
    ASSERT_EQ(september.size(), 1u);
    EXPECT_EQ(minute(march[0].ut), 9 * 60 + 37);
    EXPECT_EQ(minute(september[0].ut), 19 * 60 + 21);
}

// The search's worst cases in 1961-2058: Mercury stationary 14 minutes after its
// conjunction in right ascension with Venus (2022 December 29), and Mercury twice in
// conjunction in RA with Jupiter within three days, stationary between (2006 October).
TEST_F(Phenomena, EventsCloseTogetherAreEachFoundOnce) {
    const std::vector<Phenomenon> december = find(2022, 12, 25, 8.0, kPlanets | kConjunctions);
    std::vector<Phenomenon> station, conjunction;
    for (const Phenomenon& p : december) {
        if (p.kind == PhenomenonKind::Station && p.body == astro::Body::Mercury) station.push_back(p);
        if (p.kind == PhenomenonKind::ConjunctionInRa && p.body == astro::Body::Mercury &&
            p.body2 == static_cast<int>(astro::Body::Venus))
            conjunction.push_back(p);
    }
    ASSERT_EQ(station.size(), 1u);
    ASSERT_EQ(conjunction.size(), 1u);
    EXPECT_TRUE(station[0].retrogradeAfter);
    EXPECT_NEAR((station[0].tt - conjunction[0].tt) * 1440.0, 14.1, 1.0);
    const std::vector<Phenomenon> october = find(2006, 10, 20, 15.0, kPlanets | kConjunctions);
    int withJupiter = 0, stations = 0;
    for (const Phenomenon& p : october) {
        withJupiter += p.kind == PhenomenonKind::ConjunctionInRa && p.body == astro::Body::Mercury &&
                       p.body2 == static_cast<int>(astro::Body::Jupiter);
        stations += p.kind == PhenomenonKind::Station && p.body == astro::Body::Mercury;
    }
    EXPECT_EQ(withJupiter, 2);
    EXPECT_EQ(stations, 1);
}

// Over the whole span of the editions, nothing missed and nothing doubled: the phases
// follow one another in their order, as do the seasons, the Earth's and the Moon's
// apsides, the nodes, the greatest declinations, and each planet's conjunctions and
// oppositions (inferior and superior for Mercury and Venus).
TEST_F(Phenomena, NothingMissedOrDoubledFrom1961To2058) {
    const std::vector<Phenomenon> all = find(1961, 1, 1, astro::julianDateOf(2059, 1, 1) - astro::julianDateOf(1961, 1, 1),
                                             kPhases | kSeasons | kMoon | kPlanets);
    auto inTurn = [&](std::vector<PhenomenonKind> kinds, int body) {
        int count = 0, outOfTurn = 0, last = -1;
        for (const Phenomenon& p : all) {
            if (body >= 0 && static_cast<int>(p.body) != body) continue;
            const auto at = std::find(kinds.begin(), kinds.end(), p.kind);
            if (at == kinds.end()) continue;
            const int k = static_cast<int>(at - kinds.begin());
            if (last >= 0 && k != (last + 1) % static_cast<int>(kinds.size())) ++outOfTurn;
            last = k;
            ++count;
        }
        EXPECT_EQ(outOfTurn, 0) << static_cast<int>(kinds[0]) << " body " << body;
        return count;
    };
    using K = PhenomenonKind;
    EXPECT_EQ(inTurn({K::NewMoon, K::FirstQuarter, K::FullMoon, K::LastQuarter}, -1), 4849);
    EXPECT_EQ(inTurn({K::MarchEquinox, K::JuneSolstice, K::SeptemberEquinox, K::DecemberSolstice}, -1), 98 * 4);
    EXPECT_EQ(inTurn({K::Perihelion, K::Aphelion}, -1), 98 * 2);
    EXPECT_GT(inTurn({K::Perigee, K::Apogee}, -1), 2590);
    EXPECT_GT(inTurn({K::AscendingNode, K::DescendingNode}, -1), 2620);
    EXPECT_GT(inTurn({K::GreatestDeclinationNorth, K::GreatestDeclinationSouth}, -1), 2610);
    for (const astro::Body b : {astro::Body::Mars, astro::Body::Jupiter, astro::Body::Saturn, astro::Body::Uranus, astro::Body::Neptune})
        EXPECT_GT(inTurn({K::Conjunction, K::Opposition}, static_cast<int>(b)), 90);
    for (const astro::Body b : {astro::Body::Mercury, astro::Body::Venus}) {
        EXPECT_GT(inTurn({K::GreatestElongationEast, K::InferiorConjunction, K::GreatestElongationWest, K::SuperiorConjunction},
                         static_cast<int>(b)),
                  240);
    }
}

// A long interval is searched a calendar year at a time, holding a few editions at once:
// the phenomena either side of a new year are those of one search across it, to the
// bit, and the editions it passed are let go (read again if asked for).
TEST_F(Phenomena, ALongIntervalIsSearchedAYearAtATime) {
    const unsigned groups = kPhases | kSeasons | kMoon | kEclipses;
    const PhenomenaResult years = search(2010, 1, 1, astro::julianDateOf(2020, 1, 1) - astro::julianDateOf(2010, 1, 1), groups);
    EXPECT_LE(library_.loadedCount(), 5);  // of the ten years and those beside them, the last few
    const PhenomenaResult across = search(2014, 9, 1, 240, groups);  // one search, 2014-09-01 to 2015-04-29
    std::vector<Phenomenon> same;
    for (const Phenomenon& p : years.list)
        if (p.ut >= across.list.front().ut && p.ut <= across.list.back().ut) same.push_back(p);
    ASSERT_EQ(same.size(), across.list.size());
    ASSERT_GT(same.size(), 40u);
    for (std::size_t k = 0; k < same.size(); ++k) {
        EXPECT_EQ(same[k].tt, across.list[k].tt) << k;
        EXPECT_EQ(same[k].kind, across.list[k].kind) << k;
    }
    EXPECT_NE(library_.edition(2011), nullptr);  // let go, and read again
}

// The lunar eclipses of 1961-2058: the Five Millennium Canon (Espenak and Meeus, 2009)
// counts 225 with Chauvenet's enlargement of the shadows, the faintest penumbral ones
// included (2016 August 18 and 2042 October 28 graze the penumbra by under 0.02 of the
// Moon's diameter). Each has the contacts its type calls for, in order. The total
// eclipse of 2021 May 26 has gamma +0.4774 (a matter of geometry alone, the same under
// any enlargement rule).
TEST_F(Phenomena, LunarEclipsesOfTheCanon) {
    const std::vector<Phenomenon> all =
        find(1961, 1, 1, astro::julianDateOf(2059, 1, 1) - astro::julianDateOf(1961, 1, 1), kEclipses);
    std::vector<Phenomenon> eclipses = only(all, PhenomenonKind::LunarEclipse);
    EXPECT_EQ(eclipses.size(), 225u);
    for (const Phenomenon& e : eclipses) {
        std::map<PhenomenonKind, double> contacts;
        for (const Phenomenon& p : all)
            if (p.kind > PhenomenonKind::LunarEclipse && p.kind <= PhenomenonKind::EclipseP4 && std::fabs(p.tt - e.tt) < 0.25)
                contacts[p.kind] = p.tt;
        const std::size_t expected = e.eclipse == EclipseType::Total ? 6u : e.eclipse == EclipseType::Partial ? 4u : 2u;
        ASSERT_EQ(contacts.size(), expected) << e.tt;
        EXPECT_LT(contacts[PhenomenonKind::EclipseP1], e.tt);
        EXPECT_GT(contacts[PhenomenonKind::EclipseP4], e.tt);
        // Greatest eclipse lies midway between the contacts, to a few minutes (the Moon's
        // motion is not uniform across the shadow).
        EXPECT_NEAR((contacts[PhenomenonKind::EclipseP1] + contacts[PhenomenonKind::EclipseP4]) / 2.0, e.tt, 3.0 / 1440.0) << e.tt;
        EXPECT_GT(e.penumbralMagnitude, 0.0);
        EXPECT_EQ(e.umbralMagnitude >= 1.0, e.eclipse == EclipseType::Total);
    }
    const auto on = [&](int year, int month, int day) {
        const double midnight = astro::julianDateOf(year, month, day);
        for (const Phenomenon& e : eclipses)
            if (e.ut >= midnight && e.ut < midnight + 1.0) return e;
        ADD_FAILURE() << "no eclipse on " << year << "-" << month << "-" << day;
        return Phenomenon{};
    };
    for (const Phenomenon& graze : {on(2016, 8, 18), on(2042, 10, 28)}) {
        EXPECT_EQ(graze.eclipse, EclipseType::Penumbral);
        EXPECT_GT(graze.penumbralMagnitude, 0.0);
        EXPECT_LT(graze.penumbralMagnitude, 0.02);
    }
    const Phenomenon may2021 = on(2021, 5, 26);
    EXPECT_EQ(may2021.eclipse, EclipseType::Total);
    EXPECT_NEAR(may2021.gamma, 0.4774, 0.0002);
}

// Transits across the Sun, 1961-2058: Mercury's thirteen (1970, 1973, 1986, 1993, the
// graze of 1999, 2003, 2006, 2016, 2019, 2032, 2039, 2049, 2052) and Venus' pair of 2004
// and 2012, each with its four contacts in order. The transit of Mercury of 2019
// November 11 against Espenak's published geocentric contacts (eclipsewise.com, as quoted
// for observers at darkerview.com): I 12:35:27, II 12:37:08, greatest 15:19:48, III
// 18:02:33, IV 18:04:14 UT; every one within 2 s.
TEST_F(Phenomena, TransitsOfMercuryAndVenus) {
    const std::vector<Phenomenon> all =
        find(1961, 1, 1, astro::julianDateOf(2059, 1, 1) - astro::julianDateOf(1961, 1, 1), kEclipses);
    std::map<astro::Body, std::vector<std::string>> dates;
    for (const Phenomenon& p : all) {
        if (p.kind != PhenomenonKind::Transit) continue;
        const CalendarDate c = julianToCalendar(p.ut);
        char date[40];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", static_cast<int>(c.year), static_cast<int>(c.month),
                      static_cast<int>(c.day));
        dates[p.body].push_back(date);
        std::vector<PhenomenonKind> order;
        for (const Phenomenon& q : all)
            if (q.body == p.body && q.kind >= PhenomenonKind::Transit && std::fabs(q.tt - p.tt) < 0.5) order.push_back(q.kind);
        EXPECT_EQ(order, (std::vector<PhenomenonKind>{PhenomenonKind::TransitI, PhenomenonKind::TransitII, PhenomenonKind::Transit,
                                                      PhenomenonKind::TransitIII, PhenomenonKind::TransitIV}))
            << date;
    }
    EXPECT_EQ(dates[astro::Body::Mercury],
              (std::vector<std::string>{"1970-05-09", "1973-11-10", "1986-11-13", "1993-11-06", "1999-11-15", "2003-05-07", "2006-11-08",
                                        "2016-05-09", "2019-11-11", "2032-11-13", "2039-11-07", "2049-05-07", "2052-11-09"}));
    EXPECT_EQ(dates[astro::Body::Venus], (std::vector<std::string>{"2004-06-08", "2012-06-06"}));
    const std::vector<Phenomenon> november = find(2019, 11, 11, 1.0, kEclipses);
    const std::map<PhenomenonKind, double> published = {
        {PhenomenonKind::TransitI, 12 + 35 / 60.0 + 27 / 3600.0},   {PhenomenonKind::TransitII, 12 + 37 / 60.0 + 8 / 3600.0},
        {PhenomenonKind::Transit, 15 + 19 / 60.0 + 48 / 3600.0},    {PhenomenonKind::TransitIII, 18 + 2 / 60.0 + 33 / 3600.0},
        {PhenomenonKind::TransitIV, 18 + 4 / 60.0 + 14 / 3600.0}};
    int checked = 0;
    for (const Phenomenon& p : november) {
        const auto it = published.find(p.kind);
        if (it == published.end()) continue;
        EXPECT_NEAR(p.ut, astro::julianDateOf(2019, 11, 11) + it->second / 24.0, 2.0 * kSecond) << static_cast<int>(p.kind);
        ++checked;
    }
    EXPECT_EQ(checked, 5);
}

}  // namespace
}  // namespace sx
