// CObserverDoc rise, transit and set of a fixed point of the sky (Meeus ch. 15, for one local
// day with iterative correction).
//
// Times are hours of local civil time counted from the local midnight that starts the local date
// of the given instant; -999 means no event. Internally a time m is a fraction of the UT day
// that starts at 0h UT of that date, and the local hour is (m - TD) 24 with TD = UT - local, in
// days. Right ascension and declination are of date, radians.
#include "ObserverDoc.h"

#include "Utility.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
constexpr double kNoEvent = -999.0;
// Standard altitude of a star's rise and set (refraction and nothing else), degrees.
constexpr double kStandardAltitudeRad = -0.009890780871051864;
constexpr double kStandardAltitudeDeg = kStandardAltitudeRad * kRadToDeg;
// Sidereal degrees per UT day.
constexpr double kSiderealRate = 360.985647;
// Every loop that moves the time (into the local day, or by correction steps) stops after this
// many rounds; a loop that has not settled by then gives "no event".
constexpr int kMaxIterations = 64;

enum class EventKind { Transit, Rise, Set };

// What one event search needs, fixed for the local date.
struct RiseSetDay {
    double td;      // UT - local time, days
    double lonDeg;  // longitude, degrees west positive
    double theta0;  // apparent sidereal time at 0h UT of the local date, degrees
    double raDeg;   // right ascension, degrees in [0, 360)
    double sinPhi, cosPhi, sinDec, cosDec;

    // Hour angle at time m, degrees in [-180, 180].
    double HourAngle(double m) const {
        double h = std::fmod(theta0 + kSiderealRate * m - lonDeg - raDeg, 360.0);
        if (h > 180.0) h -= 360.0;
        if (h < -180.0) h += 360.0;
        return h;
    }
    double TransitStep(double m) const { return m - HourAngle(m) / 360.0; }
    double RiseSetStep(double m) const {
        const double hourAngle = HourAngle(m) / kRadToDeg;
        const double altDeg = std::asin(sinPhi * sinDec + cosPhi * cosDec * std::cos(hourAngle)) * kRadToDeg;
        return m + (altDeg - kStandardAltitudeDeg) / (360.0 * cosDec * cosPhi * std::sin(hourAngle));
    }
    double Step(EventKind kind, double m) const {
        return kind == EventKind::Transit ? TransitStep(m) : RiseSetStep(m);
    }
    double LocalHours(double m) const { return (m - td) * 24.0; }
};

// Repeats a correction step of the event's kind, moving by a whole day while the result falls
// outside the local day [0, 24). True with the time m' and its local hour when it settles.
bool SettleInDay(const RiseSetDay& day, EventKind kind, double m, double& mOut, double& hours) {
    for (int i = 0; i < kMaxIterations; ++i) {
        const double next = day.Step(kind, m);
        const double t = day.LocalHours(next);
        if (!std::isfinite(t)) return false;
        if (t < 0.0) {
            m = next + 1.0;
        } else if (t >= 24.0) {
            m = next - 1.0;
        } else {
            mOut = next;
            hours = t;
            return true;
        }
    }
    return false;
}

// The hour angle of rising/setting at the standard altitude, degrees in [0, 180]; false when the
// point never rises or never sets.
bool SemiDiurnalArc(const RiseSetDay& day, double& h0Deg) {
    const double cosH0 =
        (std::sin(kStandardAltitudeRad) - day.sinPhi * day.sinDec) / (day.cosPhi * day.cosDec);
    if (!(std::fabs(cosH0) <= 1.0)) return false;
    h0Deg = std::acos(cosH0) * kRadToDeg;
    if (h0Deg < 0.0) h0Deg += 360.0;
    return true;
}

bool AllFinite(double a, double b, double c) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}

// Builds the day for the local date that contains the UT instant jd; deltaPsi and the cosine of
// the true obliquity give the equation of the equinoxes. m0 is the approximate transit, brought
// into the UT day fraction range [TD, TD + 1].
bool MakeDay(double jd, double td, double lonDeg, double latRad, double ra, double dec, double deltaPsi,
             double cosTrueObliquity, RiseSetDay& day, double& m0) {
    const double x = jd - td;
    const double n = std::floor(x);
    const double jd0 = (x - n < 0.5) ? n - 0.5 : n + 0.5;
    const double t = (jd0 - kJ2000) / 36525.0;
    day.td = td;
    day.lonDeg = lonDeg;
    day.theta0 = mod360(100.46061837 + 36000.770053608 * t + 0.000387933 * t * t - t * t * t / 38710000.0) +
                 deltaPsi * cosTrueObliquity * kRadToDeg;
    day.raDeg = mod360(ra * kRadToDeg);
    day.sinPhi = std::sin(latRad);
    day.cosPhi = std::cos(latRad);
    day.sinDec = std::sin(dec);
    day.cosDec = std::cos(dec);
    double m = (day.raDeg + lonDeg - day.theta0) / 360.0;
    for (int i = 0; m < td && i < kMaxIterations; ++i)
        m += 1.0;
    for (int i = 0; m > td + 1.0 && i < kMaxIterations; ++i)
        m -= 1.0;
    m0 = m;
    return std::isfinite(m) && m >= td && m <= td + 1.0;
}

