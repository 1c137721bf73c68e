#pragma once

// The outline of the Moon's shadow on the Earth over an eclipse or an occultation, for
// the maps and the exports: where it first and last touches the Earth, the northern and
// southern limits of the region it covers, and the curves where its edge meets the
// horizon (the eclipse begins or ends with the Sun rising or setting).

#include <cmath>
#include <functional>
#include <vector>

#include "astrometry/shadow_geometry.h"

namespace sx::events {

// The shadow's elements at a TT instant; false when the ephemeris cannot give them.
using ElementsAt = std::function<bool(double tt, astro::shadow::Elements&)>;

struct ShadowPoint {
    double tt = 0.0;
    double latitude = 0.0, longitude = 0.0;  // geodetic, east longitude, degrees
    double sunAltitude = NAN;                // an occultation's track: the Sun's altitude there, degrees
};

struct ShadowOutline {
    double eventTt = 0.0;  // the eclipse's or the occultation's greatest, TT
    // Where the shadow first and last touches the Earth (for a solar eclipse P1 and P4);
    // tt NAN where it does not (the interval's ends).
    ShadowPoint first{NAN, 0.0, 0.0}, last{NAN, 0.0, 0.0};
    // The limits, each in pieces where it lies on the Earth, in time order.
    std::vector<std::vector<ShadowPoint>> north, south;
    // The curves of the horizon: each a closed line of the places where the shadow's edge
    // passes with the source on the horizon, from where the edge first cuts the limb round
    // to where it last does.
    std::vector<std::vector<ShadowPoint>> horizon;
    // A central solar eclipse: the limits of the umbra (or antumbra), traced to where they
    // leave the Earth, which the path table's rows every five minutes stop short of.
    std::vector<std::vector<ShadowPoint>> umbraNorth, umbraSouth;
    // An occultation: the track of the shadow's axis, with the Sun's altitude along it,
    // and where the Sun is in the zenith at greatest (for the day and night on its map).
    std::vector<ShadowPoint> central;
    double sunLatitude = NAN, sunLongitude = NAN;
};

// traceOutline — the outline of the shadow between `begin` and `end` (TT, when it first
// and last touches the Earth), sampled every `step` days and refined at the ends of each
// piece. `umbra` traces the umbra's limits instead of the penumbra's.
bool traceOutline(const ElementsAt& at, double begin, double end, double step, bool umbra, ShadowOutline& out);

// The outline of the band the shadow sweeps when it has one northern and one southern
// limit: along the northern limit, round its eastern end by the curve of the horizon, back
// along the southern limit and round the western end: a closed ring. Empty otherwise.
std::vector<ShadowPoint> bandOutline(const ShadowOutline& o);

// traceUmbraLimits — the limits of the umbra between `begin` and `end` into
// out.umbraNorth and out.umbraSouth, sampled every `step` days.
bool traceUmbraLimits(const ElementsAt& at, double begin, double end, double step, ShadowOutline& out);

// The distance along the ground between two places, km (the chord on the ellipsoid taken
// round the mean sphere: exact to metres over a few hundred kilometres), and the initial
// direction from the first to the second (degrees from north through east).
double groundDistanceKm(double lat1, double lon1, double lat2, double lon2);
double groundAzimuth(double lat1, double lon1, double lat2, double lon2);

}  // namespace sx::events
