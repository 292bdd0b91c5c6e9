// Reductions of the observer: obliquity, nutation, precession, refraction and geocentric place,
// against ERFA (eraObl80, eraNut80, eraNumat, eraPmat76, eraGd2gce) and Meeus (Astronomical
// Algorithms, 2nd ed., examples 11.a, 21.b and 22.a).
#include "NutationTable.h"
#include "ObserverDoc.h"
#include "TestAngles.h"
#include "TestClock.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kArcsec = M_PI / (180.0 * 3600.0);
constexpr double kArcmin = kArcsec * 60.0;
// The IAU 1980 polynomials written two ways: agreement to double rounding.
constexpr double kSamePolynomialTolerance = 1e-12;  // radians
// Rotation matrices built from the same angles: agreement to double rounding.
constexpr double kMatrixTolerance = 1e-14;
// The same 106-term series with the same fundamental arguments (Meeus ch. 22 gives Seidelmann's
// polynomials in degrees): agreement to well under a microarcsecond.
constexpr double kNutationVsErfaTolerance = 1e-6 * kArcsec;
// Meeus prints nutation and obliquity to 0.001"; his table 22.A also drops the smallest terms.
constexpr double kMeeusNutationTolerance = 0.001 * kArcsec;
// Meeus prints the precessed place to 1e-6 degree.
constexpr double kMeeusPrecessionTolerance = 2e-6 * kDeg;

const double kDates[] = {2415020.0, 2433282.5, 2446895.5, 2451545.0, 2455000.5, 2462088.69, 2488069.5};

void ToVector(double ra, double dec, double v[3]) {
    v[0] = std::cos(dec) * std::cos(ra);
    v[1] = std::cos(dec) * std::sin(ra);
    v[2] = std::sin(dec);
}

void FromVector(const double v[3], double& ra, double& dec) {
    ra = std::atan2(v[1], v[0]);
    if (ra < 0) ra += 2 * M_PI;
    dec = std::asin(v[2]);
}

// ---- Obliquity ----

TEST(Obliquity, MatchesErfaObl80WithinTwoCenturies) {
    CObserverDoc observer;
    for (const double jd : kDates)
        EXPECT_NEAR(observer.MeanObliquity(jd), eraObl80(jd, 0.0), kSamePolynomialTolerance) << jd;
    // J2000.0: 84381.448".
    EXPECT_NEAR(observer.MeanObliquity(2451545.0), 84381.448 * kArcsec, kSamePolynomialTolerance);
}

TEST(Obliquity, LaskarFromTwoCenturiesOn) {
    CObserverDoc observer;
    // Just inside two centuries: still IAU 1980.
    const double inside = 2451545.0 + 2 * 36525.0 - 1e-3;
    EXPECT_NEAR(observer.MeanObliquity(inside), eraObl80(inside, 0.0), kSamePolynomialTolerance);
    // At |T| = 2 exactly Laskar's polynomial (Meeus 22.3) applies, U = +-0.02. Written out here:
    for (const double u : {0.02, -0.02}) {
        const double jd = 2451545.0 + u * 100 * 36525.0;
        const double laskar = 84381.448 - 4680.93 * u - 1.55 * std::pow(u, 2) + 1999.25 * std::pow(u, 3) -
                              51.38 * std::pow(u, 4) - 249.67 * std::pow(u, 5) - 39.05 * std::pow(u, 6) +
                              7.12 * std::pow(u, 7) + 27.87 * std::pow(u, 8) + 5.79 * std::pow(u, 9) +
                              2.45 * std::pow(u, 10);
        EXPECT_NEAR(observer.MeanObliquity(jd), laskar * kArcsec, kSamePolynomialTolerance) << u;
        // ... which is not the IAU 1980 value there (they part by about 0.015").
        EXPECT_GT(std::fabs(observer.MeanObliquity(jd) - eraObl80(jd, 0.0)), 0.01 * kArcsec) << u;
    }
}

// ---- Nutation ----

TEST(Nutation, TableHoldsTerms2To106OfIau1980) {
    CObserverDoc observer;
    ASSERT_EQ(observer.m_NutationTable, kNutationTable);
    EXPECT_EQ(sizeof(kNutationTable), 1890u);
    // The first record is 2 Omega: 2062, 2, -895, 5 (IAU 1980 term 2).
    const int16_t first[9] = {0, 0, 0, 0, 2, 2062, 2, -895, 5};
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(kNutationTable[k], first[k]) << k;
    // Multipliers stay within the sine/cosine tables of the code.
    const int limits[5] = {3, 2, 4, 4, 2};
    for (int r = 0; r < kNutationRecords; ++r)
        for (int k = 0; k < 5; ++k)
            EXPECT_LE(std::abs(kNutationTable[r * kNutationFields + k]), limits[k]) << r << " " << k;
    // Term 9 of the theory (record 7) is 2F - 2D + 2 Omega: -13187 -1.6 5736 -3.1.
    const int16_t term9[9] = {0, 0, 2, -2, 2, -13187, -16, 5736, -31};
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(kNutationTable[7 * kNutationFields + k], term9[k]) << k;
}

