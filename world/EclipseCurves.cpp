// The curves of the eclipse map, traced from the fitted Besselian elements (CSolarEclipse).
//
// Method: J. Meeus, Elements of Solar Eclipses 1951-2200 (1989): the limits and the central line
// by Newton iteration in time and latitude along each meridian, the curve of maximum eclipse on
// the horizon and the rising/setting curves from the intersection of the penumbra with the
// Earth's limb, and the shadow outlines as the penumbral cone cut by the Earth's surface.
// Only the cached cubics are evaluated here; no ephemeris is computed while tracing.
#include "SolarEclipse.h"

#include "Utility.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kArcsec = 4.84813681109536e-6;
constexpr double kEarthRotationPerSecond = 0.00007292107787879948;
constexpr double kE2 = 0.006694385;         // squared eccentricity of the meridian
constexpr double kPolarRatio = 0.99664719;  // polar over equatorial radius
// The reciprocal of kPolarRatio: it turns the tangent of the latitude on the auxiliary sphere into
// that of the geographic latitude.
constexpr double kGeocentricToGeographic = 1.00336409;
constexpr double kTenSecondsDays = 0.00011574074074074075;
constexpr double kFiveDegrees = 0.0872664625997164739;
constexpr double kTenDegrees = 0.17453292519943295;
constexpr int kLimitSteps = 21;
constexpr int kLimbSteps = 20;

// The Earth's radius at geocentric latitude g (Earth radii).
double EarthRadius(double g) {
    // Gives 1.0 at the equator and 0.9966472 at the poles, in step with kPolarRatio.
    return 0.9983271 + 0.0016764 * std::cos(2 * g) - 0.0000035 * std::cos(4 * g);
}

double GreatCircle(const EclipseCurvePoint& p, const EclipseCurvePoint& q) {
    const double c = std::sin(p.latitude) * std::sin(q.latitude) +
                     std::cos(p.latitude) * std::cos(q.latitude) * std::cos(p.longitude - q.longitude);
    // Rounding can push the cosine of two equal points just above 1, where acos would give NaN.
    // The longitudes enter through a cosine, so a pair on either side of the 180 degree meridian
    // needs no special case.
    return std::acos(std::clamp(c, -1.0, 1.0));
}

// The shared quantities of the evaluated declination.
struct Limb {
    double rho1, rho2, sind1, cosd1;
};

// Dividing the y coordinate by rho1 turns the flattened limb into a unit circle. sind1 and cosd1
// remain the sine and cosine of one angle, because rho1 squared equals sind squared plus
// kPolarRatio squared times cosd squared.
Limb LimbOf(double sind, double cosd) {
    Limb l;
    l.rho1 = std::sqrt(1.0 - kE2 * cosd * cosd);
    l.rho2 = std::sqrt(1.0 - kE2 * sind * sind);
    l.sind1 = sind / l.rho1;
    l.cosd1 = kPolarRatio * cosd / l.rho1;
    return l;
}

}  // namespace

// Sorts by the time field, whatever a tracer stored there; points with equal keys keep the order
// in which they were traced.
void SortEclipseCurve(std::vector<EclipseCurvePoint>& curve) {
    std::stable_sort(curve.begin(), curve.end(),
                     [](const EclipseCurvePoint& p, const EclipseCurvePoint& q) { return p.time < q.time; });
}

// Runs the tracer of each requested line in the order of m_Lines, so m_Points holds the curves in
// that order. Does nothing without valid elements or when the curves are already traced;
// m_CurvesTraced must be cleared for a new trace. The tracers share the m_e... members, which
// EvaluateElements overwrites for each instant.
void CSolarEclipse::TraceCurves() {
    if (!m_ElementsValid || m_CurvesTraced) return;
    m_Points.clear();
    m_HasCentralLine = 0;
    for (const EclipseLineEntry& e : m_Lines) {
        switch (e.type) {
            case kLineCentral:
                TraceLimitCurve(kCurveCentral, 0);
                break;
            case kLineTotalLimits:
                TraceLimitCurve(kCurveTotalNorth, 0);
                TraceLimitCurve(kCurveTotalSouth, 0);
                break;
            case kLinePartialLimits:
                TraceLimitCurve(kCurvePartialNorth, 0);
                TraceLimitCurve(kCurvePartialSouth, 0);
                break;
            case kLineHorizonMaximum:
                TraceHorizonMaximum();
                break;
            case kLineRisingSetting:
                TraceRisingSetting();
                break;
            case kLineMagnitude:
                TraceLimitCurve(kCurveMagnitudeNorth, e.parameter);
                TraceLimitCurve(kCurveMagnitudeSouth, e.parameter);
                break;
            case kLineOutlines:
                TraceOutlines(e.parameter);
                break;
            default:
                break;  // unknown line types are skipped
        }
    }
    m_CurvesTraced = 1;
}

