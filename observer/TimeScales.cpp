// CObserverDoc time scales: the UT Julian date of the clock, Delta T, dynamical time and
// sidereal time.
#include "ObserverDoc.h"

#include "Utility.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kDaysPerCentury = 36525.0;
constexpr double kRadiansToHours = 12.0 / std::numbers::pi;

// Delta T at the start of each year 1620..2008, in 0.01 s (index 0 = 1620).
constexpr int kDeltaTFirstYear = 1620;
constexpr int kDeltaTCount = 389;
constexpr int16_t kDeltaTTable[kDeltaTCount] = {
    // clang-format off
    12400, 11900, 11500, 11000, 10600, 10200, 9800, 9500, 9100, 8800,   // 1620
    8500, 8200, 7900, 7700, 7400, 7200, 7000, 6700, 6500, 6300,         // 1630
    6200, 6000, 5800, 5700, 5500, 5400, 5300, 5100, 5000, 4900,         // 1640
    4800, 4700, 4600, 4500, 4400, 4300, 4200, 4100, 4000, 3800,         // 1650
    3700, 3600, 3500, 3400, 3300, 3200, 3100, 3000, 2800, 2700,         // 1660
    2600, 2500, 2400, 2300, 2200, 2100, 2000, 1900, 1800, 1700,         // 1670
    1600, 1500, 1400, 1400, 1300, 1200, 1200, 1100, 1100, 1000,         // 1680
    1000, 1000, 900, 900, 900, 900, 900, 900, 900, 900,                 // 1690
    900, 900, 900, 900, 900, 900, 900, 900, 1000, 1000,                 // 1700
    1000, 1000, 1000, 1000, 1000, 1000, 1000, 1100, 1100, 1100,         // 1710
    1100, 1100, 1100, 1100, 1100, 1100, 1100, 1100, 1100, 1100,         // 1720
    1100, 1100, 1100, 1100, 1200, 1200, 1200, 1200, 1200, 1200,         // 1730
    1200, 1200, 1200, 1200, 1300, 1300, 1300, 1300, 1300, 1300,         // 1740
    1300, 1400, 1400, 1400, 1400, 1400, 1400, 1400, 1500, 1500,         // 1750
    1500, 1500, 1500, 1500, 1500, 1600, 1600, 1600, 1600, 1600,         // 1760
    1600, 1600, 1600, 1600, 1600, 1700, 1700, 1700, 1700, 1700,         // 1770
    1700, 1700, 1700, 1700, 1700, 1700, 1700, 1700, 1700, 1700,         // 1780
    1700, 1700, 1600, 1600, 1600, 1600, 1500, 1500, 1400, 1400,         // 1790
    1370, 1340, 1310, 1290, 1270, 1260, 1250, 1250, 1250, 1250,         // 1800
    1250, 1250, 1250, 1250, 1250, 1250, 1250, 1240, 1230, 1220,         // 1810
    1200, 1170, 1140, 1110, 1060, 1020, 960, 910, 860, 800,             // 1820
    750, 700, 660, 630, 600, 580, 570, 560, 560, 560,                   // 1830
    570, 580, 590, 610, 620, 630, 650, 660, 680, 690,                   // 1840
    710, 720, 730, 740, 750, 760, 770, 770, 780, 780,                   // 1850
    788, 782, 754, 697, 640, 602, 541, 410, 292, 182,                   // 1860
    161, 10, -102, -128, -269, -324, -364, -454, -471, -511,            // 1870
    -540, -542, -520, -546, -546, -579, -563, -564, -580, -566,         // 1880
    -587, -601, -619, -664, -644, -647, -609, -576, -466, -374,         // 1890
    -272, -154, -2, 124, 264, 386, 537, 614, 775, 913,                  // 1900
    1046, 1153, 1336, 1465, 1601, 1720, 1824, 1906, 2025, 2095,         // 1910
    2116, 2225, 2241, 2303, 2349, 2362, 2386, 2449, 2434, 2408,         // 1920
    2402, 2400, 2387, 2395, 2386, 2393, 2373, 2392, 2396, 2402,         // 1930
    2433, 2483, 2530, 2570, 2624, 2677, 2728, 2778, 2825, 2871,         // 1940
    2915, 2957, 2997, 3036, 3072, 3107, 3135, 3168, 3218, 3268,         // 1950
    3315, 3359, 3400, 3447, 3503, 3573, 3654, 3743, 3829, 3920,         // 1960
    4018, 4117, 4223, 4337, 4449, 4548, 4646, 4752, 4853, 4959,         // 1970
    5054, 5138, 5217, 5296, 5379, 5434, 5487, 5532, 5582, 5630,         // 1980
    5686, 5757, 5831, 5912, 5998, 6078, 6163, 6229, 6297, 6347,         // 1990
    6383, 6409, 6450, 6500, 6550, 6600, 6650, 6700, 6750,               // 2000
    // clang-format on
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

// Delta T in seconds from the yearly table by Bessel's interpolation formula, for
// 1620 <= year <= 2008.
double DeltaTFromTable(double year) {
    const double whole = std::floor(year);
    const int i = static_cast<int>(whole) - kDeltaTFirstYear;
    const double p = year - whole;
    if (i >= kDeltaTCount - 1) return kDeltaTTable[kDeltaTCount - 1] / 100.0;
    double s = kDeltaTTable[i] + p * FirstDifference(i);
    if (i >= 1) s += p * (p - 1) / 4 * (SecondDifference(i - 1) + SecondDifference(i));
    if (i >= 2 && i <= kDeltaTCount - 3) {
        s += p * (p - 1) * (p - 0.5) / 6 * ThirdDifference(i - 1) +
             (p + 1) * p * (p - 1) * (p - 2) / 48 * (FourthDifference(i - 2) + FourthDifference(i - 1));
    }
    return s / 100.0;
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

// Delta T = TT - UT in seconds, for a Julian date (y is the year, T centuries from J2000).
//   y > 2008:        31 (T + 1.67)^2 - 21 + c        (long-term parabola)
//   y < 948:         1830 - 405 E + 46.5 E^2 + c     (E in centuries from 948)
//   948 <= y < 1620: 22.5 t^2 + c                    (t in centuries from 1850)
//   1620..2008:      the yearly table of observed values above, no correction;
// with c = 0.6 - 0.6 T - 2 T^2. The pieces are not blended: Delta T jumps from about 93.03 s to
// 124.00 s at 1620 and from 67.50 s to about 74.48 s just after 2008.0.
// A date that is not finite gives NaN.
double CObserverDoc::DeltaT(double jd) {
    if (!std::isfinite(jd)) return std::numeric_limits<double>::quiet_NaN();
    const double y = 2000.0 + (jd - kJ2000) / 365.25;
    const double t = (jd - kJ2000) / kDaysPerCentury;
    const double c = 0.6 - 0.6 * t - 2.0 * t * t;
    if (y > 2008.0) return 31.0 * (t + 1.67) * (t + 1.67) - 21.0 + c;
    if (y < 948.0) {
        const double e = (y - 948.0) / 100.0;
        return 1830.0 - 405.0 * e + 46.5 * e * e + c;
    }
    if (y < 1620.0) {
        const double u = (y - 1850.0) / 100.0;
        return 22.5 * u * u + c;
    }
    return DeltaTFromTable(y);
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
