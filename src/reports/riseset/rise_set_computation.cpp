#include "reports/riseset/rise_set_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "astrometry/sidereal_time.h"
#include "astrometry/vector_steps.h"
#include "events/altitude_events.h"
#include "shell/formatting.h"

namespace sx {

namespace {


constexpr double kSiderealRatio = 1.002737909350795;  // revolutions of the sky per day
constexpr double kStandardRefraction = 2040.0;       // arcseconds: 34' at the horizon
constexpr double kTransitTolerance = 0.0001;          // days
constexpr double kClamp = 0.999;                      // bound of the first hour-angle cosines
constexpr double kLatitudeLimit = 48.0;               // degrees
using astro::kRadiansPerDegree;
using astro::kTwoPi;
// The Sun's centre at the end of civil, nautical and astronomical twilight.
constexpr double kTwilightAltitude[3] = {-6.0, -12.0, -18.0};
// Rows of the twilight table: 400 printed and the two that prime the computation.
constexpr int kTwilightRows = 402;
// The transit iteration converges in two or three passes; this bound only keeps a
// place that could not converge from looping for ever.
constexpr int kMostTransitPasses = 100;

double reduceHours(double h) {
    if (h < -12.0) h += 24.0;
    if (h >= 12.0) h -= 24.0;
    return h;
}

double clamp(double c) { return c < -kClamp ? -kClamp : (c > kClamp ? kClamp : c); }

// The computation of one table, step by step. Its state is that of the last row: the
// Greenwich transit, the place there, the rate of the sky's turning relative to the
// object, the set, and whether the object was left above the horizon.
class RiseSetComputation {
public:
    RiseSetComputation(const RiseSetRequest& request, astro::AstrometryCaches& caches, RiseSetTable& table)
        : request_(request), table_(table), caches_(caches), places_(kRiseSetAccuracy, caches, table.messages) {
        // The local transit follows a Greenwich transit by this fraction of the interval to
        // the next one.
        fraction_ = -request.longitude / 360.0;
        if (fraction_ < 0.0) fraction_ += 1.0;
        sinPhi_ = std::sin(request.latitude * kRadiansPerDegree);
        cosPhi_ = std::cos(request.latitude * kRadiansPerDegree);
        // Mercury always, Venus and the Moon at high latitudes, move too fast in
        // declination for the rates of the transits: their places are computed at the
        // events themselves.
        const ObjectRef& o = request.object;
        eventPlaces_ = o.isBody(astro::body::kMercury) ||
                       ((o.isBody(astro::body::kVenus) || o.isBody(astro::body::kMoon)) &&
                        std::fabs(request.latitude) > kLatitudeLimit);
        isSun_ = o.isBody(astro::body::kSun);
        for (std::size_t i = 0; i < 3; ++i) twilightSine_[i] = std::sin(kTwilightAltitude[i] * kRadiansPerDegree);
        previousTransit_ = request.start - 2.0 * request.oneDay / kSiderealRatio;
    }

    // The rows: two that prime the rates, then the printed ones.
    void run() {
        const int wanted = request_.lines + 2;
        const int rows = std::min(wanted, kTwilightRows);
        for (int row = 1; row <= rows; ++row) {
            if (!step(row)) {
                table_.ended = true;
                return;
            }
        }
        table_.limited = wanted > rows;
    }

private:
    astro::Place placeAt(double jd) {
        const astro::Place p = places_.placeOfObject(jd, astro::kApparentPlace, request_.object.placeCode(), request_.object.star);
        if (p.status != 0) refused_ = true;
        return p;
    }

    // The Greenwich transit after the last one, by iteration on the apparent sidereal
    // time; false when a place was refused or the iteration did not converge.
    bool transitIteration(double rate, double& t, astro::Place& place) {
        t = previousTransit_ + 1.0 / rate;
        for (int pass = 0; pass < kMostTransitPasses; ++pass) {
            const double gast = astro::greenwichSiderealTime(t, 0.0, astro::SiderealKind::Apparent, kRiseSetAccuracy);
            place = placeAt(t);
            if (place.status != 0) return false;
            const double c = reduceHours(gast - place.ra) / 24.0 / rate;
            t -= c;
            if (std::fabs(c) <= kTransitTolerance) return true;
        }
        table_.transitNotFound = true;
        return false;
    }

