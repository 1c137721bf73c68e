// The phenomena checked independently of the almanac: each instant of the almanac's
// phenomena CSV is found again from JPL's own vectors (read with casacore) and the
// textbook formulas of the tests' independent place (light time, deflection, relativistic
// aberration, IAU 1976 precession, the 1980 nutation summed from the published series),
// as the root or the extreme of the same quantity near the almanac's instant.
//   phenomena_reference DE405 < phenomena.csv
//     prints event,body,body2,time_tt,reference_tt,difference_s (the independent instant,
//     to the millisecond, and it less the almanac's), then the largest difference of each
//     kind of event.
// Run with HOME holding a .casarc that names casacore's data (see regenerate.sh).

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "astrometry/calendar.h"
#include "astrometry/independent_place.h"
#include "astrometry/time_scales.h"
#include "jpl_reader.h"
#include "reference_sky.h"

namespace {

using reference_sky::Place;
using reference_sky::isoOf;
using reference_sky::julianOf;
using reference_sky::kSecond;
using reference_sky::placeOf;
using reference_sky::rootNear;
using reference_sky::wrap180;

constexpr double kPi = 3.14159265358979323846;

casacore::MeasJPL::Types typeOf(const std::string& body) {
    static const std::map<std::string, casacore::MeasJPL::Types> kTypes = {
        {"sun", casacore::MeasJPL::SUN},         {"moon", casacore::MeasJPL::MOON},       {"mercury", casacore::MeasJPL::MERCURY},
        {"venus", casacore::MeasJPL::VENUS},     {"mars", casacore::MeasJPL::MARS},       {"jupiter", casacore::MeasJPL::JUPITER},
        {"saturn", casacore::MeasJPL::SATURN},   {"uranus", casacore::MeasJPL::URANUS},   {"neptune", casacore::MeasJPL::NEPTUNE},
        {"earth", casacore::MeasJPL::SUN}};  // the Earth's distance from the Sun: the Sun's place
    return kTypes.at(body);
}

// The extreme of f near t0: the root of its central-difference derivative.
double extremeNear(const std::function<double(double)>& f, double t0, bool angle) {
    const double h = 60.0 * kSecond;
    const auto slope = [&](double t) {
        const double d = f(t + h) - f(t - h);
        return (angle ? wrap180(d) : d) / (2.0 * h);
    };
    return rootNear(slope, t0, 600.0, 1e-3);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || (std::strcmp(argv[1], "DE200") != 0 && std::strcmp(argv[1], "DE405") != 0)) {
        std::fprintf(stderr, "usage: phenomena_reference DE200|DE405 < phenomena.csv\n");
        return 2;
    }
    jpl_reader::file() = std::strcmp(argv[1], "DE405") == 0 ? casacore::MeasJPL::DE405 : casacore::MeasJPL::DE200;
    std::string line;
    std::getline(std::cin, line);  // the header
    std::map<std::string, std::pair<double, int>> worst;  // by event: largest |difference|, count
    std::printf("event,body,body2,time_tt,reference_tt,difference_s\n");
    while (std::getline(std::cin, line)) {
        std::vector<std::string> cell;
        std::stringstream in(line);
        for (std::string c; std::getline(in, c, ',');) cell.push_back(c);
        if (cell.size() < 5) continue;
        const double t0 = julianOf(cell[0]);
        const std::string& event = cell[2];
        // Occultations (a star's catalogue place), the solar eclipses' global and local
        // circumstances (the shadow on the spheroid) and greatest brightness (a magnitude
        // model) are not places of two bodies: left to the tests.
        if (event == "occultation" || event.rfind("occultation_", 0) == 0 || event == "solar_eclipse" || event == "eclipse_max" ||
            event.rfind("eclipse_c", 0) == 0 || event == "greatest_brightness")
            continue;
        const casacore::MeasJPL::Types a = typeOf(cell[3]);
        const casacore::MeasJPL::Types sun = casacore::MeasJPL::SUN;
        const casacore::MeasJPL::Types b = cell[4].empty() ? sun : typeOf(cell[4]);
        double found = NAN;
        const std::map<std::string, double> phase = {{"new_moon", 0}, {"first_quarter", 90}, {"full_moon", 180}, {"last_quarter", 270}};
        const std::map<std::string, double> season = {
            {"march_equinox", 0}, {"june_solstice", 90}, {"september_equinox", 180}, {"december_solstice", 270}};
        if (phase.count(event)) {
            const double k = phase.at(event);
            found = rootNear([&](double t) { return wrap180(placeOf(a, t).lon - placeOf(sun, t).lon - k); }, t0);
        } else if (season.count(event)) {
            const double k = season.at(event);
            found = rootNear([&](double t) { return wrap180(placeOf(sun, t).lon - k); }, t0);
        } else if (event == "ascending_node" || event == "descending_node") {
            found = rootNear([&](double t) { return placeOf(a, t).lat; }, t0);
        } else if (event == "conjunction" || event == "inferior_conjunction" || event == "superior_conjunction") {
            found = rootNear([&](double t) { return wrap180(placeOf(a, t).lon - placeOf(sun, t).lon); }, t0);
        } else if (event == "opposition") {
            found = rootNear([&](double t) { return wrap180(placeOf(a, t).lon - placeOf(sun, t).lon - 180.0); }, t0);
        } else if (event == "conj_ra") {
            found = rootNear([&](double t) { return wrap180(placeOf(a, t).ra - placeOf(b, t).ra); }, t0);
        } else if (event == "perihelion" || event == "aphelion" || event == "perigee" || event == "apogee") {
            found = extremeNear([&](double t) { return placeOf(a, t).distance; }, t0, false);
        } else if (event == "greatest_declination_north" || event == "greatest_declination_south") {
            found = extremeNear([&](double t) { return placeOf(a, t).dec; }, t0, false);
        } else if (event == "greatest_elongation_east" || event == "greatest_elongation_west") {
            found = extremeNear(
                [&](double t) {
                    const Place p = placeOf(a, t), s = placeOf(sun, t);
                    const double d1 = p.dec * kPi / 180.0, d2 = s.dec * kPi / 180.0;
                    return std::acos(std::sin(d1) * std::sin(d2) + std::cos(d1) * std::cos(d2) * std::cos((p.ra - s.ra) * kPi / 180.0)) *
                           180.0 / kPi;
                },
                t0, false);
        } else if (event == "station") {
            found = extremeNear([&](double t) { return placeOf(a, t).lon; }, t0, true);
        } else if (event.rfind("transit", 0) == 0) {
            // The planet against the Sun: the angle between the centres, and the sum or
            // difference of the semidiameters (the planets' radii of Davies et al. 1986).
            const double at1Au = cell[3] == "mercury" ? 3.3629 : 8.3445;
            const auto geometry = [&](double t, double& angle, double& sun, double& planet) {
                const Place p = placeOf(a, t), s = placeOf(casacore::MeasJPL::SUN, t);
                const double d1 = p.dec * kPi / 180.0, d2 = s.dec * kPi / 180.0;
                angle = std::acos(std::sin(d1) * std::sin(d2) + std::cos(d1) * std::cos(d2) * std::cos((p.ra - s.ra) * kPi / 180.0)) *
                        180.0 / kPi;
                sun = std::asin(696000.0 / (s.distance * 149597870.0)) * 180.0 / kPi;
                planet = at1Au / p.distance / 3600.0;
            };
            if (event == "transit") {
                found = extremeNear(
                    [&](double t) {
                        double angle, s, p;
                        geometry(t, angle, s, p);
                        return angle;
                    },
                    t0, false);
            } else {
                const bool outer = event == "transit_i" || event == "transit_iv";
                found = rootNear(
                    [&](double t) {
                        double angle, s, p;
                        geometry(t, angle, s, p);
                        return s + (outer ? p : -p) - angle;
                    },
                    t0);
            }
        } else if (event == "lunar_eclipse" || event.rfind("eclipse_", 0) == 0) {
            // The Moon against the Earth's shadow, the radii by Chauvenet's rule:
            // Rp = 1.02 (0.998340 Pm + Ss + Ps), Ru = 1.02 (0.998340 Pm - Ss + Ps).
            const auto shadow = [&](double t, double& distance, double& rp, double& ru, double& sm) {
                const Place m = placeOf(casacore::MeasJPL::MOON, t), s = placeOf(sun, t);
                const double ra = s.ra + 180.0, dec = -s.dec;
                const double d1 = m.dec * kPi / 180.0, d2 = dec * kPi / 180.0;
                distance = std::acos(std::sin(d1) * std::sin(d2) + std::cos(d1) * std::cos(d2) * std::cos((m.ra - ra) * kPi / 180.0)) *
                           180.0 / kPi;
                const double km = 149597870.0;
                const double pm = std::asin(6378.14 / (m.distance * km)) * 180.0 / kPi;
                const double ss = std::asin(696000.0 / (s.distance * km)) * 180.0 / kPi;
                const double ps = std::asin(6378.14 / (s.distance * km)) * 180.0 / kPi;
                sm = std::asin(0.2725076 * std::sin(pm * kPi / 180.0)) * 180.0 / kPi;
                rp = 1.02 * (0.998340 * pm + ss + ps);
                ru = 1.02 * (0.998340 * pm - ss + ps);
            };
            if (event == "lunar_eclipse") {
                found = extremeNear(
                    [&](double t) {
                        double d, rp, ru, sm;
                        shadow(t, d, rp, ru, sm);
                        return d;
                    },
                    t0, false);
            } else {
                const bool penumbra = event == "eclipse_p1" || event == "eclipse_p4";
                const bool inner = event == "eclipse_u2" || event == "eclipse_u3";
                found = rootNear(
                    [&](double t) {
                        double d, rp, ru, sm;
                        shadow(t, d, rp, ru, sm);
                        return (penumbra ? rp : ru) + (inner ? -sm : sm) - d;
                    },
                    t0);
            }
        } else {
            continue;  // greatest brightness: a magnitude model, not a place
        }
        const double difference = (found - t0) * 86400.0;
        std::printf("%s,%s,%s,%s,%s,%.3f\n", event.c_str(), cell[3].c_str(), cell[4].c_str(), cell[0].c_str(), isoOf(found).c_str(),
                    difference);
        auto& w = worst[event];
        w.first = std::max(w.first, std::fabs(difference));
        ++w.second;
    }
    for (const auto& [event, w] : worst) std::fprintf(stderr, "%-28s %5d events, largest difference %8.2f s\n", event.c_str(), w.second, w.first);
    return 0;
}
