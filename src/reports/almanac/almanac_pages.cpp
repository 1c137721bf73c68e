#include "reports/almanac/almanac_pages.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "astrometry/time_scales.h"
#include "astrometry/angles.h"
#include "astrometry/constants.h"
#include "astrometry/sidereal_time.h"
#include "catalog/navigational_stars.h"
#include "catalog/object_lookup.h"
#include "navigation/sight_reduction.h"
#include "physical/physical_ephemeris.h"

namespace sx {

namespace {

using astro::kRadiansPerDegree;
namespace conv = almanac_convention;

constexpr double kKmPerAu = 149597870.0;
// Aries' hourly change of GHA: the sidereal day's rate, degrees an hour.
constexpr double kAriesDegreesPerHour = 15.0 * 1.00273790935;

// A value as printed: rounded to 0.1 minute of arc, in minutes.
double printedArcmin(double degrees) { return std::round(degrees * 600.0) / 10.0; }

astro::Body bodyOf(PageBody b) {
    switch (b) {
        case PageBody::Sun: return astro::Body::Sun;
        case PageBody::Moon: return astro::Body::Moon;
        case PageBody::Venus: return astro::Body::Venus;
        case PageBody::Mars: return astro::Body::Mars;
        case PageBody::Jupiter: return astro::Body::Jupiter;
        case PageBody::Saturn: return astro::Body::Saturn;
        case PageBody::Aries: break;
    }
    return astro::Body::Sun;
}

struct Sky {
    double ut = 0.0;
    double gast = 0.0;  // hours
    double tdt = 0.0;
};

// The places of one page's instant; a body's GHA and Dec from its apparent place.
class PagePlaces {
public:
    // deltaT: TT - UT (seconds) of every instant of the opening, the one its heading prints,
    // though its last hours may fall in the next year's edition.
    PagePlaces(astro::AstrometryCaches& caches, astro::RecordedMessages& messages, bool unadjusted, double deltaT)
        : caches_(caches), messages_(messages), unadjusted_(unadjusted), deltaT_(deltaT),
          computer_(astro::AccuracyLevel::Full, caches, messages) {}

    Sky sky(double ut) {
        // The last day's 24h is the next day's 0h, and the footers ask again for instants
        // of the hours: an instant's sidereal time is made once.
        for (const Sky& known : skies_)
            if (known.ut == ut) return known;
        astro::useEditionFor(caches_, ut);
        Sky s;
        s.ut = ut;
        s.tdt = ut + deltaT_ / astro::kSecondsPerDay;
        s.gast = astro::greenwichSiderealTime(ut, 0.0, astro::SiderealKind::Apparent, astro::AccuracyLevel::Full);
        remember(skies_, s);
        return s;
    }

    // Every computation of an instant is made in the edition of the instant's year: the
    // edition in use may have moved to another year's since the instant was taken. A body's
    // place of an instant is made once (the Sun's serves the centre of light of Venus and
    // Mars, and the footers); stars are not kept.
    astro::Place place(const Sky& sky, std::int16_t code, const astro::StarData& star = {}) {
        const bool body = code >= 0;
        if (body)
            for (const KnownPlace& known : places_)
                if (known.tdt == sky.tdt && known.code == code) return known.place;
        astro::useEditionFor(caches_, sky.ut);
        // One computer for the pages: the observer's state of an instant serves every
        // object of that instant.
        astro::Place p;
        if (code == static_cast<std::int16_t>(astro::Body::Moon) && !unadjusted_) {
            // The book tabulates the Moon's geometric place of date. Seen from the Earth,
            // which shares the Moon's motion about the Sun, the apparent place differs
            // from it only by the Moon's own motion in its 1.3 s of light time (0.01'),
            // but that moves one printed tenth in nine.
            const astro::GeocentricPlace g =
                computer_.bodyGeometricPlace(sky.tdt, astro::Body::Moon, astro::PlaceComputer::kObserver);
            p.ra = g.ra;
            p.dec = g.dec;
            p.distance = g.distance;
            p.status = g.status;
        } else {
            p = computer_.placeOfObject(sky.tdt, astro::kApparentPlace, code, star);
        }
        if (p.status != 0) refused_ = true;
        if (body && p.status == 0) remember(places_, KnownPlace{sky.tdt, code, p});
        return p;
    }

