/*
 * Adds to an orbit the slow pull of Sun and Moon and, for periods near 12 or 24 hours, the
 * resonance with the Earth's uneven field. DeepSpaceInit must run first: it turns the epoch
 * elements into coefficients that the other methods read. For a time t in minutes from epoch,
 * DeepSpaceSecular gives the steadily drifting elements and DeepSpacePeriodic adds the
 * oscillations to elements passed to it. The integrator position, the last resonance rates and the
 * last periodics stay in members between calls, so calls on one object must not overlap.
 */
#include "Sgp4Propagator.h"

#include "SatelliteConstants.h"
#include "SatelliteMath.h"

#include <bit>
#include <cmath>

// The deep-space terms of SDP4 (subroutine DEEP of Spacetrack Report No. 3): initialisation of
// the lunar-solar secular and periodic coefficients and of the geopotential resonance terms of
// 12-hour and 24-hour orbits, the secular update with its numerical integrator, and the
// lunar-solar periodics. Constants and order of evaluation are those of the report.

namespace {

// Solar and lunar constants (rad/min for the mean motions).
constexpr double ZNS = 1.19459e-5, C1SS = 2.9864797e-6, ZES = 0.01675;
constexpr double ZNL = 1.5835218e-4, C1L = 4.7968065e-7, ZEL = 0.05490;
// Cosine and sine pairs of two fixed angles. The members of a pair must change together, so that
// their squares still add up to 1.
constexpr double ZCOSIS = 0.91744867, ZSINIS = 0.39785416, ZSINGS = -0.98088458, ZCOSGS = 0.1945905;
// Resonance coefficients.
constexpr double Q22 = 1.7891679e-6, Q31 = 2.1460748e-6, Q33 = 2.2123015e-7;
constexpr double G22 = 5.7686396, G32 = 0.95240898, G44 = 1.8014998, G52 = 1.0508330, G54 = 4.4108898;
constexpr double ROOT22 = 1.7891679e-6, ROOT32 = 3.7393792e-7, ROOT44 = 7.3636953e-9;
constexpr double ROOT52 = 1.1428639e-7, ROOT54 = 2.1765803e-9;
constexpr double THDT = 4.3752691e-3;  // Earth rotation, rad/min
constexpr double FASX2 = 0.13130908, FASX4 = 2.8843198, FASX6 = 0.37448087;
// Integrator.
constexpr double STEPP = 720.0, STEPN = -720.0, STEP2 = 259200.0;
// Below 3 degrees of inclination the lunar-solar node rates are left out.
constexpr double kLowInclination = 5.2359877e-2;
// Below 0.2 rad of inclination the periodics are applied with the Lyddane modification.
constexpr double kLyddaneInclination = 0.2;
// The lunar-solar periodics are re-evaluated after this many minutes of tsince.
constexpr double kPeriodicCacheMin = 30.0;

}  // namespace

