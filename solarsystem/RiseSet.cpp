// Rise, transit, set and twilight of the Sun, the Moon and the planets for the observer's local
// day: Meeus, Astronomical Algorithms, ch. 15, with three apparent places a day apart
// interpolated (Meeus 3.3) and each event refined by iteration.
//
// Times m are counted in days from 0 h UT of D0, the UT date on which the local day begins; the
// local day is the window [TD, TD + 1] with TD = UT - local time in days. An event is reported in
// hours from local midnight, (m - TD) x 24.

#include <cmath>

#include "ObserverDoc.h"
#include "SolarMath.h"
#include "SolarSystem.h"

using namespace solar;

namespace {

constexpr int kMaxIterations = 10;
constexpr double kConvergedDays = 1e-5;
// Horizon altitudes of the centre at rise and set (degrees): refraction 34', and the Sun's
// semi-diameter.
constexpr double kSunHorizonDeg = -0.8333;
constexpr double kPlanetHorizonDeg = -0.5667;

// Everything the iterations need for one body and one local day.
struct Day {
    double TD = 0;            // days, UT minus local time
    double L = 0;             // longitude, degrees west
    double phi = 0;           // latitude, radians
    double theta0 = 0;        // apparent sidereal time at Greenwich at 0 h UT of D0, degrees
    double dT = 0;            // Delta T, days
    double a[3] = {0, 0, 0};  // right ascensions at D0 - 1, D0, D0 + 1 (degrees, continuous)
    double d[3] = {0, 0, 0};  // declinations (radians)
    double h0 = 0;            // horizon altitude, degrees
};

// Meeus 3.3: the value at n (days from the middle place) of the three places.
double Interpolate(const double y[3], double n) {
    return y[1] + (n / 2) * (y[2] - y[0] + n * (y[0] + y[2] - 2 * y[1]));
}

// The day's sidereal time and Delta T, and the three places at D0 - 1, D0 and D0 + 1 from place;
// false when a place is missing.
template <typename PlaceAt>
bool SetUpDay(double jd, CObserverDoc& doc, Day& day, PlaceAt place) {
    if (!std::isfinite(jd)) return false;
    day.TD = doc.TimeDifference();
    const double x = jd - day.TD;
    const double n = std::trunc(x);
    const double D0 = (x - n >= 0.5) ? n + 0.5 : n - 0.5;
    day.L = doc.m_Longitude / 360000.0;
    day.phi = doc.LatitudeRad();
    const double T = (D0 - 2451545.0) / 36525.0;
    double theta0 = 100.46061837 + 36000.770053608 * T + 0.000387933 * T * T - T * T * T / 38710000.0;
    theta0 = std::fmod(theta0, 360.0);
    if (theta0 < 0) theta0 += 360.0;
    double dpsi, deps;
    doc.NutationTerms(jd, dpsi, deps);
    day.theta0 = theta0 + dpsi * std::cos(doc.MeanObliquity(jd) + deps) * kRadToDeg;
    day.dT = doc.DeltaT(jd) / 86400.0;

    for (int i = 0; i < 3; ++i) {
        const double t = D0 - 1 + i;  // taken as dynamical time
        double ra, dec;
        if (!place(i, t, ra, dec) || !std::isfinite(ra) || !std::isfinite(dec)) return false;
        day.a[i] = ra * kRadToDeg;
        day.d[i] = dec;
    }
    // Right ascension passing 0 h between the days.
    double* a = day.a;
    if (a[1] - a[0] > 20) {
        a[1] -= 360;
        a[2] -= 360;
    } else if (a[2] - a[1] > 20) {
        a[2] -= 360;
    } else if (a[1] - a[0] < -20) {
        a[1] += 360;
        a[2] += 360;
    } else if (a[2] - a[1] < -20) {
        a[2] += 360;
    }
    return true;
}

// The same for body 0..9, with its horizon altitude.
bool SetUpDay(CSolarSystem& ss, double jd, CObserverDoc& doc, int body, Day& day) {
    if (body < 0 || body >= kBodyCount) return false;
    double distanceKm = 0;
    const bool ok = SetUpDay(jd, doc, day, [&](int i, double t, double& ra, double& dec) {
        if (body == kBodyMoon) {
            double km;
            const bool found = CSolarSystem::MoonPosition(t, doc, ra, dec, km);
            if (i == 1) distanceKm = km;
            return found;
        }
        if (body == kBodySun) return ss.SunApparentRADec(doc, t, ra, dec, 0, 0);
        return ss.ApparentRADec(doc, body, t, ra, dec, 0, 0);
    });
    if (!ok) return false;
    if (body == kBodyMoon) {
        // The Moon's upper limb with refraction: 0.7275 of its horizontal parallax less 34'.
        const double parallaxDeg = std::asin(kEarthRadiusRhoKm / distanceKm) * kRadToDeg;
        day.h0 = 0.7275 * parallaxDeg - 0.5667;
    } else {
        day.h0 = body == kBodySun ? kSunHorizonDeg : kPlanetHorizonDeg;
    }
    return true;
}

// The first estimate of the transit, brought into the local day.
double TransitEstimate(const Day& day) {
    double m = (day.a[1] + day.L - day.theta0) / 360.0;
    for (int i = 0; i < 4 && m < day.TD; ++i)
        m += 1;
    for (int i = 0; i < 4 && m > day.TD + 1; ++i)
        m -= 1;
    return m;
}

double HourAngleDeg(const Day& day, double m) {
    const double theta = day.theta0 + 360.985647 * m;
    return Wrap180(theta - day.L - Interpolate(day.a, m + day.dT));
}

double IterateTransit(const Day& day, double m) {
    for (int i = 0; i < kMaxIterations; ++i) {
        const double dm = -HourAngleDeg(day, m) / 360.0;
        m += dm;
        if (std::fabs(dm) <= kConvergedDays) break;
    }
    return m;
}

// NaN when the iteration does not settle: the body then does not reach h0 near there.
double IterateAltitude(const Day& day, double m, double h0) {
    const double sinPhi = std::sin(day.phi), cosPhi = std::cos(day.phi);
    for (int i = 0; i < kMaxIterations; ++i) {
        const double d = Interpolate(day.d, m + day.dT);
        const double H = HourAngleDeg(day, m) * kDegToRad;
        const double h = ClampedAsin(sinPhi * std::sin(d) + cosPhi * std::cos(d) * std::cos(H)) * kRadToDeg;
        const double dm = (h - h0) / (360.0 * std::cos(d) * cosPhi * std::sin(H));
        if (!std::isfinite(dm)) return kNaN;
        m += dm;
        if (std::fabs(dm) <= kConvergedDays) return m;
    }
    return kNaN;
}

// An event that ended outside the local day is looked for once more a day later or earlier.
template <typename Iterate>
double KeepInDay(const Day& day, double m, Iterate iterate) {
    if (m < day.TD) return iterate(m + 1);
    if (m > day.TD + 1) return iterate(m - 1);
    return m;
}

// cos H0 of the horizon altitude h0 at the middle declination; above 1 in magnitude the body
// stays on one side of it all day.
double CosHourAngleAtHorizon(const Day& day, double h0) {
    const double d = day.d[1];
    return (std::sin(h0 * kDegToRad) - std::sin(day.phi) * std::sin(d)) / (std::cos(day.phi) * std::cos(d));
}

// Hours of the local day, -999 outside [0, 24).
double HoursInDay(const Day& day, double m) {
    const double t = (m - day.TD) * 24.0;
    return (t >= 0 && t < 24.0) ? t : kNoEvent;
}

// Rise (side -1) or set (+1) in the day: the first estimate from the hour angle at which the
// middle place reaches h0, refined by iteration and kept in the day. Where the middle place
// does not reach h0 (or its crossing does not settle), the places at the day's start, middle
// and end are tried as well: the Moon's declination moves up to 6 degrees a day, and at high
// latitudes the middle place alone can miss a rise or set that happens. An estimate counts only
// when the iteration settles on a crossing of the interpolated track within the day, on the
// asked side of the meridian: near the pole, where the Moon stays up a few hours, Newton's step
// from a rise estimate can run on to the set.
double HorizonCrossing(const Day& day, double mT, int side) {
    const double declinations[4] = {day.d[1], Interpolate(day.d, day.TD + day.dT),
                                    Interpolate(day.d, day.TD + 0.5 + day.dT),
                                    Interpolate(day.d, day.TD + 1 + day.dT)};
    auto rule = [&](double m) { return IterateAltitude(day, m, day.h0); };
    for (double d : declinations) {
        const double cosH0 = (std::sin(day.h0 * kDegToRad) - std::sin(day.phi) * std::sin(d)) /
                             (std::cos(day.phi) * std::cos(d));
        if (!(std::fabs(cosH0) <= 1)) continue;
        double m = mT + side * std::acos(cosH0) * kRadToDeg / 360.0;
        if (side < 0 && m < day.TD) m += 1;
        if (side > 0 && m > day.TD + 1) m -= 1;
        const double crossing = KeepInDay(day, rule(m), rule);
        const double t = HoursInDay(day, crossing);
        if (t != kNoEvent && side * HourAngleDeg(day, crossing) > 0) return t;
    }
    return kNoEvent;
}

}  // namespace

