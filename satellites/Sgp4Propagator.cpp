/*
 * Turns one satellite's mean elements into position and velocity by the analytic models SGP4 (near
 * Earth) and SDP4 (deep space). SetElements only copies the elements and clears the initialised
 * flag; the next Propagate or Follow runs Initialise, which fills the coefficients the models
 * read. Sgp4 and Sdp4 each advance the mean elements to the requested time, then hand them to
 * FinishPosition for the periodic terms and the vectors. Initialise ends early for deep space,
 * after calling DeepSpaceInit, so the SGP4-only coefficients are meaningful only for near-Earth
 * elements. Internally lengths are Earth radii, times are minutes and angles are radians.
 */
#include "Sgp4Propagator.h"

#include "SatelliteConstants.h"
#include "SatelliteMath.h"

#include <cmath>

// SGP4 and SDP4 after Spacetrack Report No. 3 (Hoots & Roehrich 1980), in double precision and
// in the report's order of evaluation. Variable names follow the report's FORTRAN where that
// helps a reader check the formulas against it.

namespace {

constexpr double kTwoThirds = 2.0 / 3.0;
// The sine and cosine used after the loop belong to the estimate before the last step, so they can
// lag by about this much: 1e-6 rad is some 7 m at a radius of 7,000 km.
constexpr double kKeplerTolerance = 1e-6;  // rad
constexpr int kKeplerIterations = 10;
// Largest Newton step of Kepler's equation (rad); larger steps overshoot for e near 1.
constexpr double kKeplerMaxStep = 0.95;
// 1 + cos i is kept at least this large in the long-period coefficient.
constexpr double kRetrogradeGuard = 1.5e-12;
// The resonance integrator steps 720 minutes at a time from epoch; beyond this many minutes
// (190 years, 139,000 steps) a resonant orbit is not integrated at all.
constexpr double kMaxResonanceMinutes = 1e8;

}  // namespace

// These two constants are set once and survive SetElements. m_Usable starts at 0, so Propagate
// returns false until an element set is given.
CSgp4Propagator::CSgp4Propagator() : m_Xke(SatXke), m_Qoms2t(SatQoms2t) {}

void CSgp4Propagator::SetElements(const SatelliteElements& elements) {
    m_CatalogNumber = elements.catalogNumber;
    m_Epoch = elements.epoch;
    m_EpochJD = elements.epochJD;
    m_Bstar = elements.bstar;
    m_Inclination = elements.inclination;
    m_Node = elements.ascendingNode;
    m_Eccentricity = elements.eccentricity;
    m_ArgPerigee = elements.argPerigee;
    m_MeanAnomaly = elements.meanAnomaly;
    m_MeanMotion = elements.meanMotion;
    m_DeepSpace = elements.period >= SatDeepSpacePeriodMin ? 1 : 0;
    m_Usable = elements.usable ? 1 : 0;
    // Everything derived still belongs to the preceding satellite; clearing the flag makes the
    // next Propagate or Follow rebuild it.
    m_Initialised = 0;
    // The kept rates are matched by the integrator's state alone, not by satellite, so they must
    // be dropped along with the old elements.
    m_Rates.known = false;
}

bool CSgp4Propagator::Propagate(double tsince, EciVector& position, EciVector& velocity) {
    if (!m_Usable || !std::isfinite(tsince)) {
        position = EciVector();
        velocity = EciVector();
        return false;
    }
    if (!m_Initialised) {
        Initialise();
        m_Initialised = 1;
    }
    // Tested after initialisation because m_Resonant is one of its results; before that the flag
    // could still describe the preceding satellite. Orbits without resonance have no time limit
    // here.
    if (m_DeepSpace && m_Resonant && std::fabs(tsince) > kMaxResonanceMinutes) {
        position = EciVector();
        velocity = EciVector();
        return false;
    }
    if (m_DeepSpace)
        Sdp4(tsince, position, velocity);
    else
        Sgp4(tsince, position, velocity);
    // A non-finite component carries into the magnitude, so the two magnitudes stand for all six
    // components in the test below. On that failure the vectors keep the model's values, unlike
    // the early returns, which zero them.
    SatMagnitude(position);
    SatMagnitude(velocity);
    return std::isfinite(position.mag) && std::isfinite(velocity.mag);
}

