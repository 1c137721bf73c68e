#pragma once

#include <cstdint>

#include "astrometry/chebyshev.h"
#include "astrometry/constants.h"
#include "astrometry/edition.h"
#include "astrometry/message_sink.h"
#include "astrometry/vector.h"

namespace sx::astro {

// Body numbers.
namespace body {
constexpr std::int16_t kSun = 0;
constexpr std::int16_t kMercury = 1;
constexpr std::int16_t kVenus = 2;
constexpr std::int16_t kEarth = 3;
constexpr std::int16_t kMars = 4;
constexpr std::int16_t kJupiter = 5;
constexpr std::int16_t kSaturn = 6;
constexpr std::int16_t kUranus = 7;
constexpr std::int16_t kNeptune = 8;
constexpr std::int16_t kPluto = 9;
constexpr std::int16_t kMoon = 10;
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
//             body           body number 0..10 (others are taken as the Sun)
//             origin         barycentric or heliocentric (the Sun's own heliocentric
//                            position is (0,0,0))
//             accuracyLevel  Reduced: the reduced term counts
//             earthCache     the last Earth position, reused for the same instant
//             messages       where a refusal is written
//   returned: position, the Earth's barycentric velocity for body 3, and a status;
//             a date outside the span gives status 1 or 2, a message, and zero vectors
EphemerisResult bodyEphemeris(const Edition& edition, double jd, std::int16_t body, Origin origin, AccuracyLevel accuracyLevel,
                              EarthPositionCache& earthCache, MessageSink& messages);

}  // namespace sx::astro
