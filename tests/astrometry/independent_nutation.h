#pragma once

// The 1980 IAU nutation evaluated independently of the almanac: the published series read
// from data/nut80_iau1980.csv, each term summed in plain double precision as the
// Explanatory Supplement (1992) writes it, and the IAU 1980 mean obliquity (Lieske et al.
// 1977) written out.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "astrometry/precession_nutation.h"

namespace sx::astro::independent {

inline constexpr double kPi = 3.14159265358979323846;

struct Term {
    int m[5];
    double psi, psiRate, eps, epsRate;
};

// The published series as the data file gives it, in its own (ERFA) order.
inline std::vector<Term> publishedSeries() {
    const std::string path = SX_DATA_DIR "/nut80_iau1980.csv";
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open the published series " + path);
    std::vector<Term> terms;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::replace(line.begin(), line.end(), ',', ' ');
        std::istringstream fields(line);
        int erfaRow = 0, order = 0;
        Term t{};
        fields >> erfaRow >> order >> t.m[0] >> t.m[1] >> t.m[2] >> t.m[3] >> t.m[4] >> t.psi >> t.psiRate >> t.eps >>
            t.epsRate;
        terms.push_back(t);
    }
    return terms;
}

// An independent evaluation in plain double precision: each term's argument summed and
// its sine and cosine taken directly, as the Explanatory Supplement (1992) writes it.
inline Nutation independentNutation(double t, const std::vector<Term>& terms) {
    const double turn = 2.0 * kPi;
    const double asec = kPi / (180.0 * 3600.0);
    const double l = std::fmod(485866.733 + (715922.633 + (31.310 + 0.064 * t) * t) * t, 1296000.0) * asec +
                     std::fmod(1325.0 * t, 1.0) * turn;
    const double lp = std::fmod(1287099.804 + (1292581.224 + (-0.577 - 0.012 * t) * t) * t, 1296000.0) * asec +
                      std::fmod(99.0 * t, 1.0) * turn;
    const double f = std::fmod(335778.877 + (295263.137 + (-13.257 + 0.011 * t) * t) * t, 1296000.0) * asec +
                     std::fmod(1342.0 * t, 1.0) * turn;
    const double d = std::fmod(1072261.307 + (1105601.328 + (-6.891 + 0.019 * t) * t) * t, 1296000.0) * asec +
                     std::fmod(1236.0 * t, 1.0) * turn;
    const double om = std::fmod(450160.280 + (-482890.539 + (7.455 + 0.008 * t) * t) * t, 1296000.0) * asec +
                      std::fmod(-5.0 * t, 1.0) * turn;
    Nutation n;
    for (const Term& term : terms) {
        const double arg = term.m[0] * l + term.m[1] * lp + term.m[2] * f + term.m[3] * d + term.m[4] * om;
        n.dpsi += (term.psi + term.psiRate * t) * std::sin(arg);
        n.deps += (term.eps + term.epsRate * t) * std::cos(arg);
    }
    n.dpsi *= 1e-4;
    n.deps *= 1e-4;
    return n;
}

// The mean obliquity of the ecliptic, arcseconds, t Julian centuries from J2000.0.
inline double meanObliquityArcsec(double t) { return 84381.448 + t * (-46.8150 + t * (-0.00059 + t * 0.001813)); }

}  // namespace sx::astro::independent