    // GHA and Dec of a body at the instant (degrees); the Moon's HP (minutes of arc).
    HourValue body(const Sky& sky, PageBody b) {
        HourValue v;
        if (b == PageBody::Aries) {
            v.gha = astro::wrap360(15.0 * sky.gast);
            return v;
        }
        const astro::Place p = place(sky, static_cast<std::int16_t>(bodyOf(b)));
        double ra = p.ra * 15.0, dec = p.dec;
        if (!unadjusted_ && (b == PageBody::Venus || b == PageBody::Mars)) centreOfLight(sky, b, ra, dec);
        v.gha = astro::wrap360(15.0 * sky.gast - ra);
        v.dec = dec;
        if (b == PageBody::Moon)
            v.hp = std::asin(conv::kEarthEquatorialRadiusKm / (p.distance * kKmPerAu)) / kRadiansPerDegree * 60.0;
        return v;
    }

    physical::PhysicalEphemeris physical(const Sky& sky, astro::Body body) {
        astro::useEditionFor(caches_, sky.ut);
        return physical::computePhysicalEphemeris(sky.tdt, body, astro::AccuracyLevel::Reduced, caches_, messages_);
    }

    bool refused() const { return refused_; }

private:
    // Venus and Mars are tabulated at the centre of their light (see shiftToCentreOfLight).
    void centreOfLight(const Sky& sky, PageBody b, double& ra, double& dec) {
        const astro::Place sun = place(sky, static_cast<std::int16_t>(astro::Body::Sun));
        astro::useEditionFor(caches_, sky.ut);
        shiftToCentreOfLight(sky.tdt, bodyOf(b), sun.ra * 15.0, sun.dec, ra, dec, caches_, messages_);
    }

    struct KnownPlace {
        double tdt = 0.0;
        std::int16_t code = 0;
        astro::Place place;
    };
    // The most recent few: an instant's bodies, and the hours the footers ask again for.
    template <typename T>
    static void remember(std::vector<T>& known, const T& value) {
        constexpr std::size_t kKept = 32;
        if (known.size() >= kKept) known.erase(known.begin(), known.begin() + kKept / 2);
        known.push_back(value);
    }