void CSgp4Propagator::Follow(double tsince) {
    if (!m_Usable || !std::isfinite(tsince)) return;
    if (!m_Initialised) {
        Initialise();
        m_Initialised = 1;
    }
    // Near-Earth orbits need nothing more, since Sgp4 keeps no state between calls. The other
    // tests mirror Propagate, so a time it would refuse leaves the lunar-solar terms untouched
    // here too.
    if (!m_DeepSpace || (m_Resonant && std::fabs(tsince) > kMaxResonanceMinutes)) return;
    UpdateLunarSolar(tsince);
}

bool CSgp4Propagator::PropagateAtJD(double jd, EciVector& position, EciVector& velocity) {
    // A double near 2.46 million resolves about 4.7e-10 day, so times given this way are good to
    // some 40 microseconds; Propagate with minutes from epoch avoids that rounding.
    return Propagate((jd - m_EpochJD) * 1440.0, position, velocity);
}

// Scales in place, so it must be applied once to each result; a second call would multiply by the
// radius again. The magnitudes are recomputed because Propagate left them in Earth radii.
void CSgp4Propagator::ToKilometres(EciVector& position, EciVector& velocity) {
    position.x *= SatEarthRadiusKm;
    position.y *= SatEarthRadiusKm;
    position.z *= SatEarthRadiusKm;
    const double kmPerSecond = SatEarthRadiusKm / 60.0;
    velocity.x *= kmPerSecond;
    velocity.y *= kmPerSecond;
    velocity.z *= kmPerSecond;
    SatMagnitude(position);
    SatMagnitude(velocity);
}

double CSgp4Propagator::ThetaGAtEpoch(double epoch) {
    // GMST of IAU 1982 (Aoki et al. 1982) at the epoch's UT.
    const int yy = static_cast<int>(epoch / 1000.0);
    // Two-digit years 57 to 99 fall in 1957 to 1999, and 00 to 56 in 2000 to 2056. An epoch of
    // 24001.5 gives yy 24, year 2024, day 1.5 and ut 0.5.
    const int year = yy > 56 ? 1900 + yy : 2000 + yy;
    const double day = epoch - 1000.0 * yy;
    const double ut = day - std::floor(day);
    const double jd0 = JulianDateOfYear(year) + std::floor(day);
    m_DaysSince1950 = jd0 - 2433281.5 + ut;
    // The polynomial takes centuries from J2000 to 0h UT of the day. The time of day enters
    // separately, at 86636.555 sidereal seconds per UT day, so the sum is in seconds of time until
    // the last line turns it into radians.
    const double t = (jd0 - 2451545.0) / 36525.0;
    double gmst = 24110.54841 + t * (8640184.812866 + t * (0.093104 - 6.2e-6 * t)) + 86636.555366976 * ut;
    gmst = SatModulus(gmst, 86400.0);
    return SatTwoPi * gmst / 86400.0;
}

