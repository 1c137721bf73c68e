// The almanac's hourly places computed independently of it, for checking its pages: JPL's
// own vectors (read with casacore) and the textbook formulas of the tests' independent
// place (Explanatory Supplement 1992: light time, deflection, relativistic aberration,
// IAU 1976 precession, the 1980 nutation summed from the published series), with
// Greenwich apparent sidereal time from the IAU 1982 expression of mean sidereal time and
// the equation of the equinoxes.
//   almanac_reference DE200|DE405 YEAR DELTA_T
//     for every hour of UT1 of YEAR (TDT = UT1 + DELTA_T seconds): CSV rows
//     date_ut,body,gha_deg,dec_deg for ARIES, SUN, MOON, VENUS, MARS, JUPITER, SATURN
// Run with HOME holding a .casarc that names casacore's data (see regenerate.sh).

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "astrometry/calendar.h"
#include "astrometry/independent_place.h"
#include "astrometry/time_scales.h"
#include "jpl_reader.h"
#include "reference_sky.h"

namespace {

namespace ind = sx::astro::independent;
using jpl_reader::Vec6;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || (std::strcmp(argv[1], "DE200") != 0 && std::strcmp(argv[1], "DE405") != 0)) {
        std::fprintf(stderr, "usage: almanac_reference DE200|DE405 YEAR DELTA_T\n");
        return 2;
    }
    jpl_reader::file() = std::strcmp(argv[1], "DE405") == 0 ? casacore::MeasJPL::DE405 : casacore::MeasJPL::DE200;
    const int year = std::atoi(argv[2]);
    const double deltaT = std::atof(argv[3]);
    const double first = sx::astro::julianDateOf(year, 1, 1);
    const int hours = static_cast<int>(sx::astro::julianDateOf(year + 1, 1, 1) - first) * 24;
    const struct {
        const char* name;
        casacore::MeasJPL::Types type;
    } bodies[] = {{"SUN", casacore::MeasJPL::SUN},       {"MOON", casacore::MeasJPL::MOON},
                  {"VENUS", casacore::MeasJPL::VENUS},   {"MARS", casacore::MeasJPL::MARS},
                  {"JUPITER", casacore::MeasJPL::JUPITER}, {"SATURN", casacore::MeasJPL::SATURN}};
    std::printf("date_ut,body,gha_deg,dec_deg\n");
    for (int hour = 0; hour < hours; ++hour) {
        const double ut1 = first + hour / 24.0;
        const double tdt = ut1 + deltaT / 86400.0;
        const double tdb = tdt + sx::astro::tdbMinusTdt(tdt).difference / 86400.0;
        const Vec6 e = jpl_reader::state(casacore::MeasJPL::EARTH, tdb), s = jpl_reader::state(casacore::MeasJPL::SUN, tdb);
        const ind::EarthVectors earth{tdb, {e[0], e[1], e[2]}, {e[3], e[4], e[5]}, {e[0] - s[0], e[1] - s[1], e[2] - s[2]}};
        const double gast = reference_sky::apparentSiderealTime(ut1, tdt);
        const sx::astro::CivilDate c = sx::astro::civilDateOfJulian(ut1);
        char date[96];
        std::snprintf(date, sizeof date, "%04lld-%02lld-%02lldT%02d:00:00", static_cast<long long>(c.year),
                      static_cast<long long>(c.month), static_cast<long long>(c.day), hour % 24);
        std::printf("%s,ARIES,%.7f,\n", date, gast);
        for (const auto& body : bodies) {
            double tau = 0.0;
            Vec6 p{};
            for (int pass = 0; pass < 20; ++pass) {
                p = jpl_reader::barycentric(body.type, tdb - tau);
                tau = std::sqrt((p[0] - e[0]) * (p[0] - e[0]) + (p[1] - e[1]) * (p[1] - e[1]) + (p[2] - e[2]) * (p[2] - e[2])) /
                      173.1446333;
            }
            const bool sun = body.type == casacore::MeasJPL::SUN;
            const sx::astro::RaDec place = ind::independentApparentPlace(earth, {p[0], p[1], p[2]}, !sun);
            double gha = std::fmod(gast - place.ra * 15.0, 360.0);
            if (gha < 0.0) gha += 360.0;
            std::printf("%s,%s,%.7f,%.7f\n", date, body.name, gha, place.dec);
        }
    }
    return 0;
}