TEST(Nutation, MatchesErfaNut80) {
    CObserverDoc observer;
    for (double jd = 2378496.5; jd < 2524594.5; jd += 1733.37) {
        double dpsi, deps, erfaPsi, erfaEps;
        observer.NutationTerms(jd, dpsi, deps);
        eraNut80(jd, 0.0, &erfaPsi, &erfaEps);
        EXPECT_NEAR(dpsi, erfaPsi, kNutationVsErfaTolerance) << jd;
        EXPECT_NEAR(deps, erfaEps, kNutationVsErfaTolerance) << jd;
    }
}

TEST(Nutation, MeeusExample22a) {
    // 1987 April 10, 0h TD: dpsi = -3.788", deps = +9.443", eps0 = 23 26' 27.407",
    // eps = 23 26' 36.850".
    CObserverDoc observer;
    const double jd = 2446895.5;
    double dpsi, deps;
    observer.NutationTerms(jd, dpsi, deps);
    EXPECT_NEAR(dpsi, -3.788 * kArcsec, kMeeusNutationTolerance);
    EXPECT_NEAR(deps, 9.443 * kArcsec, kMeeusNutationTolerance);
    EXPECT_NEAR(observer.MeanObliquity(jd), (23 * 3600 + 26 * 60 + 27.407) * kArcsec,
                kMeeusNutationTolerance);
    EXPECT_NEAR(observer.MeanObliquity(jd) + deps, (23 * 3600 + 26 * 60 + 36.850) * kArcsec,
                kMeeusNutationTolerance);
}

TEST(Nutation, MatrixMatchesErfaNumat) {
    CObserverDoc observer;
    for (const double jd : kDates) {
        double dpsi, deps;
        observer.NutationTerms(jd, dpsi, deps);
        double expected[3][3];
        eraNumat(observer.MeanObliquity(jd), dpsi, deps, expected);
        // Column j of N is N applied to the unit vector j.
        for (int j = 0; j < 3; ++j) {
            double v[3] = {0, 0, 0};
            v[j] = 1.0;
            observer.NutateXYZ(v, jd);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(v[i], expected[i][j], kMatrixTolerance) << jd << " " << i << j;
        }
    }
}

using NutationCache = ObserverTest;

TEST_F(NutationCache, CachedFormsFollowTheClock) {
    CObserverDoc observer;
    observer.SetTime(0, 0, 0, 10, 4, 1987);
    const double jdTT = observer.JulianDateTDT();
    double dpsi, deps, expectedPsi, expectedEps;
    observer.Nutation(dpsi, deps);
    observer.NutationTerms(jdTT, expectedPsi, expectedEps);
    EXPECT_EQ(observer.m_NutationValid, 1);
    EXPECT_NEAR(dpsi, expectedPsi, 1e-15);
    EXPECT_NEAR(deps, expectedEps, 1e-15);
    EXPECT_NEAR(observer.TrueObliquity(), observer.MeanObliquity(jdTT) + expectedEps, 1e-15);

    // NutateXYZ with a date runs through the cache and marks it stale; the next cached use
    // recomputes for the clock.
    double v[3] = {0.3, -0.5, 0.8};
    observer.NutateXYZ(v, 2451545.0);
    EXPECT_EQ(observer.m_NutationValid, 0);
    double w[3] = {1, 0, 0}, u[3] = {1, 0, 0};
    observer.NutateXYZ(w);
    EXPECT_EQ(observer.m_NutationValid, 1);
    observer.NutateXYZ(u, jdTT);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(w[i], u[i], 1e-15);
}

// ---- Precession ----

TEST(Precession, MatchesErfaPmat76) {
    CObserverDoc observer;
    for (const double jd : kDates) {
        double ours[3][3], erfa[3][3];
        observer.PrecessionSetup(jd, ours);
        eraPmat76(jd, 0.0, erfa);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(ours[i][j], erfa[i][j], kMatrixTolerance) << jd << " " << i << j;
    }
}

