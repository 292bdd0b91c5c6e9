// The SGP4/SDP4 propagator: the test cases of Spacetrack Report No. 3, the choice between the two
// models, the drag and density cases, times before epoch, the resonance integrator's restarts,
// independence of propagator objects and the refusal of unusable element sets.

#include "SatelliteMath.h"
#include "Sgp4Propagator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct StateVector {
    double t;  // minutes after epoch
    double x, y, z;
    double vx, vy, vz;
};

double PositionError(const EciVector& r, const StateVector& e) {
    return std::sqrt(SatSquare(r.x - e.x) + SatSquare(r.y - e.y) + SatSquare(r.z - e.z));
}
double VelocityError(const EciVector& v, const StateVector& e) {
    return std::sqrt(SatSquare(v.x - e.vx) + SatSquare(v.y - e.vy) + SatSquare(v.z - e.vz));
}

// Propagates to tsince and converts to km, km/s.
bool At(CSgp4Propagator& p, double t, EciVector& r, EciVector& v) {
    const bool ok = p.Propagate(t, r, v);
    CSgp4Propagator::ToKilometres(r, v);
    return ok;
}

SatelliteElements Parse(const char* l1, const char* l2) {
    return ParseTle("T", l1, l2);
}

// Spacetrack Report No. 3 (Hoots & Roehrich 1980), section 13: the test element sets.
const char* const k88888[] = {"1 88888U          80275.98708465  .00073094  13844-3  66816-4 0    8",
                              "2 88888  72.8435 115.9689 0086731  52.6988 110.5714 16.05824518  105"};
const char* const k11801[] = {"1 11801U          80230.29629788  .01431103  00000-0  14311-1       8",
                              "2 11801  46.7916 230.4354 7318036  47.4722  10.4117  2.28537848     6"};
// From the verification set of Vallado et al. (2006): a Molniya (12-hour resonance), a
// geostationary satellite (24-hour resonance), a low-inclination deep-space orbit handled with the
// Lyddane modification, and a drag-dominated low orbit.
const char* const k08195[] = {"1 08195U 75081A   06176.33215444  .00000099  00000-0  11873-3 0   813",
                              "2 08195  64.1586 279.0717 6877146 264.7651  20.2257  2.00491383225656"};
const char* const k28626[] = {"1 28626U 05008A   06176.46683397 -.00000205  00000-0  10000-3 0  2190",
                              "2 28626   0.0019 286.9433 0000335  13.7918  55.6504  1.00270176  4891"};
const char* const k23599[] = {"1 23599U 95029B   06171.76535463  .00085586  12891-6  12956-2 0  2905",
                              "2 23599   6.9327   0.2849 5782022 274.4436  25.2425  4.47796565123555"};
const char* const k06251[] = {"1 06251U 62025E   06176.82412014  .00008885  00000-0  12808-3 0  3985",
                              "2 06251  58.0579  54.0425 0030035 139.1568 221.1854 15.56387291  6774"};

// The report's printed values come from single-precision FORTRAN (seven significant digits:
// 4 m at 33,000 km) and its Kepler tolerance of 1e-6 rad; our double-precision evaluation of the
// same model stays within these of them.
constexpr double kReportPositionTolKm = 0.02;
constexpr double kReportVelocityTolKmS = 2e-5;

}  // namespace

