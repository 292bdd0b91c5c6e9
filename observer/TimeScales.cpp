// CObserverDoc time scales: the UT Julian date of the clock, Delta T, dynamical time and
// sidereal time.
#include "ObserverDoc.h"

#include "DeltaTTable.h"

#include "Utility.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kDaysPerCentury = 36525.0;
constexpr double kRadiansToHours = 12.0 / std::numbers::pi;

// Delta T (s) and its rate (s per year) at the two ends of the yearly table, where the table
// joins the long-term formulas.
struct DeltaTEnd {
    double year;
    double seconds;
    double rate;
};

// Differences of the table; the first difference is zero outside the table, so the higher
// ones fade out at its ends.
double FirstDifference(int k) {
    if (k < 0 || k > kDeltaTCount - 2) return 0.0;
    return kDeltaTTable[k + 1] - kDeltaTTable[k];
}
double SecondDifference(int k) {
    return FirstDifference(k + 1) - FirstDifference(k);
}
double ThirdDifference(int k) {
    return SecondDifference(k + 1) - SecondDifference(k);
}
double FourthDifference(int k) {
    return ThirdDifference(k + 1) - ThirdDifference(k);
}

// Bessel's interpolation formula between table entries i and i + 1 at the fraction p of the
// year, with its derivative in p: value in 0.01 s, rate in 0.01 s per year.
void BesselInterpolation(int i, double p, double& value, double& rate) {
    value = kDeltaTTable[i] + p * FirstDifference(i);
    rate = FirstDifference(i);
    if (i >= 1) {
        const double second = SecondDifference(i - 1) + SecondDifference(i);
        value += p * (p - 1) / 4 * second;
        rate += (2 * p - 1) / 4 * second;
    }
    if (i >= 2 && i <= kDeltaTCount - 3) {
        const double third = ThirdDifference(i - 1);
        const double fourth = FourthDifference(i - 2) + FourthDifference(i - 1);
        value += p * (p - 1) * (p - 0.5) / 6 * third + (p + 1) * p * (p - 1) * (p - 2) / 48 * fourth;
        rate += (3 * p * p - 3 * p + 0.5) / 6 * third + (4 * p * p * p - 6 * p * p - 2 * p + 2) / 48 * fourth;
    }
}

// Delta T in seconds from the yearly table, for its years (1620 <= year <= the last one).
double DeltaTFromTable(double year) {
    const double whole = std::floor(year);
    const int i = static_cast<int>(whole) - kDeltaTFirstYear;
    if (i >= kDeltaTCount - 1) return kDeltaTTable[kDeltaTCount - 1] / 100.0;
    double value, rate;
    BesselInterpolation(i, year - whole, value, rate);
    return value / 100.0;
}

// The table's value and the rate of its interpolation at its first and its last year, so that
// the joins below leave Delta T and its first derivative continuous there.
DeltaTEnd TableStart() {
    double value, rate;
    BesselInterpolation(0, 0.0, value, rate);
    return {static_cast<double>(kDeltaTFirstYear), value / 100.0, rate / 100.0};
}
DeltaTEnd TableEnd() {
    double value, rate;
    BesselInterpolation(kDeltaTCount - 2, 1.0, value, rate);
    return {static_cast<double>(kDeltaTFirstYear + kDeltaTCount - 1), value / 100.0, rate / 100.0};
}

// The long-term formulas as functions of the year y (T = (y - 2000)/100 centuries from J2000),
// with their rates in seconds per year. c = 0.6 - 0.6 T - 2 T^2 is the correction both carry.
double LongTermCorrection(double t) {
    return 0.6 - 0.6 * t - 2.0 * t * t;
}
double LongTermCorrectionRate(double t) {
    return (-0.6 - 4.0 * t) / 100.0;
}
// The parabola of the future: 31 (T + 1.67)^2 - 21 + c.
double LateParabola(double y, double& rate) {
    const double t = (y - 2000.0) / 100.0;
    rate = 62.0 * (t + 1.67) / 100.0 + LongTermCorrectionRate(t);
    return 31.0 * (t + 1.67) * (t + 1.67) - 21.0 + LongTermCorrection(t);
}
// The parabola of the Middle Ages (948 on): 22.5 u^2 + c, u in centuries from 1850.
double MedievalParabola(double y, double& rate) {
    const double t = (y - 2000.0) / 100.0;
    const double u = (y - 1850.0) / 100.0;
    rate = 45.0 * u / 100.0 + LongTermCorrectionRate(t);
    return 22.5 * u * u + LongTermCorrection(t);
}

// Years over which each end of the table hands over to a long-term formula. At 1620 the table
// falls 5 s a year and the medieval parabola under 1 s a year; a cubic matching both over a
// century would swell to 210 s in the 1580s, where reconstructions from historical eclipses
// give about 130 s, so that join takes two decades (1600-1620) and stays within 20 s of them up
// to 1610. After the table a century's join keeps the coming decades near the measured trend
// instead of the parabola's 20 s more.
constexpr double kEarlyJoinYears = 20.0;
constexpr double kLateJoinYears = 100.0;

// Cubic Hermite join from the table's end (its value and rate) to a long-term formula f, reached
// with f's own value and rate |span| years after the end (span > 0) or before it (span < 0):
// Delta T = f(y) + the end's offset from f faded out by h00 + its rate difference by h10, so
// value and first derivative are continuous at both ends of the join.
template <typename Formula>
double JoinedDeltaT(double y, const DeltaTEnd& end, double span, Formula formula) {
    double endRate, rate;
    const double endValue = formula(end.year, endRate);
    const double s = (y - end.year) / span;
    const double h00 = (1.0 + 2.0 * s) * (1.0 - s) * (1.0 - s);
    const double h10 = s * (1.0 - s) * (1.0 - s);
    return formula(y, rate) + (end.seconds - endValue) * h00 + span * (end.rate - endRate) * h10;
}

