#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "astrometry/message_sink.h"
#include "astrometry/place_pipeline.h"
#include "catalog/object_ref.h"

namespace sx {

// The altitude of an object's centre for an observer, from its apparent place of the
// instant (the whole place pipeline at full accuracy, in the edition of the instant's
// year when the editions are joined), with the altitude of its centre at rise and set.
struct AltitudeSample {
    double ut = 0.0;         // Julian Date, UT (taken as UT1 for the sidereal time)
    double tdt = 0.0;        // the same instant in TDT, with the delta T of its edition
    double altitude = 0.0;   // of the centre, geocentric, unrefracted, degrees
    double horizon = 0.0;    // the centre's altitude at rise and set: parallax - semidiameter - 34', degrees
    double hourAngle = 0.0;  // local hour angle, degrees, -180..180
    double azimuth = 0.0;    // degrees from north through east
    bool ok = false;         // false when the place was refused (a date outside the span)
};

// An object's apparent place and the apparent sidereal time along time: computed with
// the whole place pipeline (full accuracy) at nodes every twelve hours of UT for the Sun
// and the stars, every two for the Moon and the planets, and between them by four-point
// Lagrange interpolation; the mean sidereal time is computed at each instant, and only
// the equation of the equinoxes is interpolated. The places are smooth on those scales:
// the interpolation's error is of the order of microarcseconds, far below a millisecond
// of any event; and one track serves the observers of every latitude at once.
class SkyTrack {
public:
    SkyTrack(const ObjectRef& object, astro::AstrometryCaches& caches, astro::MessageSink& messages);
    // A track with nodes `spacing` days apart (a divisor of a day): a chart of a year, which
    // needs its events to a few seconds, not to the fraction the tables print, takes the
    // planets every twelve hours.
    SkyTrack(const ObjectRef& object, astro::AstrometryCaches& caches, astro::MessageSink& messages, double spacing);

    struct Value {
        double ra = 0.0, dec = 0.0;  // degrees (ra not reduced between nodes)
        double hp = 0.0, sd = 0.0;   // arcseconds (0 for a star)
        double gast = 0.0;           // hours (at a node: the equation of the equinoxes)
        double tdt = 0.0;
        bool ok = false;
    };
    Value at(double ut);
    const ObjectRef& object() const { return object_; }
    int placesComputed() const { return computed_; }

private:
    Value node(long long index);
    Value interpolate(double ut);

    ObjectRef object_;
    astro::AstrometryCaches& caches_;
    astro::MessageSink& messages_;
    // The nodes computed, each in the slot of its index modulo the table's size (a node
    // 21 days from another takes its slot): found at once, by every latitude's search.
    static constexpr std::size_t kNodeSlots = 256;
    struct Node {
        long long index = 0;
        bool filled = false;
        Value value;
    };
    std::vector<Node> nodes_ = std::vector<Node>(kNodeSlots);
    int computed_ = 0;
    double spacing_;  // days between nodes
    // The four nodes of the last interval interpolated, unwrapped: a root is refined with
    // many instants of one interval, and every latitude of a page asks for the same ones.
    long long segment_ = 0;
    std::array<Value, 4> segmentNodes_{};
    bool haveSegment_ = false;
    double segmentStart_ = 0.0, segmentMeanTime_ = 0.0;  // UT of node n, and its mean sidereal time (hours)
    // The instants interpolated lately, each in the slot its bits hash to.
    static constexpr int kRecentBits = 6;
    struct Recent {
        double ut = 0.0;
        Value value;
    };
    std::array<Recent, std::size_t{1} << kRecentBits> recent_{};
};

class AltitudeCurve {
public:
    // A curve with its own track of the object.
    AltitudeCurve(const ObjectRef& object, double latitude, double longitude, astro::AstrometryCaches& caches,
                  astro::MessageSink& messages);
    // A curve on a track shared with other observers (it must outlive the curve).
    AltitudeCurve(SkyTrack& track, double latitude, double longitude);
    // The sample at an instant; without `withAzimuth` its azimuth is left at 0 (the search
    // of roots and extremes needs the altitude and the hour angle only).
    AltitudeSample at(double ut, bool withAzimuth = true);
    int evaluations() const { return evaluations_; }

private:
    std::unique_ptr<SkyTrack> owned_;
    SkyTrack* track_;
    double longitude_;
    double sinLatitude_, cosLatitude_;
    int evaluations_ = 0;
};

// What an altitude crosses: the horizon (rise and set) or a fixed altitude of the Sun's
// centre (the twilights).
struct Crossing {
    double ut = 0.0;
    bool rising = false;
    AltitudeSample sample;  // at the crossing
};

// The events of one interval [start, end) of UT.
struct IntervalEvents {
    bool ok = true;  // false when a place was refused
    std::vector<Crossing> horizon;                    // rises and sets, in time order
    std::array<std::vector<Crossing>, 3> twilight;    // -6, -12, -18 degrees
    std::vector<AltitudeSample> transits;             // upper transits (hour angle 0)
    double lowest = 0.0, highest = 0.0;               // altitude extremes within it, degrees
    bool alwaysAbove = false, alwaysBelow = false;    // against the horizon altitude
};

// The Sun's centre at the end of civil, nautical and astronomical twilight, degrees.
inline constexpr std::array<double, 3> kTwilightAltitudes = {-6.0, -12.0, -18.0};

// findEvents — every rise, set, upper transit (and for `twilights` every crossing of the
// twilight altitudes) in [start, end), each a root of the altitude (or the hour angle)
// to a fraction of a second. The curve is sampled every hour from an hour before the
// interval to an hour after it; the extremes of the altitude between samples are
// located, so that between two nodes the altitude is monotonic and has at most one
// crossing of each altitude. Every loop is bounded: the search always ends. Without
// `withTransits` the transits are not sought (the pages' rises and sets need none).
IntervalEvents findEvents(AltitudeCurve& curve, double start, double end, bool twilights, bool withTransits = true);

// exactCrossing — the crossing of the horizon altitude (rising or setting) nearest to
// `estimate`, within two hours of it; false when there is none.
bool exactCrossing(AltitudeCurve& curve, double estimate, bool rising, Crossing& found);

}  // namespace sx
