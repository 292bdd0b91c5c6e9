// Satellite observer geometry against ERFA (IAU SOFA's routines, Debian liberfa): sidereal angle,
// sub-satellite point, observer position, look angles, topocentric place, the low-precision Sun,
// the Sun's elevation and the eclipse state; and the refraction at the horizon.

#include "SatelliteMath.h"
#include "Sgp4Propagator.h"
#include "TestAngles.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr double kAe = 6378.135;     // WGS-72 equatorial radius, km
constexpr double kF = 1.0 / 298.26;  // flattening of the satellite geometry
constexpr double kAngleTol = 1e-9;   // rad (0.2 mas): the same formulas, rounding only
constexpr double kLengthTol = 1e-5;  // km: 1e-9 rad at 6400 km
// Accuracy of the low-precision Sun: it leaves out the planetary and lunar perturbations of the
// Earth's orbit, up to one arcminute (59" seen over 1957-2056).
constexpr double kSunTolRad = 0.02 * kDeg;

// A Julian date (UT) from a calendar date and hours, through ERFA.
double Jd(int year, int month, int day, double hours) {
    double djm0 = 0, djm = 0;
    eraCal2jd(year, month, day, &djm0, &djm);
    return djm0 + djm + hours / 24.0;
}

// Earth-fixed -> the model's inertial frame: a rotation by GMST (IAU 1982, ERFA).
EciVector EcefToEci(const double e[3], double jd) {
    const double theta = eraGmst82(jd, 0.0);
    EciVector v;
    v.x = std::cos(theta) * e[0] - std::sin(theta) * e[1];
    v.y = std::sin(theta) * e[0] + std::cos(theta) * e[1];
    v.z = e[2];
    SatMagnitude(v);
    return v;
}
void EciToEcef(const EciVector& v, double jd, double e[3]) {
    const double theta = eraGmst82(jd, 0.0);
    e[0] = std::cos(theta) * v.x + std::sin(theta) * v.y;
    e[1] = -std::sin(theta) * v.x + std::cos(theta) * v.y;
    e[2] = v.z;
}

// Earth-fixed position of a geodetic point on the satellite geometry's ellipsoid (ERFA).
void GeodeticToEcef(double lat, double lonEast, double heightKm, double e[3]) {
    ASSERT_EQ(eraGd2gce(kAe, kF, lonEast, lat, heightKm, e), 0);
}

// The satellite at a given geometric azimuth, elevation and range from the observer, through
// ERFA's horizon <-> equator transform on the geodetic vertical.
EciVector SatelliteAt(const GeodeticPoint& obs, double az, double el, double rangeKm, double jd) {
    double ha = 0, dec = 0;
    eraAe2hd(az, el, obs.latitude, &ha, &dec);
    const double lon = obs.longitude - ha;  // longitude of the direction in the Earth-fixed frame
    double o[3];
    GeodeticToEcef(obs.latitude, obs.longitude, obs.height, o);
    const double e[3] = {o[0] + rangeKm * std::cos(dec) * std::cos(lon),
                         o[1] + rangeKm * std::cos(dec) * std::sin(lon), o[2] + rangeKm * std::sin(dec)};
    return EcefToEci(e, jd);
}

// Geometric azimuth and elevation of an inertial position seen from the observer, via ERFA.
void ErfaLook(const GeodeticPoint& obs, const EciVector& sat, double jd, double& az, double& el,
              double& range) {
    double s[3], o[3];
    EciToEcef(sat, jd, s);
    GeodeticToEcef(obs.latitude, obs.longitude, obs.height, o);
    const double d[3] = {s[0] - o[0], s[1] - o[1], s[2] - o[2]};
    range = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const double ha = obs.longitude - std::atan2(d[1], d[0]);
    const double dec = std::asin(d[2] / range);
    eraHd2ae(ha, dec, obs.latitude, &az, &el);
}

// The Sun's apparent geocentric direction, true equator and equinox of date (ERFA: VSOP-based
// Earth ephemeris, stellar aberration, IAU 1976/1980 precession-nutation), and its distance.
void ErfaSun(double jdUT, double dir[3], double& distanceKm) {
    const double tt = jdUT + 69.0 / 86400.0;
    double pvh[2][3], pvb[2][3];
    eraEpv00(tt, 0.0, pvh, pvb);
    double u[3] = {-pvh[0][0], -pvh[0][1], -pvh[0][2]};
    const double au = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    for (double& c : u)
        c /= au;
    const double c = 173.1446326846693;  // AU per day
    double v[3] = {pvb[1][0] / c, pvb[1][1] / c, pvb[1][2] / c};
    const double v2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    double ab[3];
    eraAb(u, v, au, std::sqrt(1.0 - v2), ab);
    double npb[3][3];
    eraPnm80(tt, 0.0, npb);
    for (int i = 0; i < 3; ++i)
        dir[i] = npb[i][0] * ab[0] + npb[i][1] * ab[1] + npb[i][2] * ab[2];
    distanceKm = au * 149597870.7;
}