void CSgp4Propagator::Initialise() {
    // Brouwer mean motion and semi-major axis from the element set's (Kozai) mean motion.
    double ao = 0, delo = 0;
    m_Xnodp = SatBrouwerMeanMotion(m_MeanMotion, m_Eccentricity, m_Inclination, ao, delo);
    m_Aodp = ao / (1.0 - delo);

    const double eo = m_Eccentricity;
    m_Cosio = std::cos(m_Inclination);
    m_Sinio = std::sin(m_Inclination);
    const double theta2 = m_Cosio * m_Cosio;
    m_X3thm1 = 3.0 * theta2 - 1.0;
    const double eosq = eo * eo;
    const double betao2 = 1.0 - eosq;
    const double betao = std::sqrt(betao2);

    // Below a perigee of 220 km SGP4 keeps drag to a linear variation in sqrt a and a quadratic
    // one in mean anomaly, and drops the C3, delta omega and delta M terms.
    m_Simple = (m_Aodp * (1.0 - eo) < 220.0 / SatEarthRadiusKm + 1.0) ? 1 : 0;

    // Below a perigee of 156 km the density parameters s and qoms2t follow the perigee.
    m_S4 = SatS0;
    double qoms24 = m_Qoms2t;
    // The perigee height decides the drag constants. At 130 km s4 is 52; at 98 km the formula
    // gives 20, the floor used from there down, so s4 has no jump at that boundary.
    m_PerigeeKm = (m_Aodp * (1.0 - eo) - 1.0) * SatEarthRadiusKm;
    if (m_PerigeeKm < 156.0) {
        double s4 = m_PerigeeKm - 78.0;
        if (m_PerigeeKm <= 98.0) s4 = 20.0;
        qoms24 = SatSquare(SatSquare((120.0 - s4) / SatEarthRadiusKm));
        m_S4 = s4 / SatEarthRadiusKm + 1.0;
    }
    const double pinvsq = 1.0 / (m_Aodp * m_Aodp * betao2 * betao2);
    const double tsi = 1.0 / (m_Aodp - m_S4);
    m_Eta = m_Aodp * eo * tsi;
    const double etasq = m_Eta * m_Eta;
    const double eeta = eo * m_Eta;
    // The absolute value keeps the 3.5 power real when eta exceeds 1; a negative base would give
    // NaN.
    const double psisq = std::fabs(1.0 - etasq);
    const double coef = qoms24 * SatSquare(SatSquare(tsi));
    const double coef1 = coef / std::pow(psisq, 3.5);
    const double c2 = coef1 * m_Xnodp *
                      (m_Aodp * (1.0 + 1.5 * etasq + eeta * (4.0 + etasq)) +
                       0.75 * SatK2 * tsi / psisq * m_X3thm1 * (8.0 + 3.0 * etasq * (8.0 + etasq)));
    // With a B* of zero this and the coefficients built on it vanish, and the models multiply C4
    // and C5 by B* themselves, so the orbit is then free of drag.
    m_C1 = m_Bstar * c2;
    const double a3ovk2 = -SatJ3 / SatK2;
    m_X1mth2 = 1.0 - theta2;
    m_C4 = 2.0 * m_Xnodp * coef1 * m_Aodp * betao2 *
           (m_Eta * (2.0 + 0.5 * etasq) + eo * (0.5 + 2.0 * etasq) -
            2.0 * SatK2 * tsi / (m_Aodp * psisq) *
                (-3.0 * m_X3thm1 * (1.0 - 2.0 * eeta + etasq * (1.5 - 0.5 * eeta)) +
                 0.75 * m_X1mth2 * (2.0 * etasq - eeta * (1.0 + etasq)) * std::cos(2.0 * m_ArgPerigee)));
    const double theta4 = theta2 * theta2;
    const double temp1 = 3.0 * SatK2 * pinvsq * m_Xnodp;
    const double temp2 = temp1 * SatK2 * pinvsq;
    const double temp3 = 1.25 * SatK4 * pinvsq * pinvsq * m_Xnodp;
    // Contains the mean motion itself plus its corrections, whereas m_Omgdot and m_Xnodot below
    // hold only the slow drift of perigee and node.
    m_Xmdot = m_Xnodp + 0.5 * temp1 * betao * m_X3thm1 +
              0.0625 * temp2 * betao * (13.0 - 78.0 * theta2 + 137.0 * theta4);
    // Zero when cos² i is 0.2, an inclination of about 63.4 degrees, where the leading drift of
    // the perigee stops. At lower inclinations it is negative and the perigee advances.
    const double x1m5th = 1.0 - 5.0 * theta2;
    m_Omgdot = -0.5 * temp1 * x1m5th + 0.0625 * temp2 * (7.0 - 114.0 * theta2 + 395.0 * theta4) +
               temp3 * (3.0 - 36.0 * theta2 + 49.0 * theta4);
    // Negative for prograde orbits, whose node therefore moves west, and zero for a polar one.
    const double xhdot1 = -temp1 * m_Cosio;
    m_Xnodot = xhdot1 + (0.5 * temp2 * (4.0 - 19.0 * theta2) + 2.0 * temp3 * (3.0 - 7.0 * theta2)) * m_Cosio;
    m_Xnodcf = 3.5 * betao2 * xhdot1 * m_C1;
    m_T2cof = 1.5 * m_C1;
    double onePlusCos = 1.0 + m_Cosio;
    // At i = pi the sum is 0, while sin i in double is about 1.2e-16 rather than 0. Dividing by
    // the guard leaves a ratio near 8e-5, so the coefficient stays negligible instead of infinite.
    if (std::fabs(onePlusCos) < kRetrogradeGuard) onePlusCos = kRetrogradeGuard;
    m_Xlcof = 0.125 * a3ovk2 * m_Sinio * (3.0 + 5.0 * m_Cosio) / onePlusCos;
    m_Aycof = 0.25 * a3ovk2 * m_Sinio;
    m_X7thm1 = 7.0 * theta2 - 1.0;

    if (m_DeepSpace) {
        // Kept so that Sdp4 can skip the power whenever resonance has not changed the mean motion.
        m_SemiAxisAtXnodp = std::pow(m_Xke / m_Xnodp, kTwoThirds);
        DeepSpaceInit(eosq, m_Sinio, m_Cosio, betao, theta2, std::sin(m_ArgPerigee), std::cos(m_ArgPerigee),
                      betao2);
        return;
    }

    // SGP4 drag terms. C3 and the delta M coefficient divide by e; for a circular orbit their
    // contribution (multiplied by e again in the model) is zero.
    const double c3 = eo != 0.0 ? coef * tsi * a3ovk2 * m_Xnodp * m_Sinio / eo : 0.0;
    m_C5 = 2.0 * coef1 * m_Aodp * betao2 * (1.0 + 2.75 * (etasq + eeta) + eeta * etasq);
    m_Omgcof = m_Bstar * c3 * std::cos(m_ArgPerigee);
    m_Xmcof = eeta != 0.0 ? -kTwoThirds * coef * m_Bstar / eeta : 0.0;
    // The values at epoch of two drag terms. Sgp4 subtracts them, so those corrections are zero at
    // tsince 0.
    m_Delmo = SatCube(1.0 + m_Eta * std::cos(m_MeanAnomaly));
    m_Sinmo = std::sin(m_MeanAnomaly);
    // Sgp4 reads these higher drag coefficients under the same condition, so values left from
    // another satellite are never used. The order matters: D3 and D4 build on D2, and the T
    // coefficients on all three.
    if (!m_Simple) {
        const double c1sq = m_C1 * m_C1;
        m_D2 = 4.0 * m_Aodp * tsi * c1sq;
        const double temp = m_D2 * tsi * m_C1 / 3.0;
        m_D3 = (17.0 * m_Aodp + m_S4) * temp;
        m_D4 = 0.5 * temp * m_Aodp * tsi * (221.0 * m_Aodp + 31.0 * m_S4) * m_C1;
        m_T3cof = m_D2 + 2.0 * c1sq;
        m_T4cof = 0.25 * (3.0 * m_D3 + m_C1 * (12.0 * m_D2 + 10.0 * c1sq));
        m_T5cof =
            0.2 * (3.0 * m_D4 + 12.0 * m_C1 * m_D3 + 6.0 * m_D2 * m_D2 + 15.0 * c1sq * (2.0 * m_D2 + c1sq));
    }
}