TEST(Sgp4Report, NearEarthTestCase) {
    // Spacetrack Report No. 3, section 13, SGP4 output for element set 88888 (km, km/s).
    const StateVector expected[] = {
        {0, 2328.97048951, -5995.22076416, 1719.97067261, 2.91207230, -0.98341546, -7.09081703},
        {360, 2456.10705566, -6071.93853760, 1222.89727783, 2.67938992, -0.44829041, -7.22879231},
        {720, 2567.56195068, -6112.50384522, 713.96397400, 2.44024599, 0.09810869, -7.31995916},
        {1080, 2663.09078980, -6115.48229980, 196.39640427, 2.19611958, 0.65241995, -7.36282432},
        {1440, 2742.55133057, -6079.67144775, -326.38095856, 1.94850229, 1.21106251, -7.35619372},
    };
    CSgp4Propagator p;
    p.SetElements(Parse(k88888[0], k88888[1]));
    for (const StateVector& e : expected) {
        EciVector r, v;
        ASSERT_TRUE(At(p, e.t, r, v));
        EXPECT_FALSE(p.IsDeepSpace());
        EXPECT_LT(PositionError(r, e), kReportPositionTolKm) << "t=" << e.t;
        EXPECT_LT(VelocityError(v, e), kReportVelocityTolKmS) << "t=" << e.t;
    }
}

TEST(Sgp4Report, DeepSpaceTestCase) {
    // Spacetrack Report No. 3, section 13, SDP4 output for element set 11801 (km, km/s).
    const StateVector expected[] = {
        {0, 7473.37066650, 428.95261765, 5828.74786377, 5.10715413, 6.44468284, -0.18613096},
        {360, -3305.22537232, 32410.86328125, -24697.17675781, -1.30113538, -1.15131518, -0.28333528},
        {720, 14271.28759766, 24110.46411133, -4725.76837158, -0.32050445, 2.67984074, -2.08405289},
        {1080, -9990.05883789, 22717.35522461, -23616.89062501, -1.01667246, -2.29026759, 0.72892364},
        {1440, 9787.86975097, 33753.34667969, -15030.81176758, -1.09425966, 0.92358845, -1.52230928},
    };
    CSgp4Propagator p;
    p.SetElements(Parse(k11801[0], k11801[1]));
    for (const StateVector& e : expected) {
        EciVector r, v;
        ASSERT_TRUE(At(p, e.t, r, v));
        EXPECT_TRUE(p.IsDeepSpace());
        EXPECT_LT(PositionError(r, e), kReportPositionTolKm) << "t=" << e.t;
        EXPECT_LT(VelocityError(v, e), kReportVelocityTolKmS) << "t=" << e.t;
    }
}

TEST(Sgp4Model, DeepSpaceThresholdIs225Minutes) {
    SatelliteElements s = Parse(k88888[0], k88888[1]);
    CSgp4Propagator p;
    s.period = 225.0;
    p.SetElements(s);
    EXPECT_TRUE(p.IsDeepSpace());
    s.period = 224.99;
    p.SetElements(s);
    EXPECT_FALSE(p.IsDeepSpace());
}

TEST(Sgp4Model, SetElementsReturnsToNotInitialised) {
    CSgp4Propagator p;
    p.SetElements(Parse(k88888[0], k88888[1]));
    EXPECT_FALSE(p.IsInitialised());
    EciVector r, v;
    p.Propagate(10, r, v);
    EXPECT_TRUE(p.IsInitialised());
    p.SetElements(Parse(k11801[0], k11801[1]));
    EXPECT_FALSE(p.IsInitialised());
}

TEST(Sgp4Model, PerigeeHeightChoosesDragAndDensity) {
    // Element sets built for a given perigee height: the eccentricity is solved so that the
    // Brouwer semi-major axis a gives a (1 - e) = 1 + height / ae.
    struct Case {
        double perigeeKm;
        bool simplified;  // perigee below 220 km
        double s4Km;      // density parameter, km above the surface
    };
    const Case cases[] = {{221, false, 78}, {219, true, 78}, {150, true, 72}, {90, true, 20}};
    for (const Case& c : cases) {
        SatelliteElements s = Parse(k88888[0], k88888[1]);
        s.meanMotion = 16.2 * SatTwoPi / 1440.0;
        double e = 0.01, a0 = 0, d0 = 0;
        for (int i = 0; i < 50; ++i) {
            SatBrouwerMeanMotion(s.meanMotion, e, s.inclination, a0, d0);
            e = 1.0 - (1.0 + c.perigeeKm / SatEarthRadiusKm) / (a0 / (1.0 - d0));
        }
        s.eccentricity = e;
        s.period = SatTwoPi / SatBrouwerMeanMotion(s.meanMotion, e, s.inclination, a0, d0);
        CSgp4Propagator p;
        p.SetElements(s);
        EciVector r, v;
        ASSERT_TRUE(p.Propagate(0, r, v));
        EXPECT_NEAR(p.PerigeeKm(), c.perigeeKm, 1e-6);
        EXPECT_EQ(p.UsesSimplifiedDrag(), c.simplified) << c.perigeeKm;
        EXPECT_NEAR(p.DragS4Km(), c.s4Km, 1e-9) << c.perigeeKm;
        ASSERT_TRUE(p.Propagate(1440, r, v)) << c.perigeeKm;
    }
}

