#include "astrometry/precession_nutation.h"

#include <array>

#include <cmath>

#include "astrometry/constants.h"
#include "data/nutation_1980.h"

namespace sx::astro {

namespace {

// The reduced series: the four largest terms (the 18.6-year term, its overtone, and the
// semiannual and fortnightly terms).
constexpr int kReducedTermCount = 4;

double frac(double x) { return x - std::trunc(x); }

// A fundamental argument in arcseconds, whole revolutions of the linear term kept apart
// so that the fraction of a revolution is not lost, reduced to one turn, in radians.
double fundamentalArgument(double polynomial, double revolutions, double constant) {
    const double arcsec = polynomial + frac(revolutions) * kArcsecPerTurn + constant;
    return std::fmod(arcsec, kArcsecPerTurn) / kArcsecPerRadian;
}

}  // namespace

namespace {

// The fundamental arguments a term uses (its nonzero multipliers, in order), with the
// index of the multiple in the tables of cosines and sines: found once for the series.
struct TermArguments {
    int count = 0;
    std::array<int, 5> argument{};
    std::array<int, 5> index{};
};

const std::array<TermArguments, data::kNutation1980.size()>& termArguments() {
    static const std::array<TermArguments, data::kNutation1980.size()> table = [] {
        std::array<TermArguments, data::kNutation1980.size()> t{};
        for (std::size_t k = 0; k < data::kNutation1980.size(); ++k) {
            for (int a = 0; a < 5; ++a) {
                const int m = data::kNutation1980[k].multiplier[a];
                if (m == 0) continue;
                t[k].argument[static_cast<std::size_t>(t[k].count)] = a;
                t[k].index[static_cast<std::size_t>(t[k].count)] = 4 + m;
                ++t[k].count;
            }
        }
        return t;
    }();
    return table;
}

}  // namespace

double meanObliquity(double t) { return 84381.448 - 46.815 * t - 0.00059 * t * t + 0.001813 * t * t * t; }

Nutation nutationComponents(double t, AccuracyLevel accuracyLevel) {
    // Mean anomalies of the Moon (l) and the Sun (l'), the Moon's argument of latitude
    // (F), the elongation of the Moon from the Sun (D), and the longitude of the Moon's
    // ascending node (Omega).
    const double arguments[5] = {
        fundamentalArgument(((0.064 * t + 31.31) * t + 715922.633) * t, 1325.0 * t, 485866.733),
        fundamentalArgument(((-0.012 * t - 0.577) * t + 1292581.224) * t, 99.0 * t, 1287099.804),
        fundamentalArgument(((0.011 * t - 13.257) * t + 295263.137) * t, 1342.0 * t, 335778.877),
        fundamentalArgument(((0.019 * t - 6.891) * t + 1105601.328) * t, 1236.0 * t, 1072261.307),
        fundamentalArgument(((0.008 * t + 7.455) * t - 482890.539) * t, -5.0 * t, 450160.28),
    };

    // Cosines and sines of -4x .. 4x for each argument, index m + 4.
    float cosMultiple[5][9];
    float sinMultiple[5][9];
    for (int a = 0; a < 5; ++a) {
        const auto c = static_cast<float>(std::cos(arguments[a]));
        const auto s = static_cast<float>(std::sin(arguments[a]));
        const float cm[5] = {1.0f, c, 1.0f - 2.0f * s * s, c * (4.0f * c * c - 3.0f), 8.0f * c * c * (c * c - 1.0f) + 1.0f};
        const float sm[5] = {0.0f, s, 2.0f * s * c, s * (3.0f - 4.0f * s * s), 4.0f * s * c * (1.0f - 2.0f * s * s)};
        for (int m = 0; m <= 4; ++m) {
            cosMultiple[a][4 + m] = cm[m];
            sinMultiple[a][4 + m] = sm[m];
            cosMultiple[a][4 - m] = cm[m];
            sinMultiple[a][4 - m] = -sm[m];
        }
    }

    const int count = accuracyLevel == AccuracyLevel::Reduced ? kReducedTermCount : static_cast<int>(data::kNutation1980.size());
    const auto tf = static_cast<float>(t);
    const std::array<TermArguments, data::kNutation1980.size()>& termsUsed = termArguments();
    Nutation n;
    // The smallest terms first, so that they are not lost against the largest.
    for (int k = count - 1; k >= 0; --k) {
        const data::NutationTerm& term = data::kNutation1980[static_cast<std::size_t>(k)];
        const TermArguments& used = termsUsed[static_cast<std::size_t>(k)];
        float cosA = 1.0f;
        float sinA = 0.0f;
        // The arguments of the term in the order of the series (each a multiple of one
        // fundamental argument), combined by the addition theorem in single precision.
        for (int j = 0; j < used.count; ++j) {
            const float cm = cosMultiple[used.argument[j]][used.index[j]];
            const float sm = sinMultiple[used.argument[j]][used.index[j]];
            const float newCos = cm * cosA - sm * sinA;
            sinA = cm * sinA + sm * cosA;
            cosA = newCos;
        }
        const float psi = term.psi + term.psiRate * tf;
        const float eps = term.eps + term.epsRate * tf;
        n.dpsi += psi * sinA;
        n.deps += eps * cosA;
    }
    n.dpsi *= 0.0001;
    n.deps *= 0.0001;
    return n;
}

Vector3 precessVector(double fromDate, const Vector3& vectorIn, double toDate, AccuracyLevel accuracyLevel,
                      PrecessionCache& cache) {
    // A full-accuracy request takes the matrix of its own dates only: a place is then the
    // same whatever place was made before it, and the searches, which refine an instant
    // to a millisecond, see a quantity of time alone. A reduced one takes a matrix up to
    // a day old.
    const double dFrom = std::fabs(fromDate - cache.fromDate);
    const double dTo = std::fabs(toDate - cache.toDate);
    const bool reuse = (fromDate == cache.fromDate && toDate == cache.toDate) ||
                       (accuracyLevel == AccuracyLevel::Reduced && dFrom < 1.0 && dTo < 1.0);
    if (!reuse) {
        const double t0 = (fromDate - kJ2000) / kDaysPerCentury;
        const double t = (toDate - fromDate) / kDaysPerCentury;
        const double rate = 2306.2181 + 1.39656 * t0 - 0.000139 * t0 * t0;
        const double zeta = (rate * t + (0.30188 - 0.000344 * t0) * t * t + 0.017998 * t * t * t) / kArcsecPerRadian;
        const double z = (rate * t + (1.09468 + 0.000066 * t0) * t * t + 0.018203 * t * t * t) / kArcsecPerRadian;
        const double theta = ((2004.3109 - 0.8533 * t0 - 0.000217 * t0 * t0) * t -
                              (0.42665 + 0.000217 * t0) * t * t - 0.041833 * t * t * t) /
                             kArcsecPerRadian;
        const double cZeta = std::cos(zeta), sZeta = std::sin(zeta);
        const double cz = std::cos(z), sz = std::sin(z);
        const double cTheta = std::cos(theta), sTheta = std::sin(theta);
        Rotation& r = cache.matrix;
        r.xx = cZeta * cTheta * cz - sZeta * sz;
        r.yx = -sZeta * cTheta * cz - cZeta * sz;
        r.zx = -sTheta * cz;
        r.xy = cZeta * cTheta * sz + sZeta * cz;
        r.yy = -sZeta * cTheta * sz + cZeta * cz;
        r.zy = -sTheta * sz;
        r.xz = cZeta * sTheta;
        r.yz = -sZeta * sTheta;
        r.zz = cTheta;
        cache.fromDate = fromDate;
        cache.toDate = toDate;
    }
    return cache.matrix.apply(vectorIn);
}

Vector3 nutateVector(double date, const Vector3& vectorIn, AccuracyLevel accuracyLevel, NutationCache& cache) {
    // A reduced-accuracy request takes a matrix up to a day old; a full-accuracy one the
    // matrix of its own instant, when the full series made it: every object of one
    // instant then shares one sum of the 106 terms.
    const bool reuse = (accuracyLevel == AccuracyLevel::Reduced && std::fabs(date - cache.date) < 1.0) ||
                       (accuracyLevel != AccuracyLevel::Reduced && cache.fullSeries && date == cache.date);
    if (!reuse) {
        const double t = (date - kJ2000) / kDaysPerCentury;
        const double epsMean = meanObliquity(t) / kArcsecPerRadian;
        const Nutation n = nutationComponents(t, accuracyLevel);
        const double dpsi = n.dpsi / kArcsecPerRadian;
        const double epsTrue = epsMean + n.deps / kArcsecPerRadian;
        const double cPsi = std::cos(dpsi), sPsi = std::sin(dpsi);
        const double cm = std::cos(epsMean), sm = std::sin(epsMean);
        const double ct = std::cos(epsTrue), st = std::sin(epsTrue);
        Rotation& r = cache.matrix;
        r.xx = cPsi;
        r.yx = -sPsi * cm;
        r.zx = -sPsi * sm;
        r.xy = sPsi * ct;
        r.yy = cPsi * cm * ct + sm * st;
        r.zy = cPsi * sm * ct - cm * st;
        r.xz = sPsi * st;
        r.yz = cPsi * cm * st - sm * ct;
        r.zz = cPsi * sm * st + cm * ct;
        cache.date = date;
        cache.trueObliquity = epsTrue;
        cache.longitude = n.dpsi;
        cache.fullSeries = accuracyLevel != AccuracyLevel::Reduced;
    }
    return cache.matrix.apply(vectorIn);
}

}  // namespace sx::astro