void CSgp4Propagator::Sgp4(double tsince, EciVector& position, EciVector& velocity) {
    // Secular gravity and atmospheric drag.
    const double xmdf = m_MeanAnomaly + m_Xmdot * tsince;
    const double omgadf = m_ArgPerigee + m_Omgdot * tsince;
    const double xnoddf = m_Node + m_Xnodot * tsince;
    double omega = omgadf;
    double xmp = xmdf;
    const double tsq = tsince * tsince;
    const double xnode = xnoddf + m_Xnodcf * tsq;
    double tempa = 1.0 - m_C1 * tsince;
    double tempe = m_Bstar * m_C4 * tsince;
    double templ = m_T2cof * tsq;
    if (!m_Simple) {
        const double delomg = m_Omgcof * tsince;
        const double delm = m_Xmcof * (SatCube(1.0 + m_Eta * std::cos(xmdf)) - m_Delmo);
        const double temp = delomg + delm;
        // The same amount is added to the mean anomaly and taken from the argument of perigee, so
        // their sum, and with it xl, is unchanged; only the perigee's place along the orbit moves.
        xmp = xmdf + temp;
        omega = omgadf - temp;
        const double tcube = tsq * tsince;
        const double tfour = tsince * tcube;
        tempa = tempa - m_D2 * tsq - m_D3 * tcube - m_D4 * tfour;
        // Needs xmp with the correction above already added, not xmdf.
        tempe = tempe + m_Bstar * m_C5 * (std::sin(xmp) - m_Sinmo);
        templ = templ + m_T3cof * tcube + tfour * (m_T4cof + tsince * m_T5cof);
    }
    // tempa scales the square root of the semi-major axis, hence the square.
    const double a = m_Aodp * tempa * tempa;
    const double e = m_Eccentricity - tempe;
    const double xl = xmp + omega + xnode + m_Xnodp * templ;
    FinishPosition(a, e, omega, xl, xnode, m_Inclination, position, velocity);
}