// Finds where one curve crosses each whole-degree meridian. sign picks the side of the central
// line (0 for the line itself) and k the distance from the axis, |l1 - (l1 + l2) * k|. With l1 =
// 0.55 and l2 = -0.01 that is 0.55 for k = 0 (penumbra), 0.01 for k = 1 (umbra) and 0.28 for
// magnitude 50 percent.
void CSolarEclipse::TraceLimitCurve(int kind, int parameter) {
    double sign, k;
    switch (kind) {
        case kCurveCentral:
            sign = 0, k = 0;
            break;
        case kCurveTotalNorth:
            sign = 1, k = 1;
            break;
        case kCurveTotalSouth:
            sign = -1, k = 1;
            break;
        case kCurvePartialNorth:
            sign = 1, k = 0;
            break;
        case kCurvePartialSouth:
            sign = -1, k = 0;
            break;
        case kCurveMagnitudeNorth:
            sign = 1, k = parameter / 100.0;
            break;
        case kCurveMagnitudeSouth:
            sign = -1, k = parameter / 100.0;
            break;
        default:
            return;
    }
    std::vector<EclipseCurvePoint> curve;
    // Stops at -179 because -180 is the same meridian as 180.
    for (int lonDeg = 180; lonDeg >= -179; --lonDeg) {
        const double lambda = lonDeg * kDegToRad;
        double pass0Latitude = 0;
        // A curve can cross a meridian twice. The first search starts at the equator, the second
        // at 88 degrees on the side of the first solution, to reach another crossing if there is
        // one.
        for (int pass = 0; pass < 2; ++pass) {
            double phi = pass == 0 ? 0.0 : (pass0Latitude >= 0 ? 1.53588974175501 : -1.53588974175501);
            double t = 0;
            bool converged = false;
            double h = 0, xi = 0, eta = 0, zeta = 0, a = 0, b = 0, n = 0, l1 = 0, l2 = 0;
            for (int step = 0; step < kLimitSteps && !converged; ++step) {
                // t counts hours from m_T0. The elements must be evaluated again at each step,
                // since the step below moves the time as well as the latitude.
                EvaluateElements(t);
                // Local hour angle, longitude west positive. The last term is the angle the Earth
                // turns during Delta T.
                h = m_emu - lambda - m_DeltaT * kEarthRotationPerSecond;
                const double ch = std::cos(h), sh = std::sin(h);
                const double u0 = std::atan(kPolarRatio * std::tan(phi));
                const double rhoSin = kPolarRatio * std::sin(u0), rhoCos = std::cos(u0);
                // The observer in the fundamental plane's axes: xi and eta across the shadow axis,
                // zeta along it towards the Sun. xip and etap are the hourly changes of xi and
                // eta.
                xi = rhoCos * sh;
                eta = rhoSin * m_ecosd - rhoCos * ch * m_esind;
                zeta = rhoSin * m_esind + rhoCos * ch * m_ecosd;
                const double xip = m_emup * rhoCos * ch;
                const double etap = m_emup * xi * m_esind - zeta * m_edp;
                const double u = m_ex - xi, v = m_ey - eta;
                a = m_exp - xip;
                b = m_eyp - etap;
                const double n2 = a * a + b * b;
                n = std::sqrt(n2);
                // The cones change width along the axis, so their radii are taken at the
                // observer's height zeta.
                l1 = m_el1 - zeta * m_TanF1;
                l2 = m_el2 - zeta * m_TanF2;
                // The time step to the least distance between observer and axis, their relative
                // motion (a, b) taken as uniform.
                const double tau = -(u * a + v * b) / n2;
                t += tau;
                // w is the signed distance across the relative motion and d its change with
                // latitude; the Newton step dphi drives sign * q + w to zero.
                const double w = (a * v - b * u) / n;
                const double d = (a * (rhoSin * m_esind * ch + rhoCos * m_ecosd) + b * rhoSin * sh) / n;
                const double q = std::fabs(l1 - (l1 + l2) * k);
                const double dphi = (sign * q + w) / d;
                phi += dphi;
                // Time must settle within 0.0001 hour (0.36 s) and latitude within one arcsecond.
                // The quantities used below belong to the values before this last small step. A
                // NaN fails both comparisons and so never counts as converged.
                converged = std::fabs(tau) < 0.0001 && std::fabs(dphi) < kArcsec;
            }
            if (!converged || !std::isfinite(phi)) break;  // no further pass at this longitude
            // Stored before the tests below, because the second pass needs it even when this point
            // is rejected.
            if (pass == 0) pass0Latitude = phi;
            // Drops solutions within 0.0001 degree of a pole or beyond it.
            if (std::fabs(phi) > 1.5707945814656445) continue;
            // The second search came back to the first crossing, which would put the point in
            // twice.
            if (pass == 1 && std::fabs(phi - pass0Latitude) < 10 * kArcsec) continue;
            const double alt =
                std::asin(
                    std::clamp(std::sin(phi) * m_esind + std::cos(phi) * m_ecosd * std::cos(h), -1.0, 1.0)) *
                kRadToDeg;
            // The equations also hold on the far side of the Earth, where the Sun is below the
            // horizon.
            if (alt < 0) continue;
            EclipseCurvePoint p;
            p.kind = static_cast<int16_t>(kind);
            p.parameter = static_cast<int16_t>(
                kind == kCurveMagnitudeNorth || kind == kCurveMagnitudeSouth ? parameter : 0);
            p.time = m_T0 + t / 24.0;
            p.longitude = lambda;
            p.latitude = phi;
            if (kind == kCurveCentral) {
                p.sunAltitude = alt;
                // The shadow's diameter over its speed, in seconds, with the sign of l2: l2 =
                // -0.01 and n = 0.5 give -144, a total eclipse; an annular one is positive.
                p.duration = l2 * 7200.0 / n;
                const double along = (m_ex * a + m_ey * b) / n;
                // The shadow's diameter in kilometres, stretched for its slant to the ground: |l2|
                // = 0.01 gives 127.56 km when the root is 1, more when it is smaller.
                p.width = std::fabs(l2) * 12756.0 / std::sqrt(along * along + zeta * zeta);
                p.ratio = (l1 - l2) / (l1 + l2);
            }
            curve.push_back(p);
        }
    }
    // The points were found by longitude, with both passes mixed; time order makes them one
    // continuous line, so just the first point gets pen 0.
    SortEclipseCurve(curve);
    for (size_t i = 0; i < curve.size(); ++i)
        curve[i].pen = i == 0 ? 0 : 1;
    if (kind == kCurveCentral && !curve.empty()) m_HasCentralLine = 1;
    m_Points.insert(m_Points.end(), curve.begin(), curve.end());
}

