#pragma once

#include <span>

namespace sx::data {

// One zone of the sky in the table of the constellations' boundaries (equinox B1875.0):
// a position belongs to the constellation of the first zone, in the table's order, whose
// lower declination it reaches and whose right ascensions hold it (lower <= RA < upper).
struct ConstellationZone {
    double lowerRa, upperRa;  // hours
    double lowerDec;          // degrees
    int name;                 // index into constellationNames()
};

struct ConstellationName {
    const char* abbreviation;  // "Leo"
    const char* name;          // "Leo", "Ursa Major"
};

std::span<const ConstellationZone> constellationZones();
std::span<const ConstellationName> constellationNames();

}  // namespace sx::data