TEST(Precession, MeeusExample21b) {
    // theta Persei, J2000 place with its proper motion to the epoch applied: 41.054063,
    // +49.227750 degrees; to 2028 November 13.19 TD (JD 2462088.69): 41.547214, +49.348483.
    CObserverDoc observer;
    double v[3];
    ToVector(41.054063 * kDeg, 49.227750 * kDeg, v);
    observer.PrecessXYZ(v, 2462088.69, -1);
    double ra, dec;
    FromVector(v, ra, dec);
    EXPECT_NEAR(ra, 41.547214 * kDeg, kMeeusPrecessionTolerance);
    EXPECT_NEAR(dec, 49.348483 * kDeg, kMeeusPrecessionTolerance);
}

TEST(Precession, IdentityAtJ2000AndRoundTrip) {
    CObserverDoc observer;
    double v[3] = {0.3, -0.5, std::sqrt(1 - 0.34)};
    const double original[3] = {v[0], v[1], v[2]};
    for (const int direction : {-1, 1}) {
        observer.PrecessXYZ(v, 2451545.0, direction);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(v[i], original[i]);
    }
    // J2000 -> date -> J2000 returns the vector to within rounding.
    for (const double jd : kDates) {
        double w[3] = {original[0], original[1], original[2]};
        observer.PrecessXYZ(w, jd, -1);
        observer.PrecessXYZ(w, jd, +1);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(w[i], original[i], 1e-15) << jd;
    }
}

using PrecessionCache = ObserverTest;