// Hours brought into [0, 24).
double WrapHours(double hours) {
    double h = std::fmod(hours, 24.0);
    if (h < 0) h += 24.0;
    if (h >= 24.0) h = 0.0;
    return h;
}

}  // namespace

// UT Julian date of the clock: local civil time plus the time difference (cached).
double CObserverDoc::JulianDate() {
    if (!m_JDValid) {
        const double dayFraction = (3600.0 * m_Hour + 60.0 * m_Minute + m_Second) / 86400.0;
        m_JD = JulianDate(m_Year, m_Month, m_Day + dayFraction) + TimeDifference();
        m_JDValid = 1;
    }
    return m_JD;
}

// Delta T = TT - UT in seconds, for a Julian date (y its year, T centuries from J2000).
//   y < 948:              1830 - 405 E + 46.5 E^2 + c   (E in centuries from 948)
//   948 <= y < 1600:      22.5 u^2 + c                  (u in centuries from 1850)
//   1620 up to last year: the yearly table (DeltaTTable.h, no correction), by Bessel's formula
//   from last + 100:      31 (T + 1.67)^2 - 21 + c      (long-term parabola)
// with c = 0.6 - 0.6 T - 2 T^2. In the twenty years before 1620 and the century after the
// table's last year Delta T starts at the table's end with the table's value and rate and joins
// the formula beyond by a cubic, so Delta T and its rate are continuous everywhere: the formulas
// alone lie 31 s below the table at 1620 and 20 s above the measured values of the 2020s.
// A date that is not finite gives NaN.
double CObserverDoc::DeltaT(double jd) {
    if (!std::isfinite(jd)) return std::numeric_limits<double>::quiet_NaN();
    static const DeltaTEnd start = TableStart();
    static const DeltaTEnd end = TableEnd();
    const double y = 2000.0 + (jd - kJ2000) / 365.25;
    double rate;
    if (y < 948.0) {
        const double t = (jd - kJ2000) / kDaysPerCentury;
        const double e = (y - 948.0) / 100.0;
        return 1830.0 - 405.0 * e + 46.5 * e * e + LongTermCorrection(t);
    }
    if (y < start.year - kEarlyJoinYears) return MedievalParabola(y, rate);
    if (y < start.year) return JoinedDeltaT(y, start, -kEarlyJoinYears, MedievalParabola);
    if (y <= end.year) return DeltaTFromTable(y);
    if (y < end.year + kLateJoinYears) return JoinedDeltaT(y, end, kLateJoinYears, LateParabola);
    return LateParabola(y, rate);
}

double CObserverDoc::DeltaT() {
    if (!m_DeltaTValid) {
        m_DeltaT = DeltaT(JulianDate());
        m_DeltaTValid = 1;
    }
    return m_DeltaT;
}

double CObserverDoc::JulianDateTDT() {
    return JulianDate() + DeltaT() / 86400.0;
}

// Greenwich mean sidereal time in hours for a UT Julian date (Meeus 12.4, IAU 1982).
double CObserverDoc::GMST(double jdUT) {
    const double d = jdUT - kJ2000;
    const double t = d / kDaysPerCentury;
    const double theta = mod360(280.46061837 + 360.98564736629 * d + t * t * (0.000387933 - t / 38710000.0));
    return theta / 15.0;
}

double CObserverDoc::GMST() {
    if (!m_GMSTValid) {
        m_GMST = GMST(JulianDate());
        m_GMSTValid = 1;
    }
    return m_GMST;
}

// Local mean sidereal time: GMST less the longitude (west positive), hours (cached).
double CObserverDoc::LMST() {
    if (!m_LMSTValid) {
        m_LMST = WrapHours(GMST() - LongitudeHr());
        m_LMSTValid = 1;
    }
    return m_LMST;
}

// Local apparent sidereal time: LMST plus the equation of the equinoxes dpsi cos(eps), with the
// cached nutation and the true obliquity (cached).
double CObserverDoc::LAST() {
    if (!m_LASTValid) {
        double deltaPsi, deltaEpsilon;
        Nutation(deltaPsi, deltaEpsilon);
        m_LAST = WrapHours(LMST() + deltaPsi * std::cos(TrueObliquity()) * kRadiansToHours);
        m_LASTValid = 1;
    }
    return m_LAST;
}

// Greenwich apparent sidereal time in hours for a TT Julian date: GMST at the UT instant
// (jd - Delta T) plus the equation of the equinoxes (IAU 1980 nutation).
double CObserverDoc::GAST(double jdTT) {
    const double deltaT = DeltaT(jdTT);
    double deltaPsi, deltaEpsilon;
    NutationTerms(jdTT, deltaPsi, deltaEpsilon);
    const double equation = deltaPsi * std::cos(MeanObliquity(jdTT) + deltaEpsilon) * kRadiansToHours;
    return WrapHours(GMST(jdTT - deltaT / 86400.0) + equation);
}

double CObserverDoc::LAST(double jdTT) {
    const double deltaT = DeltaT(jdTT);
    double deltaPsi, deltaEpsilon;
    NutationTerms(jdTT, deltaPsi, deltaEpsilon);
    const double equation = deltaPsi * std::cos(MeanObliquity(jdTT) + deltaEpsilon) * kRadiansToHours;
    return WrapHours(GMST(jdTT - deltaT / 86400.0) + equation - LongitudeHr());
}
