// Rises, sets, transits and twilights found again independently of the almanac: the
// apparent place from JPL's own vectors and the textbook formulas (reference_sky.h), the
// Greenwich apparent sidereal time of the IAU 1982 expression, and the same definitions
// as the almanac's: a rise or set when the geocentric altitude of the centre is
// HP - SD - 34' (the standard refraction at the horizon; HP from the Earth's equatorial
// radius of 8.794148" at 1 AU, SD from the Sun's 696,000 km and the Moon's 1,738 km), an
// upper transit when the local hour angle is 0, a twilight when the Sun's centre is at
// -6, -12 or -18 degrees.
//   altitude_reference DE200|DE405 < events.csv
//     reads event,body,latitude_deg,longitude_deg,time_ut,delta_t_s (event: rise, set,
//     transit, twilight6, twilight12, twilight18; body: sun or moon; time_ut ISO 8601,
//     the almanac's instant) and prints each row with reference_ut, the instant to the
//     millisecond found near the almanac's, and difference_s (the reference less it).
// Run with HOME holding a .casarc that names casacore's data (see regenerate.sh).

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "astrometry/calendar.h"
#include "reference_sky.h"

namespace {

using reference_sky::isoOf;
using reference_sky::julianOf;
using reference_sky::kSecond;
using reference_sky::rootNear;
using reference_sky::wrap180;

constexpr double kPi = 3.14159265358979323846;
constexpr double kArcsecPerRadian = 180.0 * 3600.0 / kPi;

struct Sky {
    double altitude = 0.0, hourAngle = 0.0, horizon = 0.0;  // degrees
};

Sky skyAt(casacore::MeasJPL::Types type, double latitude, double longitude, double ut, double deltaT) {
    const double tdt = ut + deltaT * kSecond;
    const reference_sky::Place p = reference_sky::placeOf(type, tdt);
    Sky s;
    s.hourAngle = wrap180(reference_sky::apparentSiderealTime(ut, tdt) + longitude - p.ra);
    const double phi = latitude * kPi / 180.0, dec = p.dec * kPi / 180.0, h = s.hourAngle * kPi / 180.0;
    s.altitude = std::asin(std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(h)) * 180.0 / kPi;
    const bool moon = type == casacore::MeasJPL::MOON;
    const double r = p.distance * kArcsecPerRadian;
    const double hp = std::asin(8.794148 / r) * kArcsecPerRadian;
    const double sd = std::asin((moon ? 2.39634584 : 959.6414) / r) * kArcsecPerRadian;
    s.horizon = (hp - sd - 2040.0) / 3600.0;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || (std::strcmp(argv[1], "DE200") != 0 && std::strcmp(argv[1], "DE405") != 0)) {
        std::fprintf(stderr, "usage: altitude_reference DE200|DE405 < events.csv\n");
        return 2;
    }
    jpl_reader::file() = std::strcmp(argv[1], "DE405") == 0 ? casacore::MeasJPL::DE405 : casacore::MeasJPL::DE200;
    std::string line;
    std::getline(std::cin, line);  // the header
    std::printf("%s,reference_ut,difference_s\n", line.c_str());
    while (std::getline(std::cin, line)) {
        std::vector<std::string> cell;
        std::stringstream in(line);
        for (std::string c; std::getline(in, c, ',');) cell.push_back(c);
        if (cell.size() < 6) continue;
        const std::string& event = cell[0];
        const casacore::MeasJPL::Types type = cell[1] == "moon" ? casacore::MeasJPL::MOON : casacore::MeasJPL::SUN;
        const double latitude = std::stod(cell[2]), longitude = std::stod(cell[3]), deltaT = std::stod(cell[5]);
        const double t0 = julianOf(cell[4]);
        std::function<double(double)> f;
        if (event == "transit") {
            f = [&](double t) { return skyAt(type, latitude, longitude, t, deltaT).hourAngle; };
        } else if (event.rfind("twilight", 0) == 0) {
            const double depression = std::stod(event.substr(8));
            f = [&](double t) { return skyAt(type, latitude, longitude, t, deltaT).altitude + depression; };
        } else {
            f = [&](double t) {
                const Sky s = skyAt(type, latitude, longitude, t, deltaT);
                return s.altitude - s.horizon;
            };
        }
        const double found = rootNear(f, t0);
        std::printf("%s,%s,%.3f\n", line.c_str(), isoOf(found).c_str(), (found - t0) * 86400.0);
    }
    return 0;
}