namespace {

// Longitude (west positive, (-pi, pi]) of a point whose hour-angle offset from the axis is bOffset.
double LongitudeFromOffset(double mu, double bOffset, double theta) {
    double l = mod2pi(mu - bOffset - theta);
    if (l > kPi) l -= kTwoPi;
    return l;
}

// Number of 10-second steps from first to last (inclusive), so that the scan's instants are
// first + i * step without accumulated rounding.
int ScanSteps(double first, double last) {
    // A span of 65 seconds gives 6, and the callers' loops, which include the last step, then
    // visit seven instants. A negative result makes them visit none.
    return static_cast<int>(std::floor((last - first) / kTenSecondsDays + 1e-9));
}

}  // namespace

// At each instant looks for the limb points where the eclipse is greatest just as the Sun is on
// the horizon. The curve is ordered by position angle round the limb, not by time.
void CSolarEclipse::TraceHorizonMaximum() {
    std::vector<EclipseCurvePoint> curve;
    const int steps = ScanSteps(m_FirstSampleJD, m_LastSampleJD);
    for (int i = 0; i <= steps; ++i) {
        const double jd = m_FirstSampleJD + i * kTenSecondsDays;
        EvaluateElements(24.0 * (jd - m_T0));
        const Limb lb = LimbOf(m_esind, m_ecosd);
        const double A = m_emup * m_ex * m_esind - m_eyp;
        const double Bq = (m_el1 * m_TanF1 * m_ecosd + m_ey * m_esind) * m_emup + m_exp;
        const double q0 = std::atan2(A, Bq);
        // The condition for the maximum fixes the direction only up to half a turn, so both
        // opposite angles are tried.
        for (const double Q : {q0, mod2pi(q0 + kPi)}) {
            double g = 0, E = 0, xi = 0, eta = 0, eta1 = 0;
            bool converged = false;
            // The limb's radius depends on the latitude and the latitude on the radius, so the two
            // are iterated from the equator. Leaving the loop by a break keeps converged false and
            // the angle is skipped.
            for (int k = 0; k < kLimbSteps && !converged; ++k) {
                const double rho = EarthRadius(g);
                const double w = (m_ex * std::cos(Q) - m_ey * std::sin(Q)) / rho;
                if (std::fabs(w) > 1) break;
                E = mod2pi(std::asin(w) + Q);
                xi = rho * std::sin(E);
                eta = rho * std::cos(E);
                eta1 = eta / lb.rho1;
                if (std::fabs(eta1 * lb.cosd1) > 1) break;
                const double next = std::atan(kGeocentricToGeographic * std::tan(std::asin(eta1 * lb.cosd1)));
                converged = std::fabs(next - g) <= kArcsec;
                g = next;
            }
            if (!converged) continue;
            // Farther from the axis than the penumbra's radius there is no eclipse to have a
            // maximum.
            if ((m_ex - xi) * (m_ex - xi) + (m_ey - eta) * (m_ey - eta) > m_el1 * m_el1) continue;
            EclipseCurvePoint p;
            p.kind = kCurveHorizonMaximum;
            p.pen = 1;
            // The position angle, not a time: SortEclipseCurve uses this field as its key.
            p.time = E;
            p.longitude = LongitudeFromOffset(m_emu, std::atan2(xi, -eta1 * lb.sind1), m_Theta);
            p.latitude = g;
            curve.push_back(p);
        }
    }
    SortEclipseCurve(curve);  // by the angle E
    for (size_t i = 0; i < curve.size(); ++i)
        curve[i].pen = i == 0 || GreatCircle(curve[i - 1], curve[i]) > kTenDegrees ? 0 : 1;
    m_Points.insert(m_Points.end(), curve.begin(), curve.end());
}

