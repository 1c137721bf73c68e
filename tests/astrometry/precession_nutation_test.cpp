#include "astrometry/precession_nutation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "astrometry/constants.h"

namespace sx::astro {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Term {
    int m[5];
    double psi, psiRate, eps, epsRate;
};

// The published series as the data file gives it, in its own (ERFA) order.
std::vector<Term> publishedSeries() {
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
Nutation independentNutation(double t, const std::vector<Term>& terms) {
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

double centuries(double jd) { return (jd - kJ2000) / kDaysPerCentury; }

TEST(Nutation, AgreesWithAnIndependentEvaluationOfThePublishedSeries) {
    const std::vector<Term> terms = publishedSeries();
    ASSERT_EQ(terms.size(), 106u);
    // The 32-bit sines, cosines and coefficients cost about a microarcsecond.
    for (const double jd : {2449353.5, 2449536.5, 2449700.25, 2451545.0, 2444239.5, 2460000.5}) {
        const Nutation ours = nutationComponents(centuries(jd), AccuracyLevel::Full);
        const Nutation reference = independentNutation(centuries(jd), terms);
        EXPECT_NEAR(ours.dpsi, reference.dpsi, 2e-5) << jd;
        EXPECT_NEAR(ours.deps, reference.deps, 2e-5) << jd;
    }
}

TEST(Nutation, AgreesWithErfasPublishedTestValue) {
    // ERFA's own test of eraNut80 (t_erfa_c.c): TT = 2400000.5 + 53736.0 gives
    // dpsi = -0.9643658353226563966e-5 rad and deps = 0.4060051006879713322e-4 rad.
    const Nutation n = nutationComponents(centuries(2400000.5 + 53736.0), AccuracyLevel::Full);
    EXPECT_NEAR(n.dpsi, -0.9643658353226563966e-5 * kArcsecPerRadian, 2e-5);
    EXPECT_NEAR(n.deps, 0.4060051006879713322e-4 * kArcsecPerRadian, 2e-5);
}

TEST(Nutation, ReducedAccuracyIsTheFourLargestTermsAlone) {
    const std::vector<Term> all = publishedSeries();
    // Rows 1 to 4 of the reduced series: 18.6-year, semiannual, fortnightly, 9.3-year.
    std::vector<Term> four;
    for (const Term& t : all) {
        const bool omega = t.m[0] == 0 && t.m[1] == 0 && t.m[2] == 0 && t.m[3] == 0 && (t.m[4] == 1 || t.m[4] == 2);
        const bool semiannual = t.m[0] == 0 && t.m[1] == 0 && t.m[2] == 2 && t.m[3] == -2 && t.m[4] == 2;
        const bool fortnightly = t.m[0] == 0 && t.m[1] == 0 && t.m[2] == 2 && t.m[3] == 0 && t.m[4] == 2;
        if (omega || semiannual || fortnightly) four.push_back(t);
    }
    ASSERT_EQ(four.size(), 4u);
    for (const double jd : {2449353.5, 2449536.5}) {
        const Nutation reduced = nutationComponents(centuries(jd), AccuracyLevel::Reduced);
        const Nutation reference = independentNutation(centuries(jd), four);
        EXPECT_NEAR(reduced.dpsi, reference.dpsi, 2e-5) << jd;
        EXPECT_NEAR(reduced.deps, reference.deps, 2e-5) << jd;
        EXPECT_GT(std::fabs(reduced.dpsi - nutationComponents(centuries(jd), AccuracyLevel::Full).dpsi), 1e-3);
    }
}

TEST(Nutation, StaysWithinItsRangeThrough1994) {
    for (double jd = 2449336.5; jd <= 2449736.5; jd += 3.0) {
        const Nutation n = nutationComponents(centuries(jd), AccuracyLevel::Full);
        EXPECT_LT(std::fabs(n.dpsi), 20.0) << jd;
        EXPECT_LT(std::fabs(n.deps), 10.0) << jd;
    }
}

TEST(MeanObliquity, AtJ2000AndAtTheCentury) {
    EXPECT_DOUBLE_EQ(meanObliquity(0.0), 84381.448);
    EXPECT_DOUBLE_EQ(meanObliquity(1.0), 84381.448 - 46.815 - 0.00059 + 0.001813);
}


TEST(Precession, IdentityAtJ2000AndARoundTripThroughADate) {
    PrecessionCache cache;
    const Vector3 v{0.192996652, -0.909490284, -0.394351271};
    const Vector3 same = precessVector(kJ2000, v, kJ2000, AccuracyLevel::Full, cache);
    EXPECT_EQ(same.x, v.x);
    EXPECT_EQ(same.y, v.y);
    EXPECT_EQ(same.z, v.z);

    const Vector3 ofDate = precessVector(kJ2000, v, 2449536.5, AccuracyLevel::Full, cache);
    const Vector3 back = precessVector(2449536.5, ofDate, kJ2000, AccuracyLevel::Full, cache);
    const double scale = length(v);
    EXPECT_NEAR(back.x, v.x, 1e-15 * scale);
    EXPECT_NEAR(back.y, v.y, 1e-15 * scale);
    EXPECT_NEAR(back.z, v.z, 1e-15 * scale);
    // Six and a half years of precession move the equinox by about 5.4 arcminutes.
    const double moved = std::acos((v.x * ofDate.x + v.y * ofDate.y + v.z * ofDate.z) / (scale * length(ofDate)));
    EXPECT_NEAR(moved * kArcsecPerRadian, 300.0, 60.0);
}

TEST(Precession, MatrixReuseFollowsTheDatesAndTheAccuracy) {
    const Vector3 v{1.0, 0.0, 0.0};
    const double date = 2449536.5;

    PrecessionCache reduced;
    const Vector3 first = precessVector(kJ2000, v, date, AccuracyLevel::Reduced, reduced);
    const Vector3 halfDayLater = precessVector(kJ2000, v, date + 0.5, AccuracyLevel::Reduced, reduced);
    EXPECT_EQ(halfDayLater.x, first.x);  // reused exactly
    EXPECT_EQ(halfDayLater.y, first.y);
    EXPECT_EQ(reduced.toDate, date);     // and still keyed by its own dates

    PrecessionCache full;
    precessVector(kJ2000, v, date, AccuracyLevel::Full, full);
    const Vector3 recomputed = precessVector(kJ2000, v, date + 0.5, AccuracyLevel::Full, full);
    EXPECT_NE(recomputed.y, first.y);
    EXPECT_EQ(full.toDate, date + 0.5);

    PrecessionCache nearly;
    const Vector3 a = precessVector(kJ2000, v, date, AccuracyLevel::Full, nearly);
    const Vector3 b = precessVector(kJ2000, v, date + 0.9e-6, AccuracyLevel::Full, nearly);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(nearly.toDate, date);
    precessVector(kJ2000, v, date + 1.1e-6, AccuracyLevel::Full, nearly);
    EXPECT_EQ(nearly.toDate, date + 1.1e-6);

    // A matrix more than a day away is recomputed even at reduced accuracy.
    precessVector(kJ2000, v, date + 1.5, AccuracyLevel::Reduced, reduced);
    EXPECT_EQ(reduced.toDate, date + 1.5);
}

TEST(Nutation, MatrixReuseOnlyAtReducedAccuracyAndNeverForAFullRequest) {
    const Vector3 v{0.3, -0.8, 0.5};
    const double date = 2449353.5;

    NutationCache full;
    nutateVector(date, v, AccuracyLevel::Full, full);
    nutateVector(date + 1e-9, v, AccuracyLevel::Full, full);
    EXPECT_EQ(full.date, date + 1e-9);  // recomputed on every full-accuracy call

    NutationCache reduced;
    const Vector3 first = nutateVector(date, v, AccuracyLevel::Reduced, reduced);
    const Vector3 later = nutateVector(date + 0.9, v, AccuracyLevel::Reduced, reduced);
    EXPECT_EQ(later.x, first.x);
    EXPECT_EQ(later.y, first.y);
    EXPECT_EQ(reduced.date, date);

    // The reduced matrix does not serve a full request at the same date.
    NutationCache fresh;
    const Vector3 exact = nutateVector(date, v, AccuracyLevel::Full, fresh);
    const Vector3 afterReduced = nutateVector(date, v, AccuracyLevel::Full, reduced);
    EXPECT_EQ(afterReduced.x, exact.x);
    EXPECT_EQ(afterReduced.y, exact.y);
    EXPECT_EQ(afterReduced.z, exact.z);
    EXPECT_NE(first.y, exact.y);

    // A full-accuracy matrix may serve a later reduced request within the day.
    const Vector3 reusedFull = nutateVector(date + 0.5, v, AccuracyLevel::Reduced, reduced);
    EXPECT_EQ(reusedFull.y, exact.y);
}

}  // namespace
}  // namespace sx::astro