double Separation(const double a[3], const EciVector& b) {
    const double na = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double dot = (a[0] * b.x + a[1] * b.y + a[2] * b.z) / (na * b.mag);
    const double cx = a[1] * b.z - a[2] * b.y, cy = a[2] * b.x - a[0] * b.z, cz = a[0] * b.y - a[1] * b.x;
    return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz) / (na * b.mag), dot);
}

double AngleDiff(double a, double b) {
    return std::remainder(a - b, 2.0 * M_PI);
}

const double kDates[] = {Jd(1957, 10, 4, 19.5), Jd(1980, 10, 2, 23.69), Jd(2000, 1, 1, 12.0),
                         Jd(2006, 6, 25, 3.3),  Jd(2024, 3, 20, 3.1),   Jd(2056, 12, 31, 23.99)};

GeodeticPoint Observer(double latDeg, double lonEastDeg, double heightKm) {
    GeodeticPoint p;
    p.latitude = latDeg * kDeg;
    p.longitude = lonEastDeg * kDeg;
    p.height = heightKm;
    return p;
}

}  // namespace

// The reduction into 0..b spares fmod within one modulus either side; its results are those of
// fmod plus b for negative remainders, bit for bit, at the edges too.
TEST(SatelliteGeometry, ModulusMatchesFmodBitForBit) {
    const double b = SatTwoPi;
    for (double v : {0.0, -0.0, 1e-300, -1e-300, 3.0, -3.0, b, -b, std::nextafter(b, 0.0),
                     std::nextafter(-b, 0.0), b + 1e-12, -b - 1e-12, 7.5, -7.5, 1e6, -1e6}) {
        double expected = std::fmod(v, b);
        if (expected < 0) expected += b;
        const double got = SatModulus(v, b);
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << v << " " << got << " " << expected;
    }
    EXPECT_TRUE(std::isnan(SatModulus(std::nan(""), b)));
    EXPECT_TRUE(std::isnan(SatModulus(INFINITY, b)));
}