// At each instant intersects the penumbra's circle with the Earth's limb, where the eclipse begins
// or ends at sunrise or sunset. The two intersections go to separate branches, so that neighbours
// in a list are neighbours on the map; gaps are then bridged where the ends lie close.
void CSolarEclipse::TraceRisingSetting() {
    std::vector<EclipseCurvePoint> branch[2];
    const int steps = ScanSteps(m_FirstSampleJD, m_LastSampleJD);
    for (int i = 0; i <= steps; ++i) {
        const double jd = m_FirstSampleJD + i * kTenSecondsDays;
        EvaluateElements(24.0 * (jd - m_T0));
        const Limb lb = LimbOf(m_esind, m_ecosd);
        const double m = std::sqrt(m_ex * m_ex + m_ey * m_ey);
        const double M = std::atan2(m_ex, m_ey);
        for (int side = 0; side < 2; ++side) {
            double g = 0, xi = 0, eta1 = 0;
            bool converged = false;
            for (int k = 0; k < kLimbSteps && !converged; ++k) {
                const double rho = EarthRadius(g);
                // Law of cosines in the triangle of Earth's centre, shadow axis and limb point.
                // With rho = 1, m = 1 and l1 = 0.55, c is 0.84875, so the two points lie about 32
                // degrees either side of M.
                const double c = (rho * rho + m * m - m_el1 * m_el1) / (2 * rho * m);
                // Written as a negation so that a NaN, possible when m is 0, is rejected too.
                if (!(std::fabs(c) <= 1)) break;
                const double E = side == 0 ? mod2pi(std::acos(c) + M) : mod2pi(kTwoPi - std::acos(c) + M);
                xi = rho * std::sin(E);
                eta1 = rho * std::cos(E) / lb.rho1;
                if (std::fabs(eta1 * lb.cosd1) > 1) break;
                const double next = std::atan(kGeocentricToGeographic * std::tan(std::asin(eta1 * lb.cosd1)));
                converged = std::fabs(next - g) <= kArcsec;
                g = next;
            }
            if (!converged) continue;
            EclipseCurvePoint p;
            p.kind = kCurveRisingSetting;
            p.pen = 1;
            p.longitude = LongitudeFromOffset(m_emu, std::atan2(xi, -eta1 * lb.sind1), m_Theta);
            p.latitude = g;
            branch[side].push_back(p);
        }
    }
    std::vector<EclipseCurvePoint> curve = std::move(branch[0]);
    curve.insert(curve.end(), branch[1].begin(), branch[1].end());
    if (curve.empty()) return;

    // Segments: a jump of more than 5 degrees starts a new one.
    struct SegmentEnd {
        int32_t index;
        uint8_t used;
    };
    std::vector<SegmentEnd> ends;
    curve[0].pen = 0;
    ends.push_back({0, 0});
    // Each jump closes one segment and opens the next: 100 points with a jump between 40 and 41
    // give the ends 0, 40, 41 and 99.
    for (size_t i = 1; i < curve.size(); ++i) {
        if (GreatCircle(curve[i - 1], curve[i]) > kFiveDegrees) {
            curve[i].pen = 0;
            ends.push_back({static_cast<int32_t>(i - 1), 0});
            ends.push_back({static_cast<int32_t>(i), 0});
        }
    }
    ends.push_back({static_cast<int32_t>(curve.size() - 1), 0});

    // Bridge each free end to the nearest other free end within 10 degrees.
    for (size_t i = 0; i < ends.size(); ++i) {
        if (ends[i].used) continue;
        double best = 9999;
        size_t nearest = ends.size();
        for (size_t j = 0; j < ends.size(); ++j) {
            if (j == i || ends[j].used) continue;
            const double dist = GreatCircle(curve[ends[i].index], curve[ends[j].index]);
            if (dist < best) best = dist, nearest = j;
        }
        if (nearest == ends.size() || best > kTenDegrees) continue;
        // Copies, because the pens differ from those of the original points and push_back may move
        // the vector's storage.
        EclipseCurvePoint from = curve[ends[i].index], to = curve[ends[nearest].index];
        from.pen = 0;
        to.pen = 1;
        curve.push_back(from);
        curve.push_back(to);
        ends[i].used = ends[nearest].used = 1;
    }
    m_Points.insert(m_Points.end(), curve.begin(), curve.end());
}

