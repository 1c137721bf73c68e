#pragma once

#include <string>

#include "events/phenomena.h"

namespace sx {

// The solar eclipses' and the occultations' shapes on the Earth for a map program: the
// central line, the limits of the central phase and its band as a polygon, the limits of
// the partial eclipse (of an occultation, of its band), the curves of the horizon, P1 and
// P4 and the point of greatest eclipse; each line with the UT of each of its points.
// Longitudes stay within -180..180: a line or a band across the date line is cut there in
// two. The result needs `paths` and `outlines` in the request.

// As GeoJSON (RFC 7946): a FeatureCollection, a polygon's outer ring anticlockwise.
std::string geoJsonOf(const PhenomenaResult& result);

// As KML 2.2: a Document with a Placemark for each shape and the central line's points
// with their instants.
std::string kmlOf(const PhenomenaResult& result);

}  // namespace sx