TEST(Sgp4Model, TimesBeforeEpoch) {
    // Near-Earth: python3-sgp4 2.15 (Vallado's revised SGP4, WGS-72), Satrec.sgp4_tsince. For
    // near-Earth orbits the revised model equals the report's but for its tighter Kepler
    // tolerance, so the values agree within the report's tolerance of 1e-6 rad (under 10 m).
    constexpr double kTolKm = 0.01;
    constexpr double kTolKmS = 1e-5;
    struct Case {
        const char* const* set;
        StateVector e;
    };
    const Case cases[] = {
        {k88888,
         {-1440, 1672.29791687, -5362.20766703, 3531.99394919, 3.749271129, -2.951433832, -6.109998617}},
        {k88888,
         {-720, 2029.17791602, -5740.06555023, 2666.58728067, 3.352205950, -2.007438982, -6.681786026}},
        {k88888,
         {-90, 2294.77436757, -5970.58002292, 1842.02815311, 2.969061952, -1.115063341, -7.049210250}},
        {k06251,
         {-1440, -4480.28692681, -4485.67195424, 2332.75371148, 1.506600199, -4.628459253, -5.960721257}},
        {k06251,
         {-720, -2104.94348876, 3139.32569620, 5603.68007393, -4.890531291, -5.768292353, 1.367099271}},
    };
    for (const Case& c : cases) {
        CSgp4Propagator p;
        p.SetElements(Parse(c.set[0], c.set[1]));
        EciVector r, v;
        ASSERT_TRUE(At(p, c.e.t, r, v));
        EXPECT_LT(PositionError(r, c.e), kTolKm) << c.set[0] << " t=" << c.e.t;
        EXPECT_LT(VelocityError(v, c.e), kTolKmS) << c.set[0] << " t=" << c.e.t;
    }
    // Deep space before epoch: the verification test (Sgp4Verification) covers 4632 and 9998.
}

TEST(Sgp4Model, ResonanceIntegratorRestartsWhenTheSideOfEpochChanges) {
    // Alternating calls before and after epoch restart the integrator at epoch each time, so each
    // result equals that of a fresh propagator (the same integration steps, bit for bit). Calls
    // are at least 30 minutes apart, so the lunar-solar terms are re-evaluated each time too.
    for (const char* const* set : {k08195, k28626}) {
        const double times[] = {-1500, 2000, -800, 45, -30, 2900, -2900};
        CSgp4Propagator alternating;
        alternating.SetElements(Parse(set[0], set[1]));
        for (double t : times) {
            CSgp4Propagator fresh;
            fresh.SetElements(Parse(set[0], set[1]));
            EciVector r1, v1, r2, v2;
            ASSERT_TRUE(alternating.Propagate(t, r1, v1));
            ASSERT_TRUE(fresh.Propagate(t, r2, v2));
            EXPECT_DOUBLE_EQ(r1.x, r2.x) << set[0] << " t=" << t;
            EXPECT_DOUBLE_EQ(r1.y, r2.y) << set[0] << " t=" << t;
            EXPECT_DOUBLE_EQ(r1.z, r2.z) << set[0] << " t=" << t;
            EXPECT_DOUBLE_EQ(v1.z, v2.z) << set[0] << " t=" << t;
        }
    }
}