TEST_F(PrecessionCache, CachedMatrixAndItsFlag) {
    CObserverDoc observer;
    observer.SetTime(0, 0, 0, 13, 11, 2028);
    double v[3] = {1, 0, 0};
    observer.PrecessXYZ(v, -1);
    EXPECT_EQ(observer.m_PrecessionValid, 1);
    double expected[3][3];
    observer.PrecessionSetup(observer.JulianDateTDT(), expected);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(v[i], expected[i][0], kMatrixTolerance);
    // A dated call leaves the cached matrix alone but marks it stale.
    const double cached01 = observer.m_Precession[0][1];
    double w[3] = {0, 1, 0};
    observer.PrecessXYZ(w, 2415020.0, -1);
    EXPECT_EQ(observer.m_PrecessionValid, 0);
    EXPECT_EQ(observer.m_Precession[0][1], cached01);
    // The caller's matrix form, with the transpose for direction >= 0.
    double m[3][3];
    observer.PrecessionSetup(2415020.0, m);
    double x[3] = {0, 0, 1};
    observer.PrecessXYZ(x, m, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(x[i], m[2][i], kMatrixTolerance);
    observer.SetPrecessionValid(1);
    EXPECT_EQ(observer.m_PrecessionValid, 1);
}

// ---- Refraction ----

using Refraction = ObserverTest;

TEST_F(Refraction, WeatherFactor) {
    CObserverDoc observer;
    // 1010 mbar and 283 K: factor 1, so Saemundsson's formula at 10 degrees true altitude,
    // 1.02 / tan(10 + 10.3 / 15.11 degrees) + 0.0019279 = 5.4174'.
    observer.m_Pressure = 1010;
    observer.m_Temperature = 283;
    const double r10 = observer.Refraction(10 * kDeg);
    EXPECT_NEAR(r10 / kArcmin, 1.02 / std::tan((10 + 10.3 / 15.11) * kDeg) + 0.0019279, 1e-3);
    const double i10 = observer.InverseRefraction(10 * kDeg);
    // 273 K scales both by 283/273.
    observer.m_Temperature = 273;
    EXPECT_NEAR(observer.Refraction(10 * kDeg), r10 * 283.0 / 273.0, 1e-15);
    EXPECT_NEAR(observer.InverseRefraction(10 * kDeg), i10 * 283.0 / 273.0, 1e-15);
}

TEST_F(Refraction, BennettAndSaemundssonAgree) {
    // Meeus ch. 16: the two formulas are consistent to about 0.1' (ours uses 0.245 in Bennett's
    // small correction term). Apparent altitude h0 -> true h = h0 - R(h0) -> R'(h) ~ R(h0).
    CObserverDoc observer;
    observer.m_Pressure = 1010;
    observer.m_Temperature = 283;
    for (double h0Deg = 0.0; h0Deg <= 90.0; h0Deg += 0.5) {
        const double h0 = h0Deg * kDeg;
        const double r = observer.InverseRefraction(h0);
        EXPECT_NEAR(observer.Refraction(h0 - r), r, 0.1 * kArcmin) << h0Deg;
    }
    // At the zenith both vanish (Bennett's small correction term leaves -0.06' sin 13 degrees);
    // at the horizon the refraction is about 34'.
    EXPECT_NEAR(observer.Refraction(90 * kDeg), 0.0, 0.001 * kArcmin);
    EXPECT_NEAR(observer.InverseRefraction(90 * kDeg), -0.06 * std::sin(13 * kDeg) * kArcmin,
                0.001 * kArcmin);
    EXPECT_NEAR(observer.InverseRefraction(0.0) / kArcmin, 34.5, 0.1);
}

TEST_F(Refraction, FiniteAndContinuousBelowTheHorizon) {
    CObserverDoc observer;
    // Finite for every whole degree from -90 to 90, and never growing with altitude.
    double previousR = INFINITY, previousI = INFINITY;
    for (int deg = -90; deg <= 90; ++deg) {
        const double r = observer.Refraction(deg * kDeg);
        const double i = observer.InverseRefraction(deg * kDeg);
        ASSERT_TRUE(std::isfinite(r)) << deg;
        ASSERT_TRUE(std::isfinite(i)) << deg;
        EXPECT_LE(r, previousR + 1e-12) << deg;
        EXPECT_LE(i, previousI + 1e-12) << deg;
        previousR = r;
        previousI = i;
    }
    // Down to -5.73 degrees (where callers still apply it) each is held at its value at -2.
    for (const double deg : {-2.0, -4.4, -5.1, -5.11, -5.73, -30.0}) {
        EXPECT_EQ(observer.Refraction(deg * kDeg), observer.Refraction(-2.0 * kDeg)) << deg;
        EXPECT_EQ(observer.InverseRefraction(deg * kDeg), observer.InverseRefraction(-2.0 * kDeg)) << deg;
    }
    // Continuous at the floor.
    EXPECT_NEAR(observer.Refraction(-1.9999 * kDeg), observer.Refraction(-2.0 * kDeg), 0.01 * kArcmin);
    EXPECT_NEAR(observer.InverseRefraction(-1.9999 * kDeg), observer.InverseRefraction(-2.0 * kDeg),
                0.01 * kArcmin);
    EXPECT_TRUE(std::isnan(observer.Refraction(NAN)));
    EXPECT_TRUE(std::isnan(observer.InverseRefraction(INFINITY)));
}

// ---- Geocentric position ----

using Geocentric = ObserverTest;

TEST_F(Geocentric, MatchesErfaGd2gceOnTheSameFigure) {
    // The Earth figure: a = 6378140 m, b/a = 0.99664719.
    const double a = 6378140.0, f = 1.0 - 0.99664719;
    CObserverDoc observer;
    const double latitudes[] = {-89.9, -60.0, -33.8688, -0.5, 0.0, 0.5, 33.356111, 45.0, 53.45, 78.2, 89.9};
    const short heights[] = {-400, 0, 1706, 8848};
    for (const double lat : latitudes) {
        for (const short height : heights) {
            observer.SetLatitude(lat);
            observer.SetHeight(height);
            double xyz[3];
            ASSERT_EQ(eraGd2gce(a, f, 0.0, observer.LatitudeRad(), height, xyz), 0);
            double rhoSin, rhoCos;
            observer.GeocentricPosition(rhoSin, rhoCos);
            EXPECT_NEAR(rhoSin, xyz[2] / a, 1e-12) << lat << " " << height;
            EXPECT_NEAR(rhoCos, std::hypot(xyz[0], xyz[1]) / a, 1e-12) << lat << " " << height;
        }
    }
}

TEST_F(Geocentric, MeeusExample11aAndThePoles) {
    // Palomar: 33 21' 22" N, 1706 m: rho sin phi' = +0.546861, rho cos phi' = +0.836339.
    CObserverDoc observer;
    observer.SetLatitude(1, 33, 21, 22);
    observer.SetHeight(1706);
    double rhoSin, rhoCos;
    observer.GeocentricPosition(rhoSin, rhoCos);
    EXPECT_NEAR(rhoSin, 0.546861, 1e-6);
    EXPECT_NEAR(rhoCos, 0.836339, 1e-6);
    // At a pole: +-(b/a + H), 0.
    observer.SetHeight(1000);
    for (const int north : {1, 0}) {
        observer.SetLatitude(north, 90, 0, 0);
        observer.GeocentricPosition(rhoSin, rhoCos);
        const double expected = 0.99664719 + 1000 / 6378140.0;
        EXPECT_NEAR(rhoSin, north ? expected : -expected, 1e-12);
        EXPECT_EQ(rhoCos, 0.0);
    }
}

}  // namespace