namespace {

void DayEvents(const Day& day, double& rise, double& set, double& transit) {
    auto transitRule = [&](double m) { return IterateTransit(day, m); };
    const double mT = KeepInDay(day, IterateTransit(day, TransitEstimate(day)), transitRule);
    transit = HoursInDay(day, mT);
    rise = HorizonCrossing(day, mT, -1);
    set = HorizonCrossing(day, mT, +1);
}

}  // namespace

void CSolarSystem::RiseTransitSet(double jd, CObserverDoc& doc, int body, double& rise, double& set,
                                  double& transit) {
    rise = set = transit = kNoEvent;
    Day day;
    if (!SetUpDay(*this, jd, doc, body, day)) return;
    DayEvents(day, rise, set, transit);
}

void CSolarSystem::RiseTransitSetOfPlace(double jd, CObserverDoc& doc, const PlaceFunction& place,
                                         double h0Deg, double& rise, double& set, double& transit) {
    rise = set = transit = kNoEvent;
    Day day;
    if (!place || !std::isfinite(h0Deg) ||
        !SetUpDay(jd, doc, day, [&](int, double t, double& ra, double& dec) { return place(t, ra, dec); }))
        return;
    day.h0 = h0Deg;
    DayEvents(day, rise, set, transit);
}

// The next local day's events are that day's own, counted from this day's midnight: the day
// has its own three places, where carrying this day's quadratic a day and more forward would put
// the fast Moon hours off at high latitudes.
void CSolarSystem::TransitTime(double jd, CObserverDoc& doc, int body, double& t) {
    double rise, set;
    RiseTransitSet(jd + 1, doc, body, rise, set, t);
    if (t != kNoEvent) t += 24.0;
}

