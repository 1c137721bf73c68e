#pragma once

#include <cstddef>
#include <cstdint>

#include "astrometry/chebyshev.h"
#include "astrometry/constants.h"
#include "astrometry/edition.h"
#include "astrometry/message_sink.h"
#include "astrometry/vector.h"

namespace sx::astro {

// The bodies of the stored series, by their numbers.
enum class Body : std::int16_t { Sun, Mercury, Venus, Earth, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto, Moon };

// The body of a number 0..10 (the object codes of the places); others are not bodies.
constexpr bool isBodyNumber(std::int16_t n) { return n >= 0 && n <= 10; }
constexpr std::size_t indexOf(Body b) { return static_cast<std::size_t>(b); }

namespace body {
constexpr Body kSun = Body::Sun;
constexpr Body kMercury = Body::Mercury;
constexpr Body kVenus = Body::Venus;
constexpr Body kEarth = Body::Earth;
constexpr Body kMars = Body::Mars;
constexpr Body kJupiter = Body::Jupiter;
constexpr Body kSaturn = Body::Saturn;
constexpr Body kUranus = Body::Uranus;
constexpr Body kNeptune = Body::Neptune;
constexpr Body kPluto = Body::Pluto;
constexpr Body kMoon = Body::Moon;
}  // namespace body

// The last Earth position evaluated, with its date and the accuracy level it was
// evaluated at. A full-accuracy position serves a reduced request for the same instant,
// never the other way round.
struct EarthPositionCache {
    double date = 0.0;
    Vector3 position;
    std::int16_t level = 0;
};

struct EphemerisResult {
    Vector3 position;        // AU
    Vector3 velocity;        // AU/day: the Earth's barycentric velocity, else zero
    std::int16_t status = 0; // 0 success, 1 before the first date, 2 after the last date
};

// bodyEphemeris — position of a body from the stored series of an edition.
//   given:    edition        the series and their span
//             jd             TDB Julian Date, firstDate <= jd <= lastDate of the span
//             body           the body
//             origin         barycentric or heliocentric (the Sun's own heliocentric
//                            position is (0,0,0))
//             accuracyLevel  Reduced: the reduced term counts
//             earthCache     the last Earth position, reused for the same instant
//             messages       where a refusal is written
//   returned: position, the Earth's barycentric velocity for body 3, and a status;
//             a date outside the span gives status 1 or 2, a message, and zero vectors
EphemerisResult bodyEphemeris(const Edition& edition, double jd, Body body, Origin origin, AccuracyLevel accuracyLevel,
                              EarthPositionCache& earthCache, MessageSink& messages);

}  // namespace sx::astro