// Expects the epoch elements, the mean motion and semimajor axis (m_Xnodp, m_Aodp) and the drift
// rates m_Xmdot, m_Omgdot and m_Xnodot to be set already. The lunar-solar rates are summed before
// the resonance part, which builds on them.
void CSgp4Propagator::DeepSpaceInit(double eqsq, double siniq, double cosiq, double rteqsq, double cosq2,
                                    double sinomo, double cosomo, double bsq) {
    m_Thgr = ThetaGAtEpoch(m_Epoch);
    const double eq = m_Eccentricity;
    m_Xnq = m_Xnodp;
    const double aqnv = 1.0 / m_Aodp;
    m_Xqncl = m_Inclination;
    const double xmao = m_MeanAnomaly;
    const double xpidot = m_Omgdot + m_Xnodot;
    const double sinq = std::sin(m_Node);
    const double cosq = std::cos(m_Node);
    m_Omegaq = m_ArgPerigee;
    m_OmgdtDs = m_Omgdot;
    m_Siniq = siniq;
    m_Cosiq = cosiq;

    // Lunar and solar terms at epoch; DAY counts days from 1900 January 0.5.
    const double day = m_DaysSince1950 + 18261.5;
    // Longitude of the Moon's ascending node on the ecliptic. It falls by 9.2422029e-4 rad a day,
    // a full turn in about 18.6 years.
    const double xnodce = 4.5236020 - 9.2422029e-4 * day;
    const double stem = std::sin(xnodce);
    const double ctem = std::cos(xnodce);
    // The Moon's inclination to the equator. The cosine stays between 0.878 and 0.949 (about 28.6
    // to 18.3 degrees), so zsinil never nears 0 and can be divided by below.
    const double zcosil = 0.91375164 - 0.03568096 * ctem;
    const double zsinil = std::sqrt(1.0 - zcosil * zcosil);
    const double zsinhl = 0.089683511 * stem / zsinil;
    // The positive root is right because zsinhl stays below 0.29 in size, so this angle never
    // leaves the quadrants around 0.
    const double zcoshl = std::sqrt(1.0 - zsinhl * zsinhl);
    const double c = 4.7199672 + 0.22997150 * day;
    const double gam = 5.8351514 + 0.0019443680 * day;
    // The Moon's mean anomaly at epoch, mean longitude less perigee. Its daily rate, 0.22997150 -
    // 0.0019443680 = 0.2280271 rad, is 1440 x ZNL, so UpdateLunarSolar can carry it on in minutes.
    m_Zmol = SatFMod2p(c - gam);
    double zx = 0.39785416 * stem / zsinil;
    const double zy = zcoshl * ctem + 0.91744867 * zsinhl * stem;
    // Both parts are passed so that the angle lands in the right quadrant; a plain quotient would
    // lose half a turn.
    zx = SatActan(zx, zy);
    zx = gam + zx - xnodce;
    const double zcosgl = std::cos(zx);
    const double zsingl = std::sin(zx);
    m_Zmos = SatFMod2p(6.2565837 + 0.017201977 * day);

    // Solar terms first, then the lunar terms with the Moon's orbit.
    m_Savtsn = 1.0e20;
    double zcosg = ZCOSGS, zsing = ZSINGS, zcosi = ZCOSIS, zsini = ZSINIS;
    double zcosh = cosq, zsinh = sinq;
    double cc = C1SS, zn = ZNS, ze = ZES;
    const double xnoi = 1.0 / m_Xnq;
    double se = 0, si = 0, sl = 0, sgh = 0, shTerm = 0;
    // The same formulas serve both bodies. Each pass writes the m_Ee2 to m_Xh3 group; the first
    // pass copies it to the solar members, and the second leaves the lunar values in place.
    for (int body = 0; body < 2; ++body) {
        const double a1 = zcosg * zcosh + zsing * zcosi * zsinh;
        const double a3 = -zsing * zcosh + zcosg * zcosi * zsinh;
        const double a7 = -zcosg * zsinh + zsing * zcosi * zcosh;
        const double a8 = zsing * zsini;
        const double a9 = zsing * zsinh + zcosg * zcosi * zcosh;
        const double a10 = zcosg * zsini;
        const double a2 = cosiq * a7 + siniq * a8;
        const double a4 = cosiq * a9 + siniq * a10;
        const double a5 = -siniq * a7 + cosiq * a8;
        const double a6 = -siniq * a9 + cosiq * a10;
        const double x1 = a1 * cosomo + a2 * sinomo;
        const double x2 = a3 * cosomo + a4 * sinomo;
        const double x3 = -a1 * sinomo + a2 * cosomo;
        const double x4 = -a3 * sinomo + a4 * cosomo;
        const double x5 = a5 * sinomo;
        const double x6 = a6 * sinomo;
        const double x7 = a5 * cosomo;
        const double x8 = a6 * cosomo;
        const double z31 = 12.0 * x1 * x1 - 3.0 * x3 * x3;
        const double z32 = 24.0 * x1 * x2 - 6.0 * x3 * x4;
        const double z33 = 12.0 * x2 * x2 - 3.0 * x4 * x4;
        double z1 = 3.0 * (a1 * a1 + a2 * a2) + z31 * eqsq;
        double z2 = 6.0 * (a1 * a3 + a2 * a4) + z32 * eqsq;
        double z3 = 3.0 * (a3 * a3 + a4 * a4) + z33 * eqsq;
        const double z11 = -6.0 * a1 * a5 + eqsq * (-24.0 * x1 * x7 - 6.0 * x3 * x5);
        const double z12 =
            -6.0 * (a1 * a6 + a3 * a5) + eqsq * (-24.0 * (x2 * x7 + x1 * x8) - 6.0 * (x3 * x6 + x4 * x5));
        const double z13 = -6.0 * a3 * a6 + eqsq * (-24.0 * x2 * x8 - 6.0 * x4 * x6);
        const double z21 = 6.0 * a2 * a5 + eqsq * (24.0 * x1 * x5 - 6.0 * x3 * x7);
        const double z22 =
            6.0 * (a4 * a5 + a2 * a6) + eqsq * (24.0 * (x2 * x5 + x1 * x6) - 6.0 * (x4 * x7 + x3 * x8));
        const double z23 = 6.0 * a4 * a6 + eqsq * (24.0 * x2 * x6 - 6.0 * x4 * x8);
        // z1 to z3 take their final form here, after the eqsq parts went in. z31 to z33 must stay
        // unchanged, since the perigee terms below use them on their own.
        z1 = z1 + z1 + bsq * z31;
        z2 = z2 + z2 + bsq * z32;
        z3 = z3 + z3 + bsq * z33;
        const double s3 = cc * xnoi;
        const double s2 = -0.5 * s3 / rteqsq;
        const double s4 = s3 * rteqsq;
        // s1 carries the eccentricity as a factor, so a circular orbit gets no eccentricity rate
        // and no eccentricity periodics.
        const double s1 = -15.0 * eq * s4;
        const double s5 = x1 * x3 + x2 * x4;
        const double s6 = x2 * x3 + x1 * x4;
        const double s7 = x2 * x4 - x1 * x3;
        se = s1 * zn * s5;
        si = s2 * zn * (z11 + z13);
        sl = -zn * s3 * (z1 + z3 - 14.0 - 6.0 * eqsq);
        sgh = s4 * zn * (z31 + z33 - 6.0);
        // The node rate SH / sin i is left out below 3 degrees (it would divide by ~0).
        shTerm = m_Xqncl < kLowInclination ? 0.0 : -zn * s2 * (z21 + z23) / siniq;
        // Coefficients for UpdateLunarSolar: names ending in 2 multiply its f2, those in 3 its f3
        // and those in 4 the sine of the body's true anomaly. m_Xh2 and m_Xh3 are not divided by
        // sin i here, so they stay finite at small inclinations.
        m_Ee2 = 2.0 * s1 * s6;
        m_E3 = 2.0 * s1 * s7;
        m_Xi2 = 2.0 * s2 * z12;
        m_Xi3 = 2.0 * s2 * (z13 - z11);
        m_Xl2 = -2.0 * s3 * z2;
        m_Xl3 = -2.0 * s3 * (z3 - z1);
        m_Xl4 = -2.0 * s3 * (-21.0 - 9.0 * eqsq) * ze;
        m_Xgh2 = 2.0 * s4 * z32;
        m_Xgh3 = 2.0 * s4 * (z33 - z31);
        m_Xgh4 = -18.0 * s4 * ze;
        m_Xh2 = -2.0 * s2 * z22;
        m_Xh3 = -2.0 * s2 * (z23 - z21);
        // Must come before the copying below, or the lunar values would overwrite the solar ones.
        if (body == 1) break;

        // Keep the solar terms, then set up the Moon.
        m_Sse = se;
        m_Ssi = si;
        m_Ssl = sl;
        m_Ssh = shTerm;
        // The node's motion projected on the orbit is taken out of the perigee rate, so m_Ssh has
        // to be set first.
        m_Ssg = sgh - cosiq * m_Ssh;
        m_Se2 = m_Ee2;
        m_Si2 = m_Xi2;
        m_Sl2 = m_Xl2;
        m_Sgh2 = m_Xgh2;
        m_Sh2 = m_Xh2;
        m_Se3 = m_E3;
        m_Si3 = m_Xi3;
        m_Sl3 = m_Xl3;
        m_Sgh3 = m_Xgh3;
        m_Sh3 = m_Xh3;
        m_Sl4 = m_Xl4;
        m_Sgh4 = m_Xgh4;
        zcosg = zcosgl;
        zsing = zsingl;
        zcosi = zcosil;
        zsini = zsinil;
        // Cosine and sine of the satellite's node less the Moon's node on the equator. For the
        // Sun, whose node is at 0, the satellite's node served alone.
        zcosh = zcoshl * cosq + zsinhl * sinq;
        zsinh = sinq * zcoshl - cosq * zsinhl;
        zn = ZNL;
        cc = C1L;
        ze = ZEL;
    }
    m_Sse += se;
    m_Ssi += si;
    m_Ssl += sl;
    // Uses shTerm, the lunar part, because m_Ssg already contains the solar node correction; the
    // summed m_Ssh would count that one twice.
    m_Ssg += sgh - cosiq * shTerm;
    m_Ssh += shTerm;

    // Geopotential resonance: 24-hour (synchronous) orbits, and 12-hour orbits of eccentricity
    // 0.5 or more.
    m_Resonant = 0;
    m_Synchronous = 0;
    double bfact = 0;
    // In rad/min, these limits are periods between 1200 and 1800 minutes, both ends excluded.
    if (m_Xnq > 0.0034906585 && m_Xnq < 0.0052359877) {
        m_Resonant = 1;
        m_Synchronous = 1;
        const double g200 = 1.0 + eqsq * (-2.5 + 0.8125 * eqsq);
        const double g310 = 1.0 + 2.0 * eqsq;
        const double g300 = 1.0 + eqsq * (-6.0 + 6.60937 * eqsq);
        const double f220 = 0.75 * (1.0 + cosiq) * (1.0 + cosiq);
        const double f311 = 0.9375 * siniq * siniq * (1.0 + 3.0 * cosiq) - 0.75 * (1.0 + cosiq);
        double f330 = 1.0 + cosiq;
        f330 = 1.875 * f330 * f330 * f330;
        // m_Del1 first holds the factor common to all three terms. m_Del2 and m_Del3 must be
        // formed from it before it is overwritten with its own final value.
        m_Del1 = 3.0 * m_Xnq * m_Xnq * aqnv * aqnv;
        m_Del2 = 2.0 * m_Del1 * f220 * g200 * Q22;
        m_Del3 = 3.0 * m_Del1 * f330 * g300 * Q33 * aqnv;
        m_Del1 = m_Del1 * f311 * g310 * Q31 * aqnv;
        // The resonance angle is the mean longitude measured from Greenwich, and bfact is its
        // rate. For a satellite that keeps its place over the Earth the angle hardly moves.
        m_Xlamo = xmao + m_Node + m_ArgPerigee - m_Thgr;
        bfact = m_Xmdot + xpidot - THDT;
        bfact = bfact + m_Ssl + m_Ssg + m_Ssh;
    } else if (m_Xnq >= 8.26e-3 && m_Xnq <= 9.24e-3 && eq >= 0.5) {
        // The mean motion limits above correspond to periods of about 680 to 761 minutes.
        m_Resonant = 1;
        const double eoc = eq * eqsq;
        const double g201 = -0.306 - (eq - 0.64) * 0.440;
        double g211, g310, g322, g410, g422, g520, g533, g521, g532;
        // The g values are polynomials in the eccentricity, fitted piecewise with breaks at 0.65,
        // 0.7 and, for g520, 0.715. At 0.69, for example, g211 comes from the upper set, g520 from
        // the quadratic and g533 from the set below 0.7.
        if (eq <= 0.65) {
            g211 = 3.616 - 13.247 * eq + 16.290 * eqsq;
            g310 = -19.302 + 117.390 * eq - 228.419 * eqsq + 156.591 * eoc;
            g322 = -18.9068 + 109.7927 * eq - 214.6334 * eqsq + 146.5816 * eoc;
            g410 = -41.122 + 242.694 * eq - 471.094 * eqsq + 313.953 * eoc;
            g422 = -146.407 + 841.880 * eq - 1629.014 * eqsq + 1083.435 * eoc;
            g520 = -532.114 + 3017.977 * eq - 5740.0 * eqsq + 3708.276 * eoc;
        } else {
            g211 = -72.099 + 331.819 * eq - 508.738 * eqsq + 266.724 * eoc;
            g310 = -346.844 + 1582.851 * eq - 2415.925 * eqsq + 1246.113 * eoc;
            g322 = -342.585 + 1554.908 * eq - 2366.899 * eqsq + 1215.972 * eoc;
            g410 = -1052.797 + 4758.686 * eq - 7193.992 * eqsq + 3651.957 * eoc;
            g422 = -3581.69 + 16178.11 * eq - 24462.77 * eqsq + 12422.52 * eoc;
            if (eq <= 0.715)
                g520 = 1464.74 - 4664.75 * eq + 3763.64 * eqsq;
            else
                g520 = -5149.66 + 29936.92 * eq - 54087.36 * eqsq + 31324.56 * eoc;
        }
        if (eq < 0.7) {
            g533 = -919.2277 + 4988.61 * eq - 9064.77 * eqsq + 5542.21 * eoc;
            g521 = -822.71072 + 4568.6173 * eq - 8491.4146 * eqsq + 5337.524 * eoc;
            g532 = -853.666 + 4690.25 * eq - 8624.77 * eqsq + 5341.4 * eoc;
        } else {
            g533 = -37995.78 + 161616.52 * eq - 229838.2 * eqsq + 109377.94 * eoc;
            g521 = -51752.104 + 218913.95 * eq - 309468.16 * eqsq + 146349.42 * eoc;
            g532 = -40023.88 + 170470.89 * eq - 242699.48 * eqsq + 115605.82 * eoc;
        }
        // Functions of the inclination. All but f220 contain sin i and vanish for an equatorial
        // orbit.
        const double sini2 = siniq * siniq;
        const double f220 = 0.75 * (1.0 + 2.0 * cosiq + cosq2);
        const double f221 = 1.5 * sini2;
        const double f321 = 1.875 * siniq * (1.0 - 2.0 * cosiq - 3.0 * cosq2);
        const double f322 = -1.875 * siniq * (1.0 + 2.0 * cosiq - 3.0 * cosq2);
        const double f441 = 35.0 * sini2 * f220;
        const double f442 = 39.3750 * sini2 * sini2;
        const double f522 =
            9.84375 * siniq *
            (sini2 * (1.0 - 2.0 * cosiq - 5.0 * cosq2) + 0.33333333 * (-2.0 + 4.0 * cosiq + 6.0 * cosq2));
        const double f523 = siniq * (4.92187512 * sini2 * (-2.0 - 4.0 * cosiq + 10.0 * cosq2) +
                                     6.56250012 * (1.0 + 2.0 * cosiq - 3.0 * cosq2));
        const double f542 =
            29.53125 * siniq * (2.0 - 8.0 * cosiq + cosq2 * (-12.0 + 8.0 * cosiq + 10.0 * cosq2));
        const double f543 =
            29.53125 * siniq * (-2.0 - 8.0 * cosiq + cosq2 * (12.0 + 8.0 * cosiq - 10.0 * cosq2));
        const double xno2 = m_Xnq * m_Xnq;
        const double ainv2 = aqnv * aqnv;
        // temp1 gains one more factor 1/a before each new group: a^-2 for D22, a^-3 for D32, a^-4
        // for D44 and a^-5 for D52 and D54. The groups therefore cannot be reordered.
        double temp1 = 3.0 * xno2 * ainv2;
        double temp = temp1 * ROOT22;
        m_D2201 = temp * f220 * g201;
        m_D2211 = temp * f221 * g211;
        temp1 = temp1 * aqnv;
        temp = temp1 * ROOT32;
        m_D3210 = temp * f321 * g310;
        m_D3222 = temp * f322 * g322;
        temp1 = temp1 * aqnv;
        temp = 2.0 * temp1 * ROOT44;
        m_D4410 = temp * f441 * g410;
        m_D4422 = temp * f442 * g422;
        temp1 = temp1 * aqnv;
        temp = temp1 * ROOT52;
        m_D5220 = temp * f522 * g520;
        m_D5232 = temp * f523 * g532;
        temp = 2.0 * temp1 * ROOT54;
        m_D5421 = temp * f542 * g521;
        m_D5433 = temp * f543 * g533;
        // Here the angle is the mean anomaly plus twice the node less twice Greenwich's angle. The
        // perigee is absent and enters in ResonanceRates, which is why m_Ssg is not added to bfact
        // below.
        m_Xlamo = xmao + m_Node + m_Node - m_Thgr - m_Thgr;
        bfact = m_Xmdot + m_Xnodot + m_Xnodot - THDT - THDT;
        bfact = bfact + m_Ssl + m_Ssh + m_Ssh;
    }
    if (m_Resonant) {
        // Holds the angle's rate without the mean motion, so that the integrator can add its own
        // changing m_Xni. At epoch the sum is bfact again.
        m_Xfact = bfact - m_Xnq;
        // The integrator starts at epoch.
        m_Xli = m_Xlamo;
        m_Xni = m_Xnq;
        m_Atime = 0.0;
    }
}