    // The declinations at an event's estimate and at the twilight estimates: computed
    // places (which also correct the rates), or the transits' declination rate.
    void declinationsAt(double event, const std::array<double, 3>& twilightEvents, double& dec,
                        std::array<double, 3>& twilightDec) {
        if (eventPlaces_) {
            const astro::Place p = placeAt(event);
            dec = p.dec;
            rate_ = kSiderealRatio - (reduceHours(p.ra - ra0_) / (event - localTransit_)) / 24.0;
            for (std::size_t i = 0; i < 3; ++i) {
                const astro::Place q = placeAt(twilightEvents[i]);
                twilightDec[i] = q.dec;
                twilightRate_[i] = kSiderealRatio - (reduceHours(q.ra - ra0_) / (twilightEvents[i] - localTransit_)) / 24.0;
            }
        } else {
            dec = (event - previousTransit_) * decRate_ + previousDec_;
            for (std::size_t i = 0; i < 3; ++i) twilightDec[i] = (twilightEvents[i] - previousTransit_) * decRate_ + previousDec_;
        }
    }

    // cos H of the hour angle at which the centre stands at an altitude whose sine is
    // `sine`, at declination `dec` (degrees).
    double cosine(double sine, double dec) const {
        return (sine - sinPhi_ * std::sin(dec * kRadiansPerDegree)) / (cosPhi_ * std::cos(dec * kRadiansPerDegree));
    }

    double azimuth(double cosH, double dec, bool setting) const {
        const double s = std::sqrt(1.0 - cosH * cosH);
        double az = std::atan2(setting ? -s : s, std::tan(dec * kRadiansPerDegree) * cosPhi_ - cosH * sinPhi_) /
                    kRadiansPerDegree;
        if (az < 0.0) az += 360.0;
        return az;
    }

    RiseSetEvent timed(double time) const {
        RiseSetEvent e;
        e.time = time;
        e.hours = (time - midnight_) * 24.0;
        e.marker = dayMarker(e.hours);
        return e;
    }
    RiseSetEvent marked(double time, EventKind kind) const {
        RiseSetEvent e;
        e.kind = kind;
        e.azimuthOf = kind;
        e.time = time;
        e.hours = (time - midnight_) * 24.0;
        return e;
    }
    TwilightTime twilightAt(double time) const {
        return TwilightTime{TwilightKind::Time, (time - midnight_) * 24.0};
    }

    // One twilight time from its cos Hi: before the local transit in the morning, after
    // it in the evening.
    TwilightTime twilightEvent(std::size_t i, double c, bool morning) const {
        const double h = std::acos(c) / kTwoPi / twilightRate_[i];
        return twilightAt(morning ? localTransit_ - h : localTransit_ + h);
    }

    // The rise and the morning twilight.
    RiseSetEvent riseAndMorning(int row, double h0, const std::array<double, 3>& twilightDays, TwilightRow& day) {
        if (aboveHorizon_) {
            for (auto& m : day.morning) m = TwilightTime{TwilightKind::SunAbove, 0.0};
            return marked(midnight_, EventKind::AlwaysAbove);
        }
        const double riseEstimate = localTransit_ - h0Days_;
        std::array<double, 3> morning{};
        for (std::size_t i = 0; i < 3; ++i) morning[i] = localTransit_ - twilightDays[i];
        double dec = 0.0;
        std::array<double, 3> twilightDec{};
        declinationsAt(riseEstimate, morning, dec, twilightDec);
        const double cosH = cosine(h0, dec);
        if (isSun_) {
            for (std::size_t i = 0; i < 3; ++i) {
                const double c = cosine(twilightSine_[i], twilightDec[i]);
                cosTwilight_[i] = c;
                if (std::fabs(c) <= 1.0) {
                    day.morning[i] = twilightEvent(i, c, true);
                } else if (std::fabs(cosH) > 1.0) {
                    day.morning[i].kind = c < -1.0 ? TwilightKind::AboveTwilightAltitude : TwilightKind::NotReached;
                } else {
                    day.morning[i].kind = TwilightKind::AllNight;
                }
            }
        }
        RiseSetEvent rise;
        if (std::fabs(cosH) <= 1.0) {
            rise = timed(localTransit_ - std::acos(cosH) / kTwoPi / rate_);
            rise.azimuth = azimuth(cosH, dec, false);
            aboveHorizon_ = true;
        } else if (cosH > 1.0) {
            rise = marked(midnight_, EventKind::NeverRises);
            aboveHorizon_ = false;
        } else {
            if (row <= 2) {
                rise = marked(midnight_, EventKind::AlwaysAbove);
            } else {
                // Up since the previous set: the rise is that set's moment, seen from this
                // day, with its azimuth.
                rise = timed(previousSet_.time);
                rise.azimuth = previousSet_.azimuth;
                rise.azimuthOf = previousSet_.azimuthOf;
            }
            aboveHorizon_ = true;
        }
        return rise;
    }