TEST(Sgp4Model, ResonanceIntegratorStepsBackTowardsEpoch) {
    // After a call far from epoch, a call nearer epoch on the same side integrates back in
    // 720-minute steps instead of restarting. The integration is not exactly reversible, but the
    // result stays within 1 km of a fresh propagator's (the revised model, which restarts, differs
    // from the report's by about 0.1 km on such a sequence: verification set, object 9998).
    constexpr double kTolKm = 1.0;
    for (const char* const* set : {k08195, k28626}) {
        CSgp4Propagator back, fresh;
        back.SetElements(Parse(set[0], set[1]));
        fresh.SetElements(Parse(set[0], set[1]));
        EciVector r1, v1, r2, v2;
        ASSERT_TRUE(At(back, 5000, r1, v1));
        ASSERT_TRUE(At(back, 1500, r1, v1));
        ASSERT_TRUE(At(fresh, 1500, r2, v2));
        const double d = std::sqrt(SatSquare(r1.x - r2.x) + SatSquare(r1.y - r2.y) + SatSquare(r1.z - r2.z));
        EXPECT_LT(d, kTolKm) << set[0];
    }
}

TEST(Sgp4Model, PropagatorsShareNoState) {
    // Each of two propagators called alternately gives what it gives when called alone.
    const char* const* sets[] = {k08195, k88888, k11801, k28626};
    for (const char* const* a : sets) {
        for (const char* const* b : sets) {
            if (a == b) continue;
            std::vector<EciVector> alone;
            CSgp4Propagator pa;
            pa.SetElements(Parse(a[0], a[1]));
            for (double t = -1000; t <= 3000; t += 400) {
                EciVector r, v;
                pa.Propagate(t, r, v);
                alone.push_back(r);
            }
            CSgp4Propagator qa, qb;
            qa.SetElements(Parse(a[0], a[1]));
            qb.SetElements(Parse(b[0], b[1]));
            size_t i = 0;
            for (double t = -1000; t <= 3000; t += 400, ++i) {
                EciVector r, v, rb, vb;
                qb.Propagate(3000 - t, rb, vb);
                qa.Propagate(t, r, v);
                EXPECT_EQ(r.x, alone[i].x);
                EXPECT_EQ(r.y, alone[i].y);
                EXPECT_EQ(r.z, alone[i].z);
            }
        }
    }
}

TEST(Sgp4Model, HighEccentricityConverges) {
    // e = 0.99: every call returns (at most ten Kepler steps) with a position on the orbit: its
    // radius lies between perigee and apogee (a from the period, 1 e-6 relative slack).
    SatelliteElements s = Parse(k08195[0], k08195[1]);
    s.eccentricity = 0.99;
    s.meanMotion = 1.2 * SatTwoPi / 1440.0;
    double a0 = 0, d0 = 0;
    s.period = SatTwoPi / SatBrouwerMeanMotion(s.meanMotion, s.eccentricity, s.inclination, a0, d0);
    const double aKm = a0 / (1.0 - d0) * SatEarthRadiusKm;
    CSgp4Propagator p;
    p.SetElements(s);
    for (double t = 0; t <= 2400; t += 37) {
        EciVector r, v;
        ASSERT_TRUE(At(p, t, r, v)) << t;
        EXPECT_GT(r.mag, aKm * (1 - 0.99) * 0.9) << t;
        EXPECT_LT(r.mag, aKm * (1 + 0.99) * 1.01) << t;
    }
}