// Gives the rates at the integrator's present state: xndot for the mean motion, xldot for the
// resonance angle and xnddt for the change of xndot. Only meaningful for resonant orbits, as the
// coefficients are not set for others.
void CSgp4Propagator::ResonanceRates(double& xndot, double& xnddt, double& xldot) const {
    if (m_Synchronous) {
        xndot = m_Del1 * std::sin(m_Xli - FASX2) + m_Del2 * std::sin(2.0 * (m_Xli - FASX4)) +
                m_Del3 * std::sin(3.0 * (m_Xli - FASX6));
        // Derivative of xndot with respect to m_Xli, so each cosine carries the multiple of its
        // angle, 1, 2 or 3.
        xnddt = m_Del1 * std::cos(m_Xli - FASX2) + 2.0 * m_Del2 * std::cos(2.0 * (m_Xli - FASX4)) +
                3.0 * m_Del3 * std::cos(3.0 * (m_Xli - FASX6));
    } else {
        // The perigee is taken at the integrator's time, not at the requested t.
        const double xomi = m_Omegaq + m_OmgdtDs * m_Atime;
        const double x2omi = xomi + xomi;
        const double x2li = m_Xli + m_Xli;
        xndot = m_D2201 * std::sin(x2omi + m_Xli - G22) + m_D2211 * std::sin(m_Xli - G22) +
                m_D3210 * std::sin(xomi + m_Xli - G32) + m_D3222 * std::sin(-xomi + m_Xli - G32) +
                m_D4410 * std::sin(x2omi + x2li - G44) + m_D4422 * std::sin(x2li - G44) +
                m_D5220 * std::sin(xomi + m_Xli - G52) + m_D5232 * std::sin(-xomi + m_Xli - G52) +
                m_D5421 * std::sin(xomi + x2li - G54) + m_D5433 * std::sin(-xomi + x2li - G54);
        xnddt = m_D2201 * std::cos(x2omi + m_Xli - G22) + m_D2211 * std::cos(m_Xli - G22) +
                m_D3210 * std::cos(xomi + m_Xli - G32) + m_D3222 * std::cos(-xomi + m_Xli - G32) +
                m_D5220 * std::cos(xomi + m_Xli - G52) + m_D5232 * std::cos(-xomi + m_Xli - G52) +
                2.0 * (m_D4410 * std::cos(x2omi + x2li - G44) + m_D4422 * std::cos(x2li - G44) +
                       m_D5421 * std::cos(xomi + x2li - G54) + m_D5433 * std::cos(-xomi + x2li - G54));
    }
    xldot = m_Xni + m_Xfact;
    // Chain rule: the cosine sum is a change per radian, and xldot makes it a change per minute.
    // xldot must be computed first.
    xnddt = xnddt * xldot;
}