    // The set and the evening twilight.
    RiseSetEvent setAndEvening(double h0, const std::array<double, 3>& twilightDays, const RiseSetEvent& rise,
                               TwilightRow& day) {
        if (!aboveHorizon_) {
            if (isSun_) {
                for (std::size_t i = 0; i < 3; ++i) {
                    const double c = cosTwilight_[i];
                    if (std::fabs(c) <= 1.0) {
                        day.evening[i] = twilightEvent(i, c, false);
                    } else {
                        day.evening[i].kind = c < -1.0 ? TwilightKind::AboveTwilightAltitude : TwilightKind::NotReached;
                    }
                }
            }
            return marked(midnight_ + 1.0, EventKind::NeverRises);
        }
        const double setEstimate = localTransit_ + h0Days_;
        std::array<double, 3> evening{};
        for (std::size_t i = 0; i < 3; ++i) evening[i] = localTransit_ + twilightDays[i];
        double dec = 0.0;
        std::array<double, 3> twilightDec{};
        declinationsAt(setEstimate, evening, dec, twilightDec);
        const double cosH = cosine(h0, dec);
        if (isSun_) {
            for (std::size_t i = 0; i < 3; ++i) {
                const double c = cosine(twilightSine_[i], twilightDec[i]);
                if (std::fabs(cosH) > 1.0) {
                    day.evening[i].kind = TwilightKind::SunAbove;
                } else if (c > 1.0) {
                    day.evening[i].kind = TwilightKind::AboveTwilightAltitude;
                } else if (c < -1.0) {
                    day.evening[i].kind = TwilightKind::AllNight;
                } else {
                    day.evening[i] = twilightEvent(i, c, false);
                }
            }
        }
        RiseSetEvent set;
        if (std::fabs(cosH) <= 1.0) {
            set = timed(localTransit_ + std::acos(cosH) / kTwoPi / rate_);
            set.azimuth = azimuth(cosH, dec, true);
            aboveHorizon_ = false;
        } else if (cosH < -1.0) {
            set = marked(midnight_ + 1.0, EventKind::AlwaysAbove);
            aboveHorizon_ = true;
        } else {
            set = rise;  // set and rise at the same moment: the rise's time, marker and azimuth
            aboveHorizon_ = false;
        }
        return set;
    }

    // One row: false when the table ends here.
    bool step(int row) {
        // In a run that joins the editions, each row is computed in the edition of the
        // year that holds its transit.
        astro::useEditionFor(caches_, previousTransit_ + 1.0);
        rate_ = nominalRate_;
        double t = 0.0;
        astro::Place transitPlace;
        if (!transitIteration(rate_, t, transitPlace)) return false;
        const double ra1 = transitPlace.ra;
        const double dec1 = transitPlace.dec;
        double hp = transitPlace.parallax;
        double sd = transitPlace.semidiameter;

        TwilightRow day;
        if (row >= 2) {
            // The rates from the last two transits.
            const double dt = t - previousTransit_;
            const double raRate = reduceHours(ra1 - previousRa_) / dt;
            decRate_ = (dec1 - previousDec_) / dt;
            rate_ = kSiderealRatio - raRate / 24.0;
            nominalRate_ = rate_;

            // The row's day, from the Greenwich transit nearest the local one.
            const double reference = fraction_ <= 0.5 ? previousTransit_ : t;
            midnight_ = std::trunc(reference - 0.5) - request_.zoneHoursAt(reference) / 24.0 + 0.5;

            // The local transit, and the declination there.
            localTransit_ = (1.0 - fraction_) * previousTransit_ + fraction_ * t;
            const RiseSetEvent transit = timed(localTransit_);
            ra0_ = 0.0;
            double dec0 = (1.0 - fraction_) * previousDec_ + fraction_ * dec1;
            if (eventPlaces_) {
                const astro::Place p = placeAt(localTransit_);
                ra0_ = p.ra;
                dec0 = p.dec;
                hp = p.parallax;
                sd = p.semidiameter;
            }

            // The altitude at transit, refracted, and the side of the zenith it stands on.
            double a = dec0 - request_.latitude + 90.0;
            char hemisphere = 's';
            if (a > 90.0) {
                a = 180.0 - a;
                hemisphere = 'n';
            }
            if (a <= 30.0) a += astro::refractionOfAltitude(a);

            // First estimates of the hour angles. The standard altitude of the centre, in
            // radians, stands for its own sine.
            const double h0 = (hp - sd - kStandardRefraction) / 3600.0 * kRadiansPerDegree;
            const double cosDec0 = std::cos(dec0 * kRadiansPerDegree), sinDec0 = std::sin(dec0 * kRadiansPerDegree);
            h0Days_ = std::acos(clamp((h0 - sinPhi_ * sinDec0) / (cosPhi_ * cosDec0))) / kTwoPi / rate_;
            std::array<double, 3> twilightDays{};
            for (std::size_t i = 0; i < 3; ++i) {
                twilightRate_[i] = rate_;
                twilightDays[i] = std::acos(clamp((twilightSine_[i] - sinPhi_ * sinDec0) / (cosPhi_ * cosDec0))) / kTwoPi /
                                  twilightRate_[i];
            }
            cosTwilight_ = {0.0, 0.0, 0.0};

            const RiseSetEvent rise = riseAndMorning(row, h0, twilightDays, day);
            const RiseSetEvent set = setAndEvening(h0, twilightDays, rise, day);
            previousSet_ = set;
            // No row is made from a place that could not be computed.
            if (refused_) return false;

            if (row >= 3) {
                if (row == 3 && fraction_ > 0.5) table_.firstTransit = previousTransit_;
                RiseSetRow out;
                out.reference = reference;
                out.rise = rise;
                out.transit = transit;
                out.set = set;
                out.hemisphere = hemisphere;
                out.transitAltitude = a;
                table_.rows.push_back(out);
            }
            day.date = reference;
        }

        // The row state moves on.
        previousTransit_ = t;
        previousRa_ = ra1;
        previousDec_ = dec1;
        if (row >= 3) table_.twilight.push_back(day);
        return true;
    }