    astro::AstrometryCaches& caches_;
    astro::RecordedMessages& messages_;
    bool unadjusted_;
    double deltaT_;
    astro::PlaceComputer computer_;
    bool refused_ = false;
    std::vector<Sky> skies_;
    std::vector<KnownPlace> places_;
};

// The hourly values of the three days: 25 instants a day (the 25th, the next day's 0h,
// gives the last hour's v and d).
bool hourlyValues(const AlmanacRequest& request, PagePlaces& places, Opening& o) {
    for (std::size_t d = 0; d < 3; ++d) {
        std::array<std::array<HourValue, 25>, 7> raw{};
        for (int h = 0; h <= 24; ++h) {
            const Sky sky = places.sky(o.days[d].midnight + h / 24.0);
            for (std::size_t b = 0; b < kPageBodies.size(); ++b) raw[b][h] = places.body(sky, kPageBodies[b]);
            if (places.refused()) return false;
        }
        for (std::size_t b = 0; b < kPageBodies.size(); ++b) {
            o.days[d].next[b] = raw[b][24];
            const PageBody body = kPageBodies[b];
            const double rate = body == PageBody::Moon ? conv::kMoonHourlyGhaArcmin : conv::kPlanetHourlyGhaArcmin;
            for (int h = 0; h < 24; ++h) {
                HourValue v = raw[b][h];
                // The Sun's GHA is raised by half its own hourly excess over 15 degrees, so
                // that interpolation with the increments alone is best across the hour.
                if (body == PageBody::Sun && !request.unadjusted)
                    v.gha = astro::wrap360(v.gha + astro::wrap180(raw[b][h + 1].gha - raw[b][h].gha - 15.0) / 2.0);
                o.days[d].hours[b][h] = v;
            }
            // v and d from the printed (rounded) values of the hour and the next.
            for (int h = 0; h < 24; ++h) {
                HourValue& v = o.days[d].hours[b][h];
                const double nextGha = h < 23 ? o.days[d].hours[b][h + 1].gha : raw[b][24].gha;
                const double nextDec = h < 23 ? o.days[d].hours[b][h + 1].dec : raw[b][24].dec;
                double change = printedArcmin(nextGha) - printedArcmin(v.gha);
                if (change < 0.0) change += 21600.0;
                v.v = change - rate;
                v.dOfAbs = printedArcmin(std::fabs(nextDec)) - printedArcmin(std::fabs(v.dec));
                v.d = body == PageBody::Moon ? v.dOfAbs : printedArcmin(nextDec) - printedArcmin(v.dec);
            }
        }
    }
    return true;
}

// The hour (from 0h of day `day`) at which an hourly GHA passes `target` degrees, by
// linear interpolation within the hour; past 24 when it passes on the next day. Beyond
// the opening's last hour the last hour's motion is carried on (the Moon, whose day is
// 24h 50m, may pass a meridian in the hour after the third day).
double passage(const Opening& o, std::size_t b, double target, std::size_t day) {
    double g0 = 0.0, step = 15.0;
    for (std::size_t d = day; d < 3; ++d) {
        for (int h = 0; h < 24; ++h) {
            g0 = o.days[d].hours[b][h].gha;
            const double g1 = h < 23 ? o.days[d].hours[b][h + 1].gha : o.days[d].next[b].gha;
            const double from = astro::wrap360(target - g0);
            step = astro::wrap360(g1 - g0);
            if (step > 0.0 && from < step) return static_cast<double>((d - day) * 24) + h + from / step;
        }
    }
    const double last = static_cast<double>((3 - day) * 24 - 1);
    return step > 0.0 ? last + astro::wrap360(target - g0) / step : last + 1.0;
}

double eclipticLongitude(double raHours, double decDegrees, double tdt) {
    const double eps = (23.439291 - 0.0130042 * (tdt - 2451545.0) / 36525.0) * kRadiansPerDegree;
    const double a = raHours * 15.0 * kRadiansPerDegree, d = decDegrees * kRadiansPerDegree;
    return astro::wrap360(std::atan2(std::sin(a) * std::cos(eps) + std::tan(d) * std::sin(eps), std::cos(a)) / kRadiansPerDegree);
}

// The Moon's age at `ut`: the days since the last conjunction in ecliptic longitude,
// found by a few steps at the mean synodic rate.
double moonAge(PagePlaces& places, double ut) {
    auto elongation = [&](double t) {
        const Sky sky = places.sky(t);
        const astro::Place m = places.place(sky, static_cast<std::int16_t>(astro::Body::Moon));
        const astro::Place s = places.place(sky, static_cast<std::int16_t>(astro::Body::Sun));
        return astro::wrap360(eclipticLongitude(m.ra, m.dec, sky.tdt) - eclipticLongitude(s.ra, s.dec, sky.tdt));
    };
    constexpr double kDegreesPerDay = 360.0 / 29.530589;  // the mean synodic month
    double newMoon = ut - elongation(ut) / kDegreesPerDay;
    for (int pass = 0; pass < 4 && !places.refused(); ++pass) newMoon -= astro::wrap180(elongation(newMoon)) / kDegreesPerDay;
    return ut - newMoon;
}

// In the first days of January the last new Moon lies before the first day an edition of
// one year covers (December 15): in a run of one edition, the edition of the year before,
// when the library beside it holds it, gives the places of those days. The run's edition
// is in use again afterwards.
class ReachBeforeEdition {
public:
    explicit ReachBeforeEdition(astro::AstrometryCaches& caches) : caches_(caches), edition_(caches.edition) {
        if (caches_.library == nullptr && caches_.neighbours != nullptr) caches_.library = caches_.neighbours;
    }
    ~ReachBeforeEdition() {
        if (caches_.library != caches_.neighbours || caches_.neighbours == nullptr) return;
        caches_.library = nullptr;
        if (caches_.edition != edition_) {
            caches_.edition = edition_;
            caches_.earth = astro::EarthPositionCache{};
        }
    }
    ReachBeforeEdition(const ReachBeforeEdition&) = delete;
    ReachBeforeEdition& operator=(const ReachBeforeEdition&) = delete;

private:
    astro::AstrometryCaches& caches_;
    const astro::Edition* edition_;
};

// The footers of day `d`: the equation of time at 0h and 12h (from the GHA without v/2),
// the Sun's meridian passage, the Moon's passages, its age, its illuminated percent and
// its semidiameter at 12h.
// The shortest lunation, days: a new Moon follows the last one no sooner (29.27 d).
constexpr double kShortestLunation = 29.2;

// `middleAge`: the middle day's age at 12h, or NaN for the middle day itself. The last new
// Moon before the middle day's noon is that of the day before, unless it came after the
// day before's noon, and that of the day after, unless another came since (no sooner than
// a lunation later): otherwise the age is the middle day's, a day less or more.
DayFooter dayFooter(const Opening& o, std::size_t d, PagePlaces& places, astro::AstrometryCaches& caches,
                    double middleAge) {
    DayFooter f;
    const double midnight = o.days[d].midnight;
    const Sky sky0 = places.sky(midnight), sky12 = places.sky(midnight + 0.5);
    const astro::Place sun0 = places.place(sky0, static_cast<std::int16_t>(astro::Body::Sun));
    const astro::Place sun12 = places.place(sky12, static_cast<std::int16_t>(astro::Body::Sun));
    f.equationOfTime0 = astro::wrap180(15.0 * (sky0.gast - sun0.ra) - 180.0) * 4.0;
    f.equationOfTime12 = astro::wrap180(15.0 * (sky12.gast - sun12.ra)) * 4.0;
    f.sunMeridianPassage = 12.0 - f.equationOfTime12 / 60.0;
    f.moonSd = conv::kMoonSdPerHp * places.body(sky12, PageBody::Moon).hp;
    f.moonUpperPassage = passage(o, 2, 0.0, d);
    f.moonLowerPassage = passage(o, 2, 180.0, d);
    const double fromMiddle = middleAge + static_cast<double>(d) - 1.0;
    if (!std::isnan(middleAge) && fromMiddle >= 0.0 && fromMiddle < kShortestLunation) {
        f.moonAge = fromMiddle;
    } else {
        const ReachBeforeEdition reach(caches);
        f.moonAge = moonAge(places, midnight + 0.5);
    }
    f.moonIlluminated = places.physical(sky12, astro::Body::Moon).illuminatedFraction * 100.0;
    return f;
}

void middleDayValues(const AlmanacRequest& request, PagePlaces& places, astro::AstrometryCaches& caches, Opening& o) {
    const PageDay& mid = o.days[1];
    o.ariesMeridianPassage = astro::wrap360(360.0 - mid.hours[0][0].gha) / kAriesDegreesPerHour;
    for (std::size_t k = 0; k < 4; ++k) {
        const std::size_t b = 3 + k;
        double v = 0.0, d = 0.0;
        for (int h = 0; h < 24; ++h) {
            v += mid.hours[b][h].v;
            d += mid.hours[b][h].d;
        }
        o.planetV[k] = v / 24.0;
        o.planetD[k] = d / 24.0;
        o.planetMeridianPassage[k] = passage(o, b, 0.0, 1);
        // SHA = 360 - RA = GHA - GHA Aries.
        o.planetSha[k] = astro::wrap360(mid.hours[b][0].gha - mid.hours[0][0].gha);
    }
    double sunD = 0.0, sunDOfAbs = 0.0;
    for (int h = 0; h < 24; ++h) {
        sunD += mid.hours[1][h].d;
        sunDOfAbs += mid.hours[1][h].dOfAbs;
    }
    o.sunD = sunD / 24.0;
    o.sunDOfAbs = sunDOfAbs / 24.0;
    const Sky sky12 = places.sky(mid.midnight + 0.5);
    const astro::Place sun12 = places.place(sky12, static_cast<std::int16_t>(astro::Body::Sun));
    o.sunSd = conv::kSunSemidiameterAt1AuArcsec / sun12.distance / 60.0;
    o.footers[1] = dayFooter(o, 1, places, caches, NAN);
    for (const std::size_t d : {0u, 2u}) o.footers[d] = dayFooter(o, d, places, caches, o.footers[1].moonAge);
    for (std::size_t k = 0; k < 4; ++k) {
        const physical::PhysicalEphemeris e = places.physical(sky12, bodyOf(kPageBodies[3 + k]));
        o.planetMagnitude[k] = e.magnitude;
    }
    // The stars at 12h of the middle day.
    for (const ObjectRef& star : request.stars) {
        const astro::Place p = places.place(sky12, star.placeCode(), star.star);
        std::string name = star.pageName.substr(0, kStarNameWidth);
        name.resize(kStarNameWidth, ' ');
        o.stars.push_back(StarRow{star.navigational != nullptr ? star.navigational->number : 0, name, star.fullName,
                                  astro::wrap360(360.0 - p.ra * 15.0), p.dec});
    }
}

// What a missing crossing of `altitude` means: the body stays above it or below it, or
// (for a twilight) the Sun stays above it though it sets: twilight all night.
EventTime missing(const IntervalEvents& e, double altitude, bool twilight) {
    if (e.lowest > altitude) return EventTime{e.alwaysAbove || !twilight ? EventMark::AboveAllDay : EventMark::TwilightAllNight, 0.0};
    if (e.highest < altitude) return EventTime{EventMark::BelowAllDay, 0.0};
    return EventTime{};
}

EventTime crossingTime(const std::vector<Crossing>& list, bool rising, double midnight) {
    for (const Crossing& c : list)
        if (c.rising == rising) return EventTime{EventMark::Time, (c.ut - midnight) * 24.0};
    return EventTime{};
}

// The events of one standard latitude, in the local mean time of the Greenwich meridian
// (UT at longitude 0).
// The tracks of the Sun and the Moon serve every latitude.
LatitudeEvents latitudeEvents(const Opening& o, double latitude, SkyTrack& sunTrack, SkyTrack& moonTrack,
                              const IntervalEvents* firstMoonDay, IntervalEvents* fourthMoonDay) {
    LatitudeEvents out;
    out.latitude = latitude;
    AltitudeCurve sunCurve(sunTrack, latitude, 0.0);
    const double mid = o.days[1].midnight;
    const IntervalEvents day = findEvents(sunCurve, mid, mid + 1.0, true, false);
    // Morning: nautical, civil, sunrise; evening: sunset, civil, nautical.
    const double altitudes[2] = {kTwilightAltitudes[1], kTwilightAltitudes[0]};
    for (std::size_t k = 0; k < 2; ++k) {
        const std::vector<Crossing>& list = day.twilight[k == 0 ? 1 : 0];
        out.morning[k] = crossingTime(list, true, mid);
        out.evening[2 - k] = crossingTime(list, false, mid);
        if (out.morning[k].mark == EventMark::None) out.morning[k] = missing(day, altitudes[k], true);
        if (out.evening[2 - k].mark == EventMark::None) out.evening[2 - k] = missing(day, altitudes[k], true);
    }
    out.morning[2] = crossingTime(day.horizon, true, mid);
    out.evening[0] = crossingTime(day.horizon, false, mid);
    const EventTime allDay = day.alwaysAbove   ? EventTime{EventMark::AboveAllDay, 0.0}
                             : day.alwaysBelow ? EventTime{EventMark::BelowAllDay, 0.0}
                                               : EventTime{};
    if (out.morning[2].mark == EventMark::None) out.morning[2] = allDay;
    if (out.evening[0].mark == EventMark::None) out.evening[0] = allDay;
    // The Moon, each day; an event that falls after midnight is shown past 24h.
    AltitudeCurve moonCurve(moonTrack, latitude, 0.0);
    std::array<IntervalEvents, 4> days;
    for (std::size_t d = 0; d < 4; ++d) {
        const double start = o.days[0].midnight + static_cast<double>(d);
        // The same search on the same track: the previous opening's fourth day is this one's
        // first, to the last bit.
        days[d] = d == 0 && firstMoonDay != nullptr ? *firstMoonDay : findEvents(moonCurve, start, start + 1.0, false, false);
    }
    if (fourthMoonDay != nullptr) *fourthMoonDay = days[3];
    std::optional<IntervalEvents> fifth;  // searched only when the fourth day lacks an event
    for (std::size_t d = 0; d < 4; ++d) {
        const double midnight = o.days[0].midnight + static_cast<double>(d);
        for (const bool rising : {true, false}) {
            EventTime t = crossingTime(days[d].horizon, rising, midnight);
            if (t.mark == EventMark::None) {
                if (days[d].alwaysAbove) {
                    t = EventTime{EventMark::AboveAllDay, 0.0};
                } else if (days[d].alwaysBelow) {
                    t = EventTime{EventMark::BelowAllDay, 0.0};
                } else if (d + 1 < days.size()) {
                    t = crossingTime(days[d + 1].horizon, rising, midnight);
                } else {
                    if (!fifth) fifth = findEvents(moonCurve, midnight + 1.0, midnight + 2.0, false, false);
                    t = crossingTime(fifth->horizon, rising, midnight);
                }
            }
            (rising ? out.moonrise : out.moonset)[d] = t;
        }
    }
    return out;
}

}  // namespace

const char* pageBodyName(PageBody body) {
    switch (body) {
        case PageBody::Aries: return "ARIES";
        case PageBody::Sun: return "SUN";
        case PageBody::Moon: return "MOON";
        case PageBody::Venus: return "VENUS";
        case PageBody::Mars: return "MARS";
        case PageBody::Jupiter: return "JUPITER";
        case PageBody::Saturn: return "SATURN";
    }
    return "";
}

Opening computeOpening(const AlmanacRequest& request, double firstDay, astro::AstrometryCaches& caches,
                       astro::RecordedMessages& messages, OpeningCarry* carry) {
    Opening o;
    for (std::size_t d = 0; d < 3; ++d) o.days[d].midnight = firstDay + static_cast<double>(d);
    // One TT - UT for the opening: the edition's of its middle day.
    astro::useEditionFor(caches, o.days[1].midnight + 0.5);
    o.deltaT = caches.edition->deltaT;
    PagePlaces places(caches, messages, request.unadjusted, o.deltaT);
    if (!hourlyValues(request, places, o)) {
        o.complete = false;
        return o;
    }
    middleDayValues(request, places, caches, o);
    ObjectRef sun, moon;
    sun.body = astro::Body::Sun;
    moon.body = astro::Body::Moon;
    SkyTrack sunTrack(sun, caches, messages), moonTrack(moon, caches, messages);
    const bool carried = carry != nullptr && carry->day == o.days[0].midnight &&
                         carry->moon.size() == almanac_convention::kStandardLatitudes.size();
    std::vector<IntervalEvents> fourth(almanac_convention::kStandardLatitudes.size());
    for (std::size_t k = 0; k < almanac_convention::kStandardLatitudes.size(); ++k)
        o.events.push_back(latitudeEvents(o, almanac_convention::kStandardLatitudes[k], sunTrack, moonTrack,
                                          carried ? &carry->moon[k] : nullptr, &fourth[k]));
    o.complete = !places.refused() && messages.texts.empty();
    if (carry != nullptr) {
        carry->day = o.complete ? o.days[0].midnight + 3.0 : 0.0;
        carry->moon = std::move(fourth);
    }
    return o;
}

std::vector<ObjectRef> almanacStars(Almanac& almanac, bool fk5) {
    std::vector<ObjectRef> stars;
    for (int k = 1; k <= kNavigationListLength; ++k) {
        const auto listed = findObjectRef(navigationListName(k), almanac.starWindow, almanac.catalogueFile, almanac.screen);
        if (listed && listed->isStar()) stars.push_back(*listed);
    }
    // The book's page lists its stars by name, letters only ("Alkaid", "Al Na'ir",
    // "Alnilam"); a star the table does not know keeps its place after them.
    std::stable_sort(stars.begin(), stars.end(), [](const ObjectRef& a, const ObjectRef& b) {
        if ((a.navigational == nullptr) != (b.navigational == nullptr)) return a.navigational != nullptr;
        if (a.navigational == nullptr) return false;
        return comparableName(a.navigational->pageName) < comparableName(b.navigational->pageName);
    });
    if (const auto polaris = findObjectRef("POLARIS ", almanac.starWindow, almanac.catalogueFile, almanac.screen))
        stars.push_back(*polaris);
    if (!fk5)
        for (ObjectRef& star : stars) useHipparcosPlace(star);
    return stars;
}

}  // namespace sx