// Draws the penumbra's edge on the ground at each UT minute of the day that is a multiple of the
// interval. jd runs on in dynamical time, while n is the label and wraps at midnight.
void CSolarEclipse::TraceOutlines(int minutes) {
    // An interval of 0 would never advance the clock: there is no outline to draw.
    if (minutes <= 0) return;
    const double m = minutes;
    std::vector<EclipseCurvePoint> curve;
    const double j1 = m_FirstSampleJD - m_DeltaT / 86400.0;  // UT
    // Julian days begin at noon, so half a day is added to count from midnight.
    double f = j1 - std::trunc(j1) + 0.5;
    if (f >= 1) f -= 1;
    const double dayMinutes = 1440.0 * f;
    // The first multiple after the start: for a 30 minute interval and a start at minute 374.4, n
    // is 390 and the first outline comes 15.6 minutes later.
    double n = m * std::trunc((m + dayMinutes) / m);
    double jd = m_FirstSampleJD + (n - dayMinutes) / 1440.0;
    if (n >= 1440) n -= 1440;
    while (jd <= m_LastSampleJD) {
        EvaluateElements(24.0 * (jd - m_T0));
        const Limb lb = LimbOf(m_esind, m_ecosd);
        const double k1 = kE2 * m_esind * m_ecosd / (lb.rho1 * lb.rho2);
        const double k2 = kPolarRatio / (lb.rho1 * lb.rho2);
        const double m0 = std::sqrt(m_ex * m_ex + m_ey * m_ey);
        const double M = std::atan2(m_ex, m_ey);
        // The arc of the penumbral circle that lies on the Earth's disk.
        double start = 0, end = kTwoPi;
        // Law of cosines for the crossings of the penumbra's circle with the unit disk. Beyond 1
        // they do not cross, and the full circle is scanned.
        const double c = (m_el1 * m_el1 + m0 * m0 - 1) / (2 * m_el1 * m0);
        if (std::fabs(c) <= 1) {
            const double qa = mod2pi(std::acos(c) + M), qb = mod2pi(kTwoPi - std::acos(c) + M);
            start = qa;
            end = qb < qa ? qb + kTwoPi : qb;
            const double qm = mod2pi((start + end) / 2);
            const double mx = m_ex - m_el1 * std::sin(qm), my = m_ey - m_el1 * std::cos(qm);
            // The crossings split the circle into two arcs. If the middle of the chosen one is off
            // the disk, the other is taken; adding a full turn keeps end above start.
            if (mx * mx + my * my >= 1) {
                start = qb;
                end = qb > qa ? qa + kTwoPi : qa;
            }
        }
        const double arc = end - start;
        // Steps of at most one degree: an arc of 90.5 degrees gives 91 steps and 92 points. The
        // added 1 also keeps the division below from dividing by zero.
        const int count = static_cast<int>(std::trunc(arc * kRadToDeg + 1));
        const double dq = arc / count;
        for (int i = 0; i <= count; ++i) {
            const double Q = start + i * dq;
            double L = m_el1, xi = 0, eta1 = 0, zeta1 = 0;
            bool converged = false;
            // The cone's radius depends on the height of the ground point, and that height on the
            // radius; L is iterated until it moves by no more than 1e-7 Earth radii.
            for (int k = 0; k < kLimbSteps && !converged; ++k) {
                xi = m_ex - L * std::sin(Q);
                eta1 = (m_ey - L * std::cos(Q)) / lb.rho1;
                // Outside the unit circle the cone's line misses the Earth, and the root below
                // would have no real value.
                if (xi * xi + eta1 * eta1 > 1) break;
                zeta1 = std::sqrt(1 - xi * xi - eta1 * eta1);
                const double next = m_el1 - lb.rho2 * (zeta1 * k2 - eta1 * k1) * m_TanF1;
                converged = std::fabs(next - L) <= 1e-7;
                L = next;
            }
            if (!converged) continue;
            EclipseCurvePoint p;
            p.kind = kCurveOutline;
            p.pen = 1;
            p.parameter = static_cast<int16_t>(n);
            p.longitude =
                LongitudeFromOffset(m_emu, std::atan2(xi, zeta1 * lb.cosd1 - eta1 * lb.sind1), m_Theta);
            const double phi1 = std::asin(std::clamp(eta1 * lb.cosd1 + zeta1 * lb.sind1, -1.0, 1.0));
            p.latitude = std::atan(kGeocentricToGeographic * std::tan(phi1));
            curve.push_back(p);
        }
        jd += m / 1440.0;
        n += m;
        if (n >= 1440) n -= 1440;
    }
    // A new minute starts a new outline; within one, dropped points that leave a gap of over 5
    // degrees break the line instead of being drawn across.
    for (size_t i = 0; i < curve.size(); ++i)
        curve[i].pen = i == 0 || curve[i].parameter != curve[i - 1].parameter ||
                               GreatCircle(curve[i - 1], curve[i]) > kFiveDegrees
                           ? 0
                           : 1;
    m_Points.insert(m_Points.end(), curve.begin(), curve.end());
}