void CSgp4Propagator::Sdp4(double tsince, EciVector& position, EciVector& velocity) {
    // Secular gravity and drag, then the deep-space secular terms.
    double xmdf = m_MeanAnomaly + m_Xmdot * tsince;
    double omgadf = m_ArgPerigee + m_Omgdot * tsince;
    const double xnoddf = m_Node + m_Xnodot * tsince;
    const double tsq = tsince * tsince;
    double xnode = xnoddf + m_Xnodcf * tsq;
    const double tempa = 1.0 - m_C1 * tsince;
    const double tempe = m_Bstar * m_C4 * tsince;
    const double templ = m_T2cof * tsq;
    double xn = m_Xnodp;
    double em = 0, xinc = 0;
    // Changes the three angles in place and supplies em, xinc and xn. It must run before the
    // semi-major axis is formed, because resonance can alter xn.
    DeepSpaceSecular(tsince, xmdf, omgadf, xnode, em, xinc, xn);
    // Without resonance the mean motion stays the epoch's, and so does this power.
    const double a = (xn == m_Xnodp ? m_SemiAxisAtXnodp : std::pow(m_Xke / xn, kTwoThirds)) * tempa * tempa;
    double e = em - tempe;
    double xmam = xmdf + m_Xnodp * templ;
    DeepSpacePeriodic(tsince, e, xinc, omgadf, xnode, xmam);
    // Summed only now, because the periodic terms may have changed all three angles.
    const double xl = xmam + omgadf + xnode;
    FinishPosition(a, e, omgadf, xl, xnode, xinc, position, velocity);
}

