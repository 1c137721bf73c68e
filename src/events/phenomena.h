#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "astrometry/message_sink.h"
#include "astrometry/place_pipeline.h"
#include "events/shadow_outline.h"

namespace sx {

// The phenomena of the year: the Moon's phases, the equinoxes and solstices, the Earth's
// perihelion and aphelion, the Moon's perigee, apogee, greatest declinations and nodes, the
// planets' conjunctions, oppositions, greatest elongations, stations and Venus' greatest
// brightness, and the conjunctions in right ascension of the Moon and the planets. Each
// is the root or the extreme of the quantity that defines it, from the apparent
// geocentric places of date of the editions' series (the bounded event search), in TT.

enum class PhenomenonKind {
    NewMoon, FirstQuarter, FullMoon, LastQuarter,
    MarchEquinox, JuneSolstice, SeptemberEquinox, DecemberSolstice, Perihelion, Aphelion,
    Perigee, Apogee, GreatestDeclinationNorth, GreatestDeclinationSouth, AscendingNode, DescendingNode,
    Conjunction, Opposition, InferiorConjunction, SuperiorConjunction, GreatestElongationEast,
    GreatestElongationWest, Station, GreatestBrightness,
    ConjunctionInRa,
    LunarEclipse, EclipseP1, EclipseU1, EclipseU2, EclipseU3, EclipseU4, EclipseP4,
    Transit, TransitI, TransitII, TransitIII, TransitIV,
    SolarEclipse, EclipseC1, EclipseC2, EclipseMax, EclipseC3, EclipseC4,
    Occultation, OccultationImmersion, OccultationEmersion,
};

// The kind of an eclipse. A lunar eclipse: the deepest shadow the Moon enters. A solar
// eclipse: what the Moon's shadow gives on the Earth (hybrid: annular on part of the
// central line, total on another); at a place, what is seen there.
enum class EclipseType { None, Penumbral, Partial, Total, Annular, Hybrid };

// The groups --only chooses from.
enum PhenomenaGroup : unsigned {
    kPhases = 1u,        // the Moon's phases
    kSeasons = 2u,       // equinoxes, solstices, perihelion and aphelion
    kMoon = 4u,          // perigee, apogee, greatest declinations, nodes
    kPlanets = 8u,       // conjunctions, oppositions, elongations, stations, brightness
    kConjunctions = 16u, // conjunctions in right ascension
    kEclipses = 32u,     // solar and lunar eclipses, transits of Mercury and Venus, with their contacts
    kOccultations = 64u, // occultations of the planets and bright stars by the Moon
    kAllPhenomena = 127u,
};

// "none": no second body.
inline constexpr int kNoBody = -1;

struct Phenomenon {
    double tt = 0.0;  // Julian Date, TT
    double ut = 0.0;  // Julian Date, UT (TT less the edition's delta T)
    PhenomenonKind kind = PhenomenonKind::NewMoon;
    astro::Body body = astro::Body::Moon;
    int body2 = kNoBody;      // an astro::Body, or kNoBody
    double angle = NAN;       // degrees: elongation, declination, or the difference in Dec (body north of body2 +)
    double distanceKm = NAN;  // perigee, apogee, perihelion, aphelion
    double magnitude = NAN;   // greatest brightness
    bool retrogradeAfter = false;  // a station: the body moves west after it
    // A lunar eclipse (and its contacts): its type, gamma (the least distance of the Moon's
    // centre from the shadow's axis, in Earth radii, north positive) and magnitudes.
    EclipseType eclipse = EclipseType::None;
    double gamma = NAN, penumbralMagnitude = NAN, umbralMagnitude = NAN;
    // With a place: at a lunar eclipse's contact or greatest eclipse, the Moon's apparent
    // altitude there (its centre, topocentric with refraction, degrees) and whether it is
    // up (its upper limb above the horizon, as at moonrise); at a solar eclipse's and an
    // occultation's the Sun's or the occulted body's altitude (geocentric, degrees).
    double altitude = NAN;
    bool aboveHorizon = false;
    // A solar eclipse at greatest eclipse: the place where it is greatest (geodetic, east
    // longitude), the Sun's azimuth there (its altitude in `altitude`), the width of the
    // path and the duration of the central phase there; whether the shadow's axis meets
    // the Earth. At a place: the Sun's azimuth, the obscuration at maximum. A lunar eclipse
    // and its contacts, with PhenomenaRequest::outlines: where the Moon is in the zenith.
    double latitude = NAN, longitude = NAN, azimuth = NAN;
    double pathWidthKm = NAN, durationS = NAN, obscuration = NAN;
    bool central = false;
    // A solar eclipse: when the penumbra first and last touches the Earth (the partial
    // eclipse begins and ends somewhere), and when the axis does (the central line's
    // ends at sunrise and sunset); TT, NAN where there is none.
    double partialBegins = NAN, partialEnds = NAN, centralBegins = NAN, centralEnds = NAN;
    // An occultation: the star's name (body2 is then kNoBody), and the latitudes between
    // which it is seen somewhere with the occulted body above the horizon.
    std::string star;
    double southLatitude = NAN, northLatitude = NAN;
    // An occultation at a place: the Sun's altitude then (geocentric, degrees), for
    // whether it happens in daylight, twilight or the night.
    double sunAltitude = NAN;
    // A central solar eclipse's maximum at a place: how far the place is from the central
    // line and in which direction the nearest point of it lies (degrees from north), and
    // the distance to the nearest limit of the central phase (northern or southern).
    double lineDistanceKm = NAN, lineAzimuth = NAN, limitDistanceKm = NAN;
    bool limitIsNorthern = false;
    EclipseType pathType = EclipseType::None;  // the eclipse's own type (total, annular, hybrid)
};

// One row of a central solar eclipse's path: where the shadow's axis and the limits of
// the umbra (or antumbra) meet the Earth at an instant, the Sun's altitude on the central
// line, the path's width and the central phase's duration there. A limit or the central
// line off the Earth at the instant is NAN.
struct PathPoint {
    double tt = 0.0, ut = 0.0;
    double eclipseTt = 0.0;  // the eclipse's greatest eclipse, TT
    double centralLatitude = NAN, centralLongitude = NAN;
    double northLatitude = NAN, northLongitude = NAN;
    double southLatitude = NAN, southLongitude = NAN;
    double sunAltitude = NAN, widthKm = NAN, durationS = NAN;
};

// The enlargement of the Earth's shadow for the atmosphere: the radii of the penumbra and
// the umbra at the Moon's distance, by Chauvenet's rule of 1/50 as the Astronomical
// Almanac takes it (Espenak, "Enlargement of Earth's Shadows"):
//   Rp = 1.02 (0.998340 Pm + Ss + Ps),  Ru = 1.02 (0.998340 Pm - Ss + Ps),
// Pm the Moon's equatorial horizontal parallax, Ss the Sun's semidiameter and Ps its
// parallax; 0.998340 takes the Earth's radius at latitude 45 degrees.
namespace lunar_eclipse {
inline constexpr double kEnlargement = 1.02;
inline constexpr double kMeanRadius = 0.998340;
// The Earth's and the Sun's radii and the Moon's in Earth radii (IAU 1982) are those of
// the shadow geometry: astro::shadow::kEarthRadiusKm, kSunRadiusKm, kMoonMeanK.
}  // namespace lunar_eclipse

struct PhenomenaRequest {
    double startUt = 0.0, endUt = 0.0;  // the events of [startUt, endUt)
    unsigned groups = kAllPhenomena;
    // A place for the local circumstances of the eclipses: latitude and longitude (east
    // positive), degrees.
    bool hasPlace = false;
    double latitude = 0.0, longitude = 0.0;
    double height = 0.0;  // metres above the ellipsoid
    // Whether to give the path table of each central solar eclipse.
    bool paths = false;
    // Whether to trace the outline of each solar eclipse's and occultation's shadow on
    // the Earth (its limits and its curves of the horizon), and an occultation's track.
    bool outlines = false;
    // TT - UT in seconds for every instant, in place of the editions' (to compare with
    // predictions made with another); NAN: the editions'.
    double deltaT = NAN;
};

struct PhenomenaResult {
    bool ok = true;  // false when a place was refused (a date outside the span)
    std::vector<Phenomenon> list;  // in time order
    std::vector<PathPoint> paths;  // with PhenomenaRequest::paths: the path tables, in time order
    // With PhenomenaRequest::outlines: the shadows' outlines, in time order.
    std::vector<events::ShadowOutline> outlines;
    // Why nothing was searched: the interval reaches past what the editions can give
    // (their series less half a day at each end, for the light time of the outer planets
    // and the samples beside the interval).
    std::string refusal;
    // The interval ran past the editions' end: the phenomena before it are found, this
    // says where the search stopped (UT), and `cut` says so in words.
    std::string cut;
    double cutAtUt = 0.0;
};

// findPhenomena — every phenomenon of the groups asked for in the interval.
PhenomenaResult findPhenomena(const PhenomenaRequest& request, astro::AstrometryCaches& caches,
                              astro::RecordedMessages& messages);

}  // namespace sx
