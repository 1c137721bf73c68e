#pragma once

#include <string>

#include "events/phenomena.h"

namespace sx {

// The name of a kind in the CSV: "new_moon", "greatest_elongation_east", "conj_ra".
const char* phenomenonName(PhenomenonKind kind);
// "Total", "Annular", "Penumbral"...
const char* eclipseTypeWord(EclipseType type);
// The body a Moon occults: the star's name, or the planet's ("Aldebaran", "Venus").
std::string occultedName(const Phenomenon& p);
// A duration to the second: 160.4 s -> "2m40s".
std::string durationText(double seconds);
// A body in the CSV: "moon", "venus".
const char* bodyWord(int body);
// The phenomenon in words: "Mercury at greatest elongation east (18.9 degrees)". `degree`
// is the degree sign to use.
std::string phenomenonText(const Phenomenon& p, const std::string& degree);
// A central solar eclipse's path from a place, at the place's maximum: "the path of
// totality passes 31 km SSW (its northern limit; the central line 98 km)", or inside it
// "inside the path of totality: the central line 12 km NNE, the southern limit 31 km".
// Empty without the distances, or when the path is more than 1500 km away.
std::string pathDistanceText(const Phenomenon& max);
// "SSW": the point of the 16-point compass nearest a direction (degrees from north).
const char* compassPoint(double azimuth);

}  // namespace sx