void CSgp4Propagator::ResonanceRatesAtState(double& xndot, double& xnddt, double& xldot) {
    const uint64_t xli = std::bit_cast<uint64_t>(m_Xli), xni = std::bit_cast<uint64_t>(m_Xni),
                   atime = std::bit_cast<uint64_t>(m_Atime);
    // The rates depend on these three values and on coefficients fixed at initialisation.
    // Comparing the bits reuses them just for an identical state, which saves the sines when
    // successive times share one 720-minute stretch.
    if (!m_Rates.known || m_Rates.xli != xli || m_Rates.xni != xni || m_Rates.atime != atime) {
        ResonanceRates(m_Rates.xndot, m_Rates.xnddt, m_Rates.xldot);
        m_Rates.known = true;
        m_Rates.xli = xli;
        m_Rates.xni = xni;
        m_Rates.atime = atime;
    }
    xndot = m_Rates.xndot;
    xnddt = m_Rates.xnddt;
    xldot = m_Rates.xldot;
}

// xll, omgasm and xnodes are advanced in place, while em and xinc are rebuilt from the epoch
// elements whatever they held. xn is written only for resonant orbits, so the caller must give it
// a value beforehand.
void CSgp4Propagator::DeepSpaceSecular(double t, double& xll, double& omgasm, double& xnodes, double& em,
                                       double& xinc, double& xn) {
    xll = xll + m_Ssl * t;
    omgasm = omgasm + m_Ssg * t;
    xnodes = xnodes + m_Ssh * t;
    em = m_Eccentricity + m_Sse * t;
    xinc = m_Inclination + m_Ssi * t;
    // A negative inclination describes the same plane as the positive one with the node half a
    // turn on. The perigee goes back by the same half turn, which keeps the direction of perigee.
    if (xinc < 0.0) {
        xinc = -xinc;
        xnodes = xnodes + SatPi;
        omgasm = omgasm - SatPi;
    }
    if (!m_Resonant) return;

    // Numerical integration of the resonance terms in steps of 720 minutes. The integrator
    // restarts at epoch when it has not run yet or when tsince lies on the other side of epoch;
    // when tsince is nearer epoch than the integrator it first steps back towards epoch. The
    // number of steps is bounded by |tsince| / 720 in each direction.
    double xndot = 0, xnddt = 0, xldot = 0;
    auto restart = [&] {
        m_Atime = 0.0;
        m_Xni = m_Xnq;
        m_Xli = m_Xlamo;
    };
    // STEP2 is 720 x 720 / 2, the second-order Taylor factor for either direction, so delt must be
    // 720 or -720. The rates are read before the state changes; both updates need those of the
    // starting point.
    auto step = [&](double delt) {
        ResonanceRatesAtState(xndot, xnddt, xldot);
        m_Xli = m_Xli + xldot * delt + xndot * STEP2;
        m_Xni = m_Xni + xndot * delt + xnddt * STEP2;
        m_Atime = m_Atime + delt;
    };
    // Afterwards m_Atime is 0 or on the same side of epoch as t, which the loop below relies on to
    // choose its direction.
    if (m_Atime == 0.0 || (t >= 0.0 && m_Atime < 0.0) || (t < 0.0 && m_Atime >= 0.0)) restart();
    // From 2160 with t = 1000 this steps to 1440 and then to 720, where it stops, leaving 280
    // minutes for the Taylor step.
    while (m_Atime != 0.0 && std::fabs(t) < std::fabs(m_Atime)) {
        step(t >= 0.0 ? STEPN : STEPP);
        // Whole steps of 720 reach 0 exactly. The epoch values are then restored, as stepping out
        // and back does not return precisely to them.
        if (m_Atime == 0.0) restart();
    }
    const double delt = t > 0.0 ? STEPP : STEPN;
    // For t = -2000 from epoch the steps go to -720 and -1440, and -560 minutes remain. At t = 0
    // no step is taken.
    while (std::fabs(t - m_Atime) >= STEPP)
        step(delt);

    // Taylor step from the integrator's time to tsince.
    const double ft = t - m_Atime;
    // Needed again because step leaves the rates of the state before its move. The results go to
    // xn and xl only, so the integrator stays on multiples of 720 minutes.
    ResonanceRatesAtState(xndot, xnddt, xldot);
    xn = m_Xni + xndot * ft + xnddt * ft * ft * 0.5;
    const double xl = m_Xli + xldot * ft + xndot * ft * ft * 0.5;
    const double temp = -xnodes + m_Thgr + t * THDT;
    // Solves the resonance angle for the mean anomaly, undoing m_Xlamo's definition with the node,
    // perigee and Greenwich angle at t. The first form is for 24-hour orbits, the second for
    // 12-hour ones with node and Greenwich angle doubled.
    xll = m_Synchronous ? xl - omgasm + temp : xl + temp + temp;
}

