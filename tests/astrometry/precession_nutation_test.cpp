#include "astrometry/precession_nutation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "astrometry/constants.h"
#include "astrometry/independent_nutation.h"

namespace sx::astro {
namespace {

using namespace independent;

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

// Meeus, Astronomical Algorithms (1991), example 21.a: 1987 April 10, 0h TD, the IAU 1980
// theory: mean obliquity 23 26' 27.407", nutation in longitude -3.788" and in obliquity
// +9.443".
TEST(MeanObliquityAndNutation, APublishedWorkedExample) {
    const double t = (2446895.5 - kJ2000) / kDaysPerCentury;
    EXPECT_NEAR(meanObliquity(t), 23.0 * 3600 + 26 * 60 + 27.407, 0.0005);
    EXPECT_DOUBLE_EQ(meanObliquity(0.0), 84381.448);  // 23 26' 21.448" at J2000.0 (Lieske et al. 1977)
    const Nutation n = nutationComponents(t, AccuracyLevel::Full);
    EXPECT_NEAR(n.dpsi, -3.788, 0.001);
    EXPECT_NEAR(n.deps, 9.443, 0.001);  // the published thousandths, rounded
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

    // At full accuracy only the same dates reuse the matrix: a place is then the same
    // whatever place came before it.
    PrecessionCache nearly;
    precessVector(kJ2000, v, date, AccuracyLevel::Full, nearly);
    precessVector(kJ2000, v, date, AccuracyLevel::Full, nearly);
    EXPECT_EQ(nearly.toDate, date);
    precessVector(kJ2000, v, date + 0.9e-6, AccuracyLevel::Full, nearly);
    EXPECT_EQ(nearly.toDate, date + 0.9e-6);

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