void CSolarSystem::RiseTime(double jd, CObserverDoc& doc, int body, double& t) {
    double set, transit;
    RiseTransitSet(jd + 1, doc, body, t, set, transit);
    if (t != kNoEvent) t += 24.0;
}

void CSolarSystem::SetTime(double jd, CObserverDoc& doc, int body, double& t) {
    double rise, transit;
    RiseTransitSet(jd + 1, doc, body, rise, t, transit);
    if (t != kNoEvent) t += 24.0;
}

// The Sun's centre at -6, -12 and -18 degrees. An iteration that ends outside the local day
// belongs to another day: it is reported as no event, like a depth the Sun does not reach.
void CSolarSystem::TwilightTimes(double jd, CObserverDoc& doc, double morning[3], double evening[3]) {
    for (int k = 0; k < 3; ++k)
        morning[k] = evening[k] = kNoEvent;
    Day day;
    if (!SetUpDay(*this, jd, doc, kBodySun, day)) return;
    const double mT = TransitEstimate(day);
    for (int k = 0; k < 3; ++k) {
        const double h0 = -6.0 - 6.0 * k;
        const double cosH0 = CosHourAngleAtHorizon(day, h0);
        if (!(std::fabs(cosH0) <= 1)) continue;
        const double H0 = std::acos(cosH0) * kRadToDeg;
        double m = mT - H0 / 360.0;
        if (m < day.TD) m += 1;
        morning[k] = HoursInDay(day, IterateAltitude(day, m, h0));
        m = mT + H0 / 360.0;
        if (m > day.TD + 1) m -= 1;
        evening[k] = HoursInDay(day, IterateAltitude(day, m, h0));
    }
}

void CSolarSystem::PrepareSunDay(CObserverDoc& doc) {
    if (m_SunDayValid) return;
    double rise, set, transit;
    GetRiseTransitSet(doc, kBodySun, rise, set, transit);
    TwilightTimes(doc.JulianDate(), doc, m_TwilightMorning, m_TwilightEvening);
    m_SunDayValid = 1;
}