// The lunar-solar periodics are worked out again only when tsince has moved half an hour or more
// from where they were last worked out: their values depend on the times of earlier propagations.
void CSgp4Propagator::UpdateLunarSolar(double t) {
    // DeepSpaceInit leaves 1e20 in m_Savtsn, so the first call computes. After a call at 0, t = 29
    // keeps those values and t = 30 replaces them.
    if (std::fabs(m_Savtsn - t) >= kPeriodicCacheMin) {
        m_Savtsn = t;
        double zm = m_Zmos + ZNS * t;
        // The true anomaly of the Sun, approximated by the first term of the equation of the
        // centre, 2 e sin M.
        double zf = zm + 2.0 * ZES * std::sin(zm);
        double sinzf = std::sin(zf);
        // f2 equals -cos(2 zf) / 4 and f3 equals -sin(2 zf) / 4, so these parts swing twice in
        // each revolution of the body.
        double f2 = 0.5 * sinzf * sinzf - 0.25;
        double f3 = -0.5 * sinzf * std::cos(zf);
        const double ses = m_Se2 * f2 + m_Se3 * f3;
        const double sis = m_Si2 * f2 + m_Si3 * f3;
        const double sls = m_Sl2 * f2 + m_Sl3 * f3 + m_Sl4 * sinzf;
        const double sghs = m_Sgh2 * f2 + m_Sgh3 * f3 + m_Sgh4 * sinzf;
        const double shs = m_Sh2 * f2 + m_Sh3 * f3;
        // zm, zf, sinzf, f2 and f3 are reused for the Moon, so the solar sums have to be finished
        // by now.
        zm = m_Zmol + ZNL * t;
        zf = zm + 2.0 * ZEL * std::sin(zm);
        sinzf = std::sin(zf);
        f2 = 0.5 * sinzf * sinzf - 0.25;
        f3 = -0.5 * sinzf * std::cos(zf);
        const double sel = m_Ee2 * f2 + m_E3 * f3;
        const double sil = m_Xi2 * f2 + m_Xi3 * f3;
        const double sll = m_Xl2 * f2 + m_Xl3 * f3 + m_Xl4 * sinzf;
        const double sghl = m_Xgh2 * f2 + m_Xgh3 * f3 + m_Xgh4 * sinzf;
        const double shl = m_Xh2 * f2 + m_Xh3 * f3;
        m_Pe = ses + sel;
        m_Pinc = sis + sil;
        m_Pl = sls + sll;
        m_Pgh = sghs + sghl;
        m_Ph = shs + shl;
    }
}