TEST(Sgp4Model, CircularOrbitIsFinite) {
    // An eccentricity of exactly 0 is a valid set; the drag terms that divide by e vanish in the
    // limit, so the result is that of a nearly circular orbit (e = 1e-7 differs by under 1 m/day
    // of drift here, well inside 0.1 km).
    constexpr double kTolKm = 0.1;
    SatelliteElements s = Parse(k06251[0], k06251[1]);
    s.eccentricity = 0.0;
    CSgp4Propagator p0, p1;
    p0.SetElements(s);
    s.eccentricity = 1e-7;
    p1.SetElements(s);
    EciVector r0, v0, r1, v1;
    ASSERT_TRUE(At(p0, 1440, r0, v0));
    ASSERT_TRUE(At(p1, 1440, r1, v1));
    EXPECT_LT(std::sqrt(SatSquare(r0.x - r1.x) + SatSquare(r0.y - r1.y) + SatSquare(r0.z - r1.z)), kTolKm);
}

TEST(Sgp4Model, LyddaneNodeStaysContinuous) {
    // A low-inclination deep-space orbit (6.9 degrees, periodics applied with the Lyddane
    // modification) whose node lies near 0: positions one minute apart never differ by more
    // than the distance flown in that minute (plus 10 %), so the node's passage through 0 / 2 pi
    // does not throw the satellite along its orbit.
    CSgp4Propagator p;
    p.SetElements(Parse(k23599[0], k23599[1]));
    EciVector prev, r, v;
    ASSERT_TRUE(At(p, 0, prev, v));
    for (double t = 1; t <= 1440; t += 1) {
        ASSERT_TRUE(At(p, t, r, v));
        const double step =
            std::sqrt(SatSquare(r.x - prev.x) + SatSquare(r.y - prev.y) + SatSquare(r.z - prev.z));
        ASSERT_LT(step, v.mag * 60.0 * 1.1) << "t=" << t;
        prev = r;
    }
}

TEST(Sgp4Model, UnusableSetsAreNeverPropagated) {
    CSgp4Propagator p;
    EciVector r{1, 2, 3, 4}, v{1, 2, 3, 4};
    EXPECT_FALSE(p.Propagate(0, r, v));  // no elements at all
    const SatelliteElements bad =
        ParseTle("X", k88888[0], "2 88888  72.8435 115.9689 0086731  52.6988 110.5714  0.00000000  105");
    ASSERT_FALSE(bad.usable);
    p.SetElements(bad);
    EXPECT_FALSE(p.Propagate(100, r, v));
    EXPECT_EQ(r.x, 0.0);
    EXPECT_EQ(r.mag, 0.0);
    EXPECT_EQ(v.mag, 0.0);
    EXPECT_FALSE(p.IsInitialised());
    EXPECT_FALSE(p.PropagateAtJD(bad.epochJD + 1, r, v));
    // A usable set refuses a time that is not a number.
    p.SetElements(Parse(k88888[0], k88888[1]));
    EXPECT_FALSE(p.Propagate(std::nan(""), r, v));
    EXPECT_FALSE(p.Propagate(INFINITY, r, v));
    EXPECT_TRUE(p.Propagate(0, r, v));
    // The resonance integrator is not asked for more than 1e8 minutes of 720-minute steps.
    p.SetElements(Parse(k08195[0], k08195[1]));
    p.Propagate(9.9e7, r, v);  // integrates (137,500 steps); drag has long ended the orbit there
    EXPECT_FALSE(p.Propagate(-1.1e8, r, v));
    EXPECT_EQ(r.mag, 0.0);
}

TEST(Sgp4Model, PropagateAtJDCountsMinutesFromTheEpoch) {
    const SatelliteElements s = Parse(k88888[0], k88888[1]);
    CSgp4Propagator a, b;
    a.SetElements(s);
    b.SetElements(s);
    EciVector r1, v1, r2, v2;
    ASSERT_TRUE(a.PropagateAtJD(s.epochJD + 0.25, r1, v1));
    ASSERT_TRUE(b.Propagate(360.0, r2, v2));
    // 0.25 day in a Julian date near 2.44e6 carries ~5e-11 day of rounding: 1e-7 min -> < 1 mm.
    EXPECT_NEAR(r1.x, r2.x, 1e-9);
    EXPECT_NEAR(r1.y, r2.y, 1e-9);
    EXPECT_NEAR(r1.z, r2.z, 1e-9);
}