// The remainder without the library's long division is fmod's to the bit for the moduli the
// geometry reduces by (2 pi, 360 degrees, 86400 seconds): over magnitudes from 1e-3 to 2^45 of
// them, next to whole multiples (where value / b rounds across a whole number), signed zeros,
// and, through the library's fmod, beyond 2^40 moduli and for values that are not numbers.
TEST(SatelliteGeometry, RemainderIsFmodBitForBit) {
    auto same = [](double got, double expected) {
        return (std::isnan(got) && std::isnan(expected)) ||
               std::bit_cast<uint64_t>(got) == std::bit_cast<uint64_t>(expected);
    };
    uint64_t state = 0x9e3779b97f4a7c15ULL;
    auto next = [&state] {  // xorshift64*: a fixed sequence of fractions in [0, 1)
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return static_cast<double>((state * 0x2545f4914f6cdd1dULL) >> 11) / 9007199254740992.0;
    };
    int checked = 0;
    for (const double b : {SatTwoPi, 360.0, 86400.0}) {
        std::vector<double> values = {0.0,      -0.0, b,        -b,        2 * b,        -2 * b,
                                      1e6,      -1e6, INFINITY, -INFINITY, std::nan(""), b * 1099511627776.0,
                                      -b * 3e12};
        for (int e = -10; e <= 45; ++e) {
            for (int i = 0; i < 200; ++i) {
                const double v = std::ldexp(1.0 + next(), e) * b;
                values.push_back(v);
                values.push_back(-v);
            }
            // Whole multiples and their neighbours a few last places away.
            const double k = std::floor(std::ldexp(1.0 + next(), e));
            double m = k * b;
            for (int u = 0; u < 4; ++u)
                m = std::nextafter(m, 0.0);
            for (int u = 0; u < 9; ++u, m = std::nextafter(m, INFINITY)) {
                values.push_back(m);
                values.push_back(-m);
            }
        }
        for (const double v : values) {
            EXPECT_TRUE(same(SatExactRemainder(v, b), std::fmod(v, b))) << v << " mod " << b;
            double expected = std::fmod(v, b);
            if (expected < 0) expected += b;
            const bool inside = (v >= 0.0 && v < b) || (v < 0.0 && v > -b);
            if (!inside) {
                EXPECT_TRUE(same(SatModulus(v, b), expected)) << v << " mod " << b;
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 60000);
}

TEST(SatelliteGeometry, SiderealAngleIsGmst82) {
    for (double jd : kDates) {
        const double theta = ThetaGAtJD(jd);
        EXPECT_GE(theta, 0.0);
        EXPECT_LT(theta, 2.0 * M_PI);
        EXPECT_NEAR(AngleDiff(theta, eraGmst82(jd, 0.0)), 0.0, kAngleTol) << jd;
    }
}

TEST(SatelliteGeometry, SubSatellitePointAgainstErfa) {
    struct Case {
        double latDeg, lonEastDeg, heightKm;
    };
    const Case cases[] = {{0, 0, 400},         {51.6, -120.3, 420}, {-33.9, 151.2, 800},  {89.9, 45, 1000},
                          {-89.99, -170, 300}, {0.05, -75, 35786},  {63.4, 179.99, 39000}};
    for (double jd : kDates) {
        for (const Case& c : cases) {
            double e[3];
            GeodeticToEcef(c.latDeg * kDeg, c.lonEastDeg * kDeg, c.heightKm, e);
            const EciVector sat = EcefToEci(e, jd);
            const GeodeticPoint p = GeodeticPosition(sat, jd);
            double elong = 0, phi = 0, height = 0;
            ASSERT_EQ(eraGc2gde(kAe, kF, e, &elong, &phi, &height), 0);
            EXPECT_GE(p.longitude, 0.0);  // 0..2 pi, east positive
            EXPECT_LT(p.longitude, 2.0 * M_PI);
            EXPECT_NEAR(AngleDiff(p.longitude, elong), 0.0, kAngleTol) << c.lonEastDeg;
            EXPECT_NEAR(p.latitude, phi, kAngleTol) << c.latDeg;
            EXPECT_NEAR(p.height, height, 1e-5) << c.heightKm;  // 1 cm
        }
    }
}

TEST(SatelliteGeometry, SubSatellitePointOfNonNumbersIsNotANumber) {
    EciVector bad;
    bad.x = std::nan("");
    const GeodeticPoint p = GeodeticPosition(bad, 2451545.0);
    EXPECT_TRUE(std::isnan(p.latitude));
    EXPECT_TRUE(std::isnan(p.height));
}

TEST(SatelliteGeometry, ObserverPositionAgainstErfa) {
    CSgp4Propagator prop;
    for (double jd : kDates) {
        for (const GeodeticPoint& o0 :
             {Observer(52.5, 13.4, 0.034), Observer(-31.3, -70.7, 2.4), Observer(0, 0, 0)}) {
            GeodeticPoint o = o0;
            EciVector r, v;
            prop.ObserverPosition(o, jd, r, v);
            double e[3];
            GeodeticToEcef(o.latitude, o.longitude, o.height, e);
            const EciVector expected = EcefToEci(e, jd);
            EXPECT_NEAR(r.x, expected.x, kLengthTol);
            EXPECT_NEAR(r.y, expected.y, kLengthTol);
            EXPECT_NEAR(r.z, expected.z, kLengthTol);
            EXPECT_NEAR(AngleDiff(o.meridianRA, eraGmst82(jd, 0.0) + o.longitude), 0.0, kAngleTol);
            // The velocity is the derivative of the position: central difference over +-2^-12 day
            // (21 s, exact in a Julian date; truncation error 4e-7 of the speed).
            const double h = std::ldexp(1.0, -12);
            GeodeticPoint oa = o0, ob = o0;
            EciVector ra, rb, va, vb;
            prop.ObserverPosition(oa, jd + h, ra, va);
            prop.ObserverPosition(ob, jd - h, rb, vb);
            EXPECT_NEAR(v.x, (ra.x - rb.x) / (2.0 * h * 86400.0), 1e-6);  // km/s
            EXPECT_NEAR(v.y, (ra.y - rb.y) / (2.0 * h * 86400.0), 1e-6);
            EXPECT_NEAR(v.z, 0.0, 1e-12);
        }
    }
}

TEST(SatelliteGeometry, LookAnglesAgainstErfa) {
    CSgp4Propagator prop;
    const double jd = Jd(2024, 3, 20, 3.1);
    for (const GeodeticPoint& o0 :
         {Observer(52.5, 13.4, 0.034), Observer(-31.3, -70.7, 2.4), Observer(69.6, 18.9, 0)}) {
        for (double azDeg : {0.0, 37.0, 90.0, 181.0, 270.0, 333.3}) {
            for (double elDeg : {5.0, 30.0, 60.0, 89.0}) {
                GeodeticPoint o = o0;
                const EciVector sat = SatelliteAt(o, azDeg * kDeg, elDeg * kDeg, 1500.0, jd);
                EciVector vel;
                vel.x = 3.1, vel.y = -4.2, vel.z = 5.3;
                const LookAngleSet look = prop.LookAngles(sat, vel, o, jd);
                double az = 0, el = 0, range = 0;
                ErfaLook(o, sat, jd, az, el, range);
                // The azimuth is ill-conditioned near the zenith: its rounding grows as 1 / cos(el).
                EXPECT_NEAR(AngleDiff(look.azimuth, az), 0.0, kAngleTol / std::cos(el))
                    << azDeg << " " << elDeg;
                EXPECT_NEAR(look.elevation, SatApparentElevation(el), kAngleTol) << azDeg << " " << elDeg;
                EXPECT_NEAR(look.range, range, kLengthTol);
                EXPECT_TRUE(prop.IsAboveHorizon());

                // Topocentric place of date: right ascension = local sidereal angle - hour angle.
                double ha = 0, dec = 0;
                eraAe2hd(az, el, o.latitude, &ha, &dec);
                double ra = 0, d = 0;
                prop.TopocentricRADec(ra, d);
                EXPECT_NEAR(AngleDiff(ra, eraGmst82(jd, 0.0) + o.longitude - ha), 0.0,
                            kAngleTol / std::cos(dec));
                EXPECT_NEAR(d, dec, kAngleTol);

                // Range rate: the derivative of the range as the satellite moves and the Earth turns
                // (ERFA ranges, central difference over +-2^-19 day = 0.16 s, a step that a Julian
                // date holds exactly; truncation error about 1e-6 km/s).
                const double hDays = std::ldexp(1.0, -19);
                auto rangeAt = [&](double sign) {
                    const double dt = sign * hDays * 86400.0;
                    EciVector s = sat;
                    s.x += vel.x * dt, s.y += vel.y * dt, s.z += vel.z * dt;
                    double a = 0, e = 0, r = 0;
                    ErfaLook(o, s, jd + sign * hDays, a, e, r);
                    return r;
                };
                EXPECT_NEAR(look.rangeRate, (rangeAt(1) - rangeAt(-1)) / (2 * hDays * 86400.0), 1e-5);
            }
        }
    }
}

TEST(SatelliteGeometry, AzimuthWithoutDivision) {
    // An observer on the equator and satellites in the planes of its horizon axes: the south
    // component S or the east component E is exactly zero. atan2 gives the quadrants of
    // atan(-E / S) (+ pi when S > 0) with no division by S.
    CSgp4Propagator prop;
    const double jd = Jd(2006, 6, 25, 3.3);
    struct Case {
        double dx, dy, dz;  // km from the observer, Earth-fixed (observer at longitude 0)
        double azDeg;
    };
    const Case cases[] = {{0, 1000, 0, 90}, {0, -1000, 0, 270}, {0, 0, 1000, 0}, {0, 0, -1000, 180}};
    for (const Case& c : cases) {
        GeodeticPoint o = Observer(0, 0, 0);
        const double e[3] = {kAe + c.dx, c.dy, c.dz};
        const EciVector sat = EcefToEci(e, jd);
        const LookAngleSet look = prop.LookAngles(sat, EciVector(), o, jd);
        ASSERT_TRUE(std::isfinite(look.azimuth));
        EXPECT_NEAR(AngleDiff(look.azimuth, c.azDeg * kDeg), 0.0, 1e-9) << c.azDeg;
    }
    // At the zenith both components vanish: the elevation is pi/2 (the refraction formula adds
    // -5.6e-7 rad there) and the azimuth is whatever the arctangent of the remainders gives.
    for (const GeodeticPoint& o0 : {Observer(0, 0, 0), Observer(48.2, 16.4, 0.2)}) {
        GeodeticPoint o = o0;
        double e[3];
        GeodeticToEcef(o.latitude, o.longitude, o.height + 500.0, e);
        const LookAngleSet look = prop.LookAngles(EcefToEci(e, jd), EciVector(), o, jd);
        EXPECT_NEAR(look.elevation, M_PI / 2, 1e-6);
        EXPECT_TRUE(std::isfinite(look.azimuth));
        EXPECT_GE(look.azimuth, 0.0);
        EXPECT_LT(look.azimuth, 2 * M_PI);
        EXPECT_NEAR(look.range, 500.0, 1e-6);
    }
}

TEST(SatelliteGeometry, RefractionAtTheHorizon) {
    // Saemundsson's formula (Meeus ch. 16, eq. 16.4) by hand: a geometric elevation of -0.4 degree
    // is seen at +0.14494 degree (above the horizon); at -0.6 degree the refracted value, -0.02170,
    // is negative, so the geometric -0.6 degree is returned and the satellite is below the horizon.
    constexpr double kTolDeg = 1e-5;
    EXPECT_NEAR(SatApparentElevation(-0.4 * kDeg) / kDeg, 0.14494, kTolDeg);
    EXPECT_NEAR(SatApparentElevation(-0.6 * kDeg) / kDeg, -0.02170, kTolDeg);
    // Far below the horizon the formula's pole at -5.11 degrees must not lift a satellite up.
    for (double deg : {-1.5, -5.0, -5.11, -5.2, -30.0})
        EXPECT_DOUBLE_EQ(SatApparentElevation(deg * kDeg) / kDeg, deg);
    CSgp4Propagator prop;
    const double jd = Jd(2024, 3, 20, 3.1);
    GeodeticPoint o = Observer(40.0, -105.0, 1.6);
    LookAngleSet look = prop.LookAngles(SatelliteAt(o, 1.0, -0.4 * kDeg, 2000, jd), EciVector(), o, jd);
    EXPECT_NEAR(look.elevation / kDeg, 0.14494, kTolDeg);
    EXPECT_TRUE(prop.IsAboveHorizon());
    look = prop.LookAngles(SatelliteAt(o, 1.0, -0.6 * kDeg, 2000, jd), EciVector(), o, jd);
    EXPECT_NEAR(look.elevation / kDeg, -0.6, 1e-9);
    EXPECT_FALSE(prop.IsAboveHorizon());
}

TEST(SatelliteGeometry, SunAgainstErfa) {
    // The low-precision Sun (apparent, of date) stays within 0.02 degree of ERFA's apparent Sun
    // over a century, and its distance within 1e-4 of ERFA's.
    for (double jd : kDates) {
        const EciVector sun = SunPosition(jd);
        double dir[3], distance = 0;
        ErfaSun(jd, dir, distance);
        EXPECT_LT(Separation(dir, sun), kSunTolRad) << jd;
        EXPECT_NEAR(sun.mag / distance, 1.0, 1e-4) << jd;
        EXPECT_NEAR(sun.mag, std::sqrt(sun.x * sun.x + sun.y * sun.y + sun.z * sun.z), 1e-3);
    }
}

TEST(SatelliteGeometry, SatelliteDeltaT) {
    // 26.465 + 0.747622 x 25 with the sine term 0 at 1975.0.
    EXPECT_NEAR(SatelliteDeltaT(1975.0), 45.15555, 1e-9);
}

TEST(SatelliteGeometry, SunElevationAgainstErfa) {
    CSgp4Propagator prop;
    for (double jd : kDates) {
        for (const GeodeticPoint& o0 :
             {Observer(52.5, 13.4, 0.034), Observer(-31.3, -70.7, 2.4), Observer(78.2, 15.6, 0)}) {
            GeodeticPoint o = o0;
            const double elevation = prop.SunElevation(o, jd);
            double dir[3], distance = 0;
            ErfaSun(jd, dir, distance);
            EciVector sun;
            sun.x = dir[0] * distance, sun.y = dir[1] * distance, sun.z = dir[2] * distance;
            double az = 0, el = 0, range = 0;
            ErfaLook(o, sun, jd, az, el, range);
            const double apparent = SatApparentElevation(el);
            const double expected = apparent >= 0 ? apparent : el;
            // Away from the horizon, where refraction changes fastest.
            if (std::fabs(el) > 1 * kDeg) {
                EXPECT_NEAR(elevation, expected, kSunTolRad) << jd;
            }
        }
    }
}

TEST(SatelliteGeometry, EclipseStateAroundTheShadow) {
    // Satellites placed with ERFA's Sun: at angle psi from the anti-Sun direction, at radius r, the
    // Earth's semi-diameter seen from the satellite is de = asin(ae / r) and the Sun's ds ~ 0.27
    // degree. The umbra lies within de - ds of the anti-Sun axis, the penumbra up to de + ds.
    // Margins keep clear of the low-precision Sun's error (0.02 degree) and of the separation
    // formula, which takes the Sun's direction from the Earth's centre: that moves the boundaries
    // outwards by about (r / |s|) cos^2(psi) / sin(psi), 0.003 degree at 400 km and 0.1 degree at
    // geostationary distance.
    CSgp4Propagator prop;
    for (double jd : kDates) {
        double dir[3], distance = 0;
        ErfaSun(jd, dir, distance);
        double s[3];
        for (int i = 0; i < 3; ++i)
            s[i] = dir[i] / std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
        // A unit vector perpendicular to the Sun direction.
        double q[3] = {-s[1], s[0], 0.0};
        const double nq = std::hypot(q[0], q[1]);
        for (double& c : q)
            c /= nq;
        for (double r : {kAe + 400.0, kAe + 2000.0, 42164.0}) {
            const double de = std::asin(kAe / r);
            const double ds = std::asin(696000.0 / distance);
            const double margin = 0.03 * kDeg + 1.5 * (r / distance) / std::sin(de);
            auto at = [&](double psi) {  // psi from the anti-Sun direction
                EciVector p;
                p.x = r * (-std::cos(psi) * s[0] + std::sin(psi) * q[0]);
                p.y = r * (-std::cos(psi) * s[1] + std::sin(psi) * q[1]);
                p.z = r * (-std::cos(psi) * s[2] + std::sin(psi) * q[2]);
                return prop.EclipseState(p, jd);
            };
            EXPECT_EQ(at(M_PI), SatSunlit) << r;  // on the Sun side
            EXPECT_EQ(at(M_PI / 2), SatSunlit) << r;
            EXPECT_EQ(at(0.0), SatUmbral) << r;  // deep in the shadow
            EXPECT_EQ(at(de - ds - margin), SatUmbral) << r;
            EXPECT_EQ(at(de), SatPenumbral) << r;  // the boundary band
            EXPECT_EQ(at(de + ds + margin), SatSunlit) << r;
            EXPECT_EQ(prop.LastEclipseState(), SatSunlit);
            EXPECT_LT(Separation(dir, prop.LastSunVector()), kSunTolRad);
        }
    }
    EciVector bad;
    bad.x = std::nan("");
    EXPECT_EQ(prop.EclipseState(bad, kDates[0]), SatSunlit);
}

// Around the Earth's shadow on a date: the Sun, two unit vectors across its direction, and the
// Suns the quick eclipse tests must agree with (the Sun moved 1e-6 rad either way across, and made
// 1e-6 longer and shorter).
struct ShadowFrame {
    EciVector sun;
    double s[3], q[3], w[3];
    std::vector<EciVector> moved;

    explicit ShadowFrame(double jd) : sun(SunPosition(jd)) {
        for (int i = 0; i < 3; ++i)
            s[i] = (i == 0 ? sun.x : i == 1 ? sun.y : sun.z) / sun.mag;
        const double nq = std::hypot(s[0], s[1]);
        q[0] = -s[1] / nq;
        q[1] = s[0] / nq;
        q[2] = 0.0;
        w[0] = s[1] * q[2] - s[2] * q[1];
        w[1] = s[2] * q[0] - s[0] * q[2];
        w[2] = s[0] * q[1] - s[1] * q[0];
        for (const double* d : {static_cast<const double*>(q), static_cast<const double*>(w)}) {
            for (const double sign : {-1.0, 1.0}) {
                for (const double scale : {1.0 - 1e-6, 1.0 + 1e-6}) {
                    EciVector m;
                    m.x = scale * (sun.x + sign * 1e-6 * sun.mag * d[0]);
                    m.y = scale * (sun.y + sign * 1e-6 * sun.mag * d[1]);
                    m.z = scale * (sun.z + sign * 1e-6 * sun.mag * d[2]);
                    SatMagnitude(m);
                    moved.push_back(m);
                }
            }
        }
    }
    // A position r km from the Earth's centre, psi rad from the anti-Sun direction, turned about
    // it by `turn` rad.
    EciVector At(double r, double psi, double turn) const {
        const double a = std::cos(turn), b = std::sin(turn);
        EciVector p;
        p.x = r * (-std::cos(psi) * s[0] + std::sin(psi) * (a * q[0] + b * w[0]));
        p.y = r * (-std::cos(psi) * s[1] + std::sin(psi) * (a * q[1] + b * w[1]));
        p.z = r * (-std::cos(psi) * s[2] + std::sin(psi) * (a * q[2] + b * w[2]));
        SatMagnitude(p);
        return p;
    }
};

// The quick test settles only positions whose eclipse state is sunlit whatever Sun within its
// bound is taken (1e-6 rad in direction, 1e-6 of its length): around the shadow at radii from
// just above the Earth to 1,900,000 km, every position it calls sunlit is sunlit under Suns
// moved that far; it calls sunlit every position 0.006 rad or more outside the penumbra's cone,
// and none in the shadow, close to the Earth or beyond 2,000,000 km.
TEST(SatelliteGeometry, SurelySunlitOnlyWhereTheShadowIsFar) {
    CSgp4Propagator prop;
    int settled = 0;
    for (double jd : kDates) {
        const ShadowFrame frame(jd);
        const EciVector& sun = frame.sun;
        for (double r : {6445.0, kAe + 400.0, kAe + 2000.0, 26560.0, 42164.0, 400000.0, 1.9e6}) {
            const double de = std::asin(kAe / r);
            const double ds = std::asin(696000.0 / sun.mag);
            for (double psi = 0.0; psi <= M_PI; psi += 0.0011) {  // from the anti-Sun direction
                for (const double turn : {0.0, 2.1, 4.2}) {
                    const EciVector p = frame.At(r, psi, turn);
                    const bool sure = SurelySunlit(p, sun);
                    if (sure) {
                        ++settled;
                        for (const EciVector& m : frame.moved)
                            ASSERT_EQ(prop.EclipseStateInSun(p, m), SatSunlit) << r << " " << psi;
                    }
                    // The separation as the eclipse state takes it (the Sun's direction from the
                    // Earth's centre, over the distance from the satellite: far out it exceeds psi).
                    const double rho =
                        std::sqrt(SatSquare(sun.x - p.x) + SatSquare(sun.y - p.y) + SatSquare(sun.z - p.z));
                    const double delta = std::acos(std::clamp(-SatDot(p, sun) / (r * rho), -1.0, 1.0));
                    if (delta >= de + ds + 0.006) {
                        EXPECT_TRUE(sure) << r << " " << psi;
                    }
                    if (prop.EclipseStateInSun(p, sun) != SatSunlit) {
                        EXPECT_FALSE(sure) << r << " " << psi;
                    }
                }
            }
        }
    }
    EXPECT_GT(settled, 20000);
    // Too close to the Earth, and too far out for the bound: never settled here.
    const EciVector sun = SunPosition(kDates[2]);
    for (const double r : {6400.0, 2.1e6}) {
        EciVector p;
        p.x = r * sun.x / sun.mag;
        p.y = r * sun.y / sun.mag;
        p.z = r * sun.z / sun.mag;
        SatMagnitude(p);
        EXPECT_FALSE(SurelySunlit(p, sun)) << r;
    }
    // A Sun brought to half its distance (its disc twice as wide): the bound no longer holds.
    EciVector nearSun = sun;
    nearSun.x *= 0.5;
    nearSun.y *= 0.5;
    nearSun.z *= 0.5;
    SatMagnitude(nearSun);
    EciVector sideways;
    sideways.x = -sun.y / sun.mag * 7000.0;
    sideways.y = sun.x / sun.mag * 7000.0;
    sideways.z = 0.0;
    SatMagnitude(sideways);
    EXPECT_TRUE(SurelySunlit(sideways, sun));
    EXPECT_FALSE(SurelySunlit(sideways, nearSun));
}

// The settled eclipse state is the one every Sun within the bound gives, in the umbra, the
// penumbra and in sunlight, from low orbits to beyond the tip of the umbra (where the Earth's disc
// no longer covers the Sun's), and it leaves open only a thin band along each edge of the cones.
TEST(SatelliteGeometry, SureEclipseStateHoldsForEverySunNearby) {
    CSgp4Propagator prop;
    int settled[3] = {0, 0, 0};
    int open = 0, total = 0;
    for (double jd : kDates) {
        const ShadowFrame frame(jd);
        for (double r : {6445.0, kAe + 400.0, kAe + 2000.0, 26560.0, 42164.0, 400000.0, 1.9e6}) {
            // The shadow's cones open at most 0.85 rad (low orbits) from the anti-Sun direction;
            // besides a plain scan, the edges of the cones (found by bisection) closely either
            // side, where a Sun moved by 1e-6 rad changes the state.
            std::vector<double> angles;
            for (double psi = 0.0; psi <= 1.0; psi += 0.00037)
                angles.push_back(psi);
            const size_t scanned = angles.size();
            for (size_t i = 1; i < scanned; ++i) {
                double lo = angles[i - 1], hi = angles[i];
                const int from = prop.EclipseStateInSun(frame.At(r, lo, 0.0), frame.sun);
                if (prop.EclipseStateInSun(frame.At(r, hi, 0.0), frame.sun) == from) continue;
                for (int k = 0; k < 60; ++k) {
                    const double mid = 0.5 * (lo + hi);
                    (prop.EclipseStateInSun(frame.At(r, mid, 0.0), frame.sun) == from ? lo : hi) = mid;
                }
                for (int k = -40; k <= 40; ++k)
                    angles.push_back(lo + k * 2.5e-7);
            }
            for (size_t i = 0; i < angles.size(); ++i) {
                const double psi = angles[i];
                for (const double turn : {0.0, 2.1, 4.2}) {
                    const EciVector p = frame.At(r, psi, turn);
                    const int sure = SureEclipseState(p, frame.sun);
                    // The plain scan's share left open (the edges' samples are mostly open).
                    if (i < scanned) {
                        ++total;
                        if (sure < 0) ++open;
                    }
                    if (sure < 0) continue;
                    ASSERT_GE(sure, 0);
                    ASSERT_LE(sure, 2);
                    ++settled[sure];
                    ASSERT_EQ(prop.EclipseStateInSun(p, frame.sun), sure) << r << " " << psi;
                    for (const EciVector& m : frame.moved)
                        ASSERT_EQ(prop.EclipseStateInSun(p, m), sure) << r << " " << psi;
                }
            }
        }
    }
    EXPECT_GT(settled[SatSunlit], 10000);
    EXPECT_GT(settled[SatPenumbral], 1000);
    EXPECT_GT(settled[SatUmbral], 10000);
    EXPECT_LT(open, total / 50);
    // Within the Earth's surface, and under a Sun at half its distance: not settled.
    const ShadowFrame frame(kDates[2]);
    EXPECT_EQ(SureEclipseState(frame.At(6400.0, 0.1, 0.0), frame.sun), -1);
    EciVector nearSun = frame.sun;
    nearSun.x *= 0.5;
    nearSun.y *= 0.5;
    nearSun.z *= 0.5;
    SatMagnitude(nearSun);
    EXPECT_EQ(SureEclipseState(frame.At(kAe + 400.0, 0.1, 0.0), nearSun), -1);
}

TEST(SatelliteGeometry, PropagatedSatelliteSubPoint) {
    // End to end: the ISS elements of 2008 September 20 (epoch 12:25:40 UT) at epoch lie over the
    // point that ERFA's geodetic transform gives for the propagated position.
    const SatelliteElements iss =
        ParseTle("ISS", "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927",
                 "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537");
    CSgp4Propagator prop;
    prop.SetElements(iss);
    for (double minutes = 0; minutes <= 90; minutes += 15) {
        EciVector r, v;
        ASSERT_TRUE(prop.Propagate(minutes, r, v));
        CSgp4Propagator::ToKilometres(r, v);
        const double jd = iss.epochJD + minutes / 1440.0;
        const GeodeticPoint p = GeodeticPosition(r, jd);
        double e[3], elong = 0, phi = 0, height = 0;
        EciToEcef(r, jd, e);
        ASSERT_EQ(eraGc2gde(kAe, kF, e, &elong, &phi, &height), 0);
        EXPECT_NEAR(AngleDiff(p.longitude, elong), 0.0, kAngleTol);
        EXPECT_NEAR(p.latitude, phi, kAngleTol);
        EXPECT_NEAR(p.height, height, 1e-5);
        EXPECT_GT(p.height, 330.0);  // the station flew at about 350 km in 2008
        EXPECT_LT(p.height, 380.0);
        // Geodetic latitude exceeds the geocentric one by up to 0.19 degree.
        EXPECT_LE(std::fabs(p.latitude), (51.6416 + 0.2) * kDeg);
    }
}