void CSgp4Propagator::DeepSpacePeriodic(double t, double& em, double& xinc, double& omgasm, double& xnodes,
                                        double& xll) {
    // Taken before m_Pinc is added: the small-inclination part below expands around the
    // unperturbed inclination.
    const double sinis = std::sin(xinc);
    const double cosis = std::cos(xinc);
    UpdateLunarSolar(t);
    xinc = xinc + m_Pinc;
    em = em + m_Pe;

    // The test uses the epoch inclination, not the current one, so an orbit keeps to one method at
    // all times and cannot jump between them.
    if (m_Xqncl >= kLyddaneInclination) {
        // Apply the periodics directly.
        const double ph = m_Ph / m_Siniq;
        // With the node moved by ph, this makes the perigee plus cos i times the node change by
        // exactly m_Pgh.
        const double pgh = m_Pgh - m_Cosiq * ph;
        omgasm = omgasm + pgh;
        xnodes = xnodes + ph;
        xll = xll + m_Pl;
        return;
    }

    // Lyddane modification for small inclinations: work in the nonsingular variables
    // sin i sin node, sin i cos node and the sum of the angles.
    const double sinok = std::sin(xnodes);
    const double cosok = std::cos(xnodes);
    double alfdp = sinis * sinok;
    double betdp = sinis * cosok;
    // First-order changes of sin i sin node and sin i cos node. m_Ph already stands for sin i
    // times the node's change, so nothing is divided by a small sine.
    const double dalf = m_Ph * cosok + m_Pinc * cosis * sinok;
    const double dbet = -m_Ph * sinok + m_Pinc * cosis * cosok;
    alfdp = alfdp + dalf;
    betdp = betdp + dbet;
    double xls = xll + omgasm + cosis * xnodes;
    // The last term is the change of cos i times the node caused by m_Pinc; it uses the node
    // before it is replaced.
    const double dls = m_Pl + m_Pgh - m_Pinc * xnodes * sinis;
    xls = xls + dls;
    const double secularNode = xnodes;
    xnodes = SatActan(alfdp, betdp);
    // The new node lies in 0..2 pi while the secular node runs freely; take the argument of
    // perigee from the branch of the new node nearest the secular one, or it jumps by
    // 2 pi cos i whenever the two lie on different sides of 0 / 2 pi.
    double continuousNode = xnodes;
    // Adds or takes off as many whole turns as needed. A secular node of 13.0 and a new one of 0.4
    // differ by 12.6, so two turns are added and 12.97 results, within pi of 13.0.
    if (continuousNode - secularNode > SatPi)
        continuousNode -= SatTwoPi * std::ceil((continuousNode - secularNode - SatPi) / SatTwoPi);
    else if (secularNode - continuousNode > SatPi)
        continuousNode += SatTwoPi * std::ceil((secularNode - continuousNode - SatPi) / SatTwoPi);
    // The mean anomaly must be final before the next line, which gets the perigee as what remains
    // of the sum xls after the mean anomaly and the node's part. xnodes itself is returned without
    // the extra turns.
    xll = xll + m_Pl;
    omgasm = xls - xll - std::cos(xinc) * continuousNode;
}