    const RiseSetRequest& request_;
    RiseSetTable& table_;
    astro::AstrometryCaches& caches_;
    astro::PlaceComputer places_;
    double fraction_ = 0.0;
    double sinPhi_ = 0.0, cosPhi_ = 1.0;
    bool eventPlaces_ = false;
    bool isSun_ = false;
    std::array<double, 3> twilightSine_{};
    bool refused_ = false;

    // The state of the last row.
    double previousTransit_ = 0.0;
    double previousRa_ = 0.0, previousDec_ = 0.0;
    double nominalRate_ = kSiderealRatio;
    RiseSetEvent previousSet_;
    bool aboveHorizon_ = false;

    // The row being computed.
    double rate_ = kSiderealRatio;
    double decRate_ = 0.0;
    double midnight_ = 0.0;
    double localTransit_ = 0.0;
    double ra0_ = 0.0;
    double h0Days_ = 0.0;
    std::array<double, 3> twilightRate_{};
    std::array<double, 3> cosTwilight_{};
};

}  // namespace

char dayMarker(double hours) {
    const double days = std::trunc(hours / 24.0 + 3.0);
    if (!(days > 1.0)) return '<';
    if (days >= 5.0) return '>';
    const int k = static_cast<int>(days);
    if (k <= 1) return '<';
    if (k == 2) return 'p';
    if (k == 3) return ' ';
    if (k == 4) return 'f';
    return '>';
}

RiseSetRequest riseSetRequest(Almanac& almanac, const ObjectRef& object, const std::optional<TimeZone>& zone) {
    const ProgramState& program = almanac.program;
    RiseSetRequest request;
    request.object = object;
    request.start = almanac.startJulianDate();
    // One day, converted as an interval is (the notation of the last entry is kept).
    request.oneDay = dateEntryToJulian(1.0, almanac.dateEntry);
    request.latitude = program.latitude;
    request.longitude = wrapLongitude(program.longitude);
    request.timeZone = program.timeZone;
    if (zone && zone->isWholeHours()) {
        request.timeZone = static_cast<int>(zone->offsetMinutesAt(request.start) / 60);
    } else {
        request.zone = zone;
    }
    request.lines = program.lineCount;
    return request;
}

namespace {

// The almanac's method times the rise and set from the places at the transits, which
// near the Moon's standstills is a minute or two out. In the editions beyond the book's
// own (every edition but the built-in 1994 one) each timed rise and set, and its azimuth,
// is taken from the exact root of the altitude near it, so that no printed minute is
// wrong; the 1994 edition keeps the book's figures.
// A root the refinement cannot reach (its places would lie past the edition's span)
// leaves the almanac's figure as it stands, without a word: the table is complete.
void refineEvents(const RiseSetRequest& request, astro::AstrometryCaches& caches, RiseSetTable& table) {
    astro::RecordedMessages beyondTheSpan;
    AltitudeCurve curve(request.object, request.latitude, request.longitude, caches, beyondTheSpan);
    for (RiseSetRow& row : table.rows) {
        astro::useEditionFor(caches, row.reference);
        if (caches.edition == &astro::builtinEdition()) continue;
        for (RiseSetEvent* e : {&row.rise, &row.set}) {
            if (e->kind != EventKind::Timed || e->azimuthOf != EventKind::Timed) continue;
            Crossing exact;
            if (!exactCrossing(curve, e->time, e == &row.rise, exact)) continue;
            e->hours += (exact.ut - e->time) * 24.0;
            e->time = exact.ut;
            e->marker = dayMarker(e->hours);
            e->azimuth = exact.sample.azimuth;
        }
    }
}

}  // namespace

RiseSetTable computeRiseSet(const RiseSetRequest& request, astro::AstrometryCaches& caches) {
    RiseSetTable table;
    RiseSetComputation(request, caches, table).run();
    refineEvents(request, caches, table);
    return table;
}

}  // namespace sx