void CSgp4Propagator::FinishPosition(double a, double e, double omega, double xl, double xnode, double xinc,
                                     EciVector& position, EciVector& velocity) const {
    // There is no range check: when drag drives e beyond 1 the root is NaN, which spreads through
    // to the vectors and makes Propagate return false.
    const double beta = std::sqrt(1.0 - e * e);
    // Derived from the decayed semi-major axis, so the short-period rates below match the orbit
    // after drag, not the one at epoch.
    const double xn = m_Xke / std::pow(a, 1.5);

    // Long-period periodics.
    const double axn = e * std::cos(omega);
    double temp = 1.0 / (a * beta * beta);
    const double xll = temp * m_Xlcof * axn;
    const double aynl = temp * m_Aycof;
    const double xlt = xl + xll;
    const double ayn = e * std::sin(omega) + aynl;

    // Kepler's equation for the eccentric longitude, Newton's method from U, at most ten steps.
    const double capu = SatFMod2p(xlt - xnode);
    double temp2 = capu;
    double sinepw = 0, cosepw = 0, temp3 = 0, temp4 = 0, temp5 = 0, temp6 = 0;
    for (int i = 0; i < kKeplerIterations; ++i) {
        sinepw = std::sin(temp2);
        cosepw = std::cos(temp2);
        temp3 = axn * sinepw;
        temp4 = ayn * cosepw;
        temp5 = axn * cosepw;
        temp6 = ayn * sinepw;
        // The divisor is 1 - e cos E, which becomes small near perigee of a very eccentric orbit.
        // With axn 0.5, ayn 0 and U = 1 the first step is 0.4207 / 0.7298 = 0.576, inside the
        // limit, and the estimate becomes 1.576.
        double step = (capu - temp4 + temp3 - temp2) / (1.0 - temp5 - temp6);
        if (step > kKeplerMaxStep) step = kKeplerMaxStep;
        if (step < -kKeplerMaxStep) step = -kKeplerMaxStep;
        const double epw = temp2 + step;
        // Judged after limiting, so a cut step of 0.95 can't pass for convergence. If all ten
        // rounds run out, the last values are used and no failure is reported.
        const bool converged = std::fabs(epw - temp2) <= kKeplerTolerance;
        temp2 = epw;
        if (converged) break;
    }
    // The report keeps the sine and cosine of the last estimate that it evaluated.
    const double ecose = temp5 + temp6;
    // Must be taken here, since temp3 is reused for another quantity below.
    const double esine = temp3 - temp4;

    // Short-period preliminary quantities.
    const double elsq = axn * axn + ayn * ayn;
    temp = 1.0 - elsq;
    const double pl = a * temp;
    const double r = a * (1.0 - ecose);
    double temp1 = 1.0 / r;
    const double rdot = m_Xke * std::sqrt(a) * esine * temp1;
    const double rfdot = m_Xke * std::sqrt(pl) * temp1;
    temp2 = a * temp1;
    const double betal = std::sqrt(temp);
    temp3 = 1.0 / (1.0 + betal);
    // Cosine and sine of the argument of latitude, the angle from the ascending node to the
    // satellite.
    const double cosu = temp2 * (cosepw - axn + ayn * esine * temp3);
    const double sinu = temp2 * (sinepw - ayn - axn * esine * temp3);
    const double u = SatActan(sinu, cosu);
    const double sin2u = 2.0 * sinu * cosu;
    const double cos2u = 2.0 * cosu * cosu - 1.0;
    temp = 1.0 / pl;
    temp1 = SatK2 * temp;
    temp2 = temp1 * temp;

    // Short-period periodics.
    const double rk = r * (1.0 - 1.5 * temp2 * betal * m_X3thm1) + 0.5 * temp1 * m_X1mth2 * cos2u;
    const double uk = u - 0.25 * temp2 * m_X7thm1 * sin2u;
    const double xnodek = xnode + 1.5 * temp2 * m_Cosio * sin2u;
    const double xinck = xinc + 1.5 * temp2 * m_Cosio * m_Sinio * cos2u;
    const double rdotk = rdot - xn * temp1 * m_X1mth2 * sin2u;
    const double rfdotk = rfdot + xn * temp1 * (m_X1mth2 * cos2u + 1.5 * m_X3thm1);

    // Orientation vectors.
    const double sinuk = std::sin(uk);
    const double cosuk = std::cos(uk);
    const double sinik = std::sin(xinck);
    const double cosik = std::cos(xinck);
    const double sinnok = std::sin(xnodek);
    const double cosnok = std::cos(xnodek);
    const double xmx = -sinnok * cosik;
    const double xmy = cosnok * cosik;
    // U points from the Earth's centre to the satellite; V is perpendicular to it in the orbit
    // plane, in the direction of motion. With inclination, node and uk all zero, U is (1, 0, 0)
    // and V is (0, 1, 0).
    const double ux = xmx * sinuk + cosnok * cosuk;
    const double uy = xmy * sinuk + sinnok * cosuk;
    const double uz = sinik * sinuk;
    const double vx = xmx * cosuk - cosnok * sinuk;
    const double vy = xmy * cosuk - sinnok * sinuk;
    const double vz = sinik * cosuk;

    position.x = rk * ux;
    position.y = rk * uy;
    position.z = rk * uz;
    // The radial rate acts along U and the transverse rate along V.
    velocity.x = rdotk * ux + rfdotk * vx;
    velocity.y = rdotk * uy + rfdotk * vy;
    velocity.z = rdotk * uz + rfdotk * vz;
}