// First guess of a rise (before the transit mt) or set (after it), inside the day range.
double FirstGuess(const RiseSetDay& day, double mt, double h0Deg, EventKind kind) {
    double m = kind == EventKind::Rise ? mt - h0Deg / 360.0 : mt + h0Deg / 360.0;
    if (kind == EventKind::Rise) {
        for (int i = 0; m < day.td && i < kMaxIterations; ++i)
            m += 1.0;
    } else {
        for (int i = 0; m > day.td + 1.0 && i < kMaxIterations; ++i)
            m -= 1.0;
    }
    return m;
}

// The event on the local day (hours), and its day fraction for a following-day step.
bool FindEvent(const RiseSetDay& day, double m0, EventKind kind, double& mEvent, double& hours) {
    double mt, transitHours;
    if (!SettleInDay(day, EventKind::Transit, m0, mt, transitHours)) return false;
    if (kind == EventKind::Transit) {
        mEvent = mt;
        hours = transitHours;
        return true;
    }
    double h0Deg;
    if (!SemiDiurnalArc(day, h0Deg)) return false;
    return SettleInDay(day, kind, FirstGuess(day, mt, h0Deg, kind), mEvent, hours);
}

}  // namespace

void CObserverDoc::RiseSetTransit(double jd, double ra, double dec, double& rise, double& set,
                                  double& transit) {
    rise = set = transit = kNoEvent;
    if (!AllFinite(jd, ra, dec)) return;
    double deltaPsi, deltaEpsilon;
    NutationTerms(jd, deltaPsi, deltaEpsilon);
    const double cosEps = std::cos(MeanObliquity(jd) + deltaEpsilon);
    RiseSetDay day;
    double m0;
    if (!MakeDay(jd, TimeDifference(), m_Longitude / 360000.0, LatitudeRad(), ra, dec, deltaPsi, cosEps, day,
                 m0))
        return;

    double mt;
    if (!SettleInDay(day, EventKind::Transit, m0, mt, transit)) {
        transit = kNoEvent;
        return;
    }
    double h0Deg;
    if (!SemiDiurnalArc(day, h0Deg)) return;
    double mEvent;
    if (!SettleInDay(day, EventKind::Rise, FirstGuess(day, mt, h0Deg, EventKind::Rise), mEvent, rise))
        rise = kNoEvent;
    if (!SettleInDay(day, EventKind::Set, FirstGuess(day, mt, h0Deg, EventKind::Set), mEvent, set))
        set = kNoEvent;
}

void CObserverDoc::RiseSetTransit(double ra, double dec, double& rise, double& set, double& transit) {
    RiseSetTransit(JulianDate(), ra, dec, rise, set, transit);
}

namespace {

// The event of the local day after the one containing jd: the event of jd's day, then one day
// later and one more correction step of the same kind (hours from jd's local midnight).
void NextEvent(CObserverDoc& observer, double jd, double ra, double dec, EventKind kind, double& t) {
    t = kNoEvent;
    if (!AllFinite(jd, ra, dec)) return;
    double deltaPsi, deltaEpsilon;
    observer.NutationTerms(jd, deltaPsi, deltaEpsilon);
    const double cosEps = std::cos(observer.MeanObliquity(jd) + deltaEpsilon);
    RiseSetDay day;
    double m0;
    if (!MakeDay(jd, observer.TimeDifference(), observer.m_Longitude / 360000.0, observer.LatitudeRad(), ra,
                 dec, deltaPsi, cosEps, day, m0))
        return;
    double mEvent, hours;
    if (!FindEvent(day, m0, kind, mEvent, hours)) return;
    const double result = day.LocalHours(day.Step(kind, mEvent + 1.0));
    if (std::isfinite(result)) t = result;
}

}  // namespace

void CObserverDoc::NextRise(double jd, double ra, double dec, double& t) {
    NextEvent(*this, jd, ra, dec, EventKind::Rise, t);
}

void CObserverDoc::NextSet(double jd, double ra, double dec, double& t) {
    NextEvent(*this, jd, ra, dec, EventKind::Set, t);
}

void CObserverDoc::NextTransit(double jd, double ra, double dec, double& t) {
    NextEvent(*this, jd, ra, dec, EventKind::Transit, t);
}

// The first rise at or after the clock's local time, day by day, from the observer's own clock
// and its cached nutation. The transit is not refined: the first guess is the approximate
// transit less the semi-diurnal arc, then one correction step per day.
void CObserverDoc::NextRiseTime(double ra, double dec, double& t) {
    t = kNoEvent;
    if (!std::isfinite(ra) || !std::isfinite(dec)) return;
    double deltaPsi, deltaEpsilon;
    Nutation(deltaPsi, deltaEpsilon);
    const double cosEps = std::cos(TrueObliquity());
    RiseSetDay day;
    double m0;
    if (!MakeDay(JulianDate(), TimeDifference(), m_Longitude / 360000.0, LatitudeRad(), ra, dec, deltaPsi,
                 cosEps, day, m0))
        return;
    double h0Deg;
    if (!SemiDiurnalArc(day, h0Deg)) return;
    const double localHour = m_Hour + m_Minute / 60.0 + m_Second / 3600.0;
    double m = m0 - h0Deg / 360.0;
    for (int i = 0; i < kMaxIterations; ++i) {
        const double next = day.RiseSetStep(m);
        const double hours = day.LocalHours(next);
        if (!std::isfinite(hours)) return;
        if (hours >= localHour) {
            t = hours;
            return;
        }
        m = next + 1.0;
    }
}
