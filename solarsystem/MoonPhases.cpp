/*
 * Computes the instants of the Moon's phases and turns them into display text. A Julian date
 * becomes an estimated lunation number, which the search advances by computing whole lunations
 * until one has its last quarter at or after the date. Each instant is a mean phase plus
 * trigonometric corrections in days, and stays in dynamical time until the formatter takes Delta T
 * off. Invalid input travels as NaN and ends as an empty text. Nothing is kept between calls, but
 * the month name depends on the process locale.
 */
#include "MoonPhases.h"

#include <cmath>
#include <ctime>

#include "Format.h"
#include "ObserverDoc.h"
#include "SolarMath.h"
#include "StringTable.h"
#include "Utility.h"

using namespace solar;

namespace {

constexpr int kEraBCString = 71;
// Half a minute: the phase text rounds to the minute.
constexpr double kHalfMinuteDays = 0.00034722222222222224;

double Sin(double degrees) {
    return std::sin(mod360(degrees) * kDegToRad);
}
double Cos(double degrees) {
    return std::cos(mod360(degrees) * kDegToRad);
}

}  // namespace

// Meeus ch. 47 (1st ed.): the mean phase, then the periodic terms of the phase and the planetary
// corrections A1..A14.
double MoonPhaseTime(double k, int type) {
    // k and type must agree: the fraction of k moves the mean phase, while type only selects the
    // correction terms, and a mismatch is not detected here.
    if (!std::isfinite(k) || type < kNewMoon || type > kLastQuarter) return kNaN;
    const double T = k / 1236.85;
    const double T2 = T * T, T3 = T2 * T, T4 = T3 * T;
    const double jde =
        2451550.09765 + 29.530588853 * k + 0.0001337 * T2 - 0.00000015 * T3 + 0.00000000073 * T4;
    // E scales the larger terms in the Sun's anomaly M for the changing eccentricity of the
    // Earth's orbit, and enters squared where 2M appears.
    const double E = 1 - 0.002516 * T - 0.0000074 * T2;
    const double M = 2.5534 + 29.10535669 * k - 0.0000218 * T2 - 0.00000011 * T3;
    const double Mp = 201.5643 + 385.81693528 * k + 0.0107438 * T2 + 0.00001239 * T3 - 0.000000058 * T4;
    const double F = 160.7108 + 390.67050274 * k - 0.0016341 * T2 - 0.00000227 * T3 + 0.000000011 * T4;
    const double Om = 124.7746 - 1.5637558 * k + 0.0020691 * T2 + 0.00000215 * T3;

    double terms;
    if (type == kNewMoon || type == kFullMoon) {
        // The new and full moon differ only in their first seven coefficients.
        const bool nm = type == kNewMoon;
        terms = (nm ? -0.4072 : -0.40614) * Sin(Mp) + (nm ? 0.17241 : 0.17302) * E * Sin(M) +
                (nm ? 0.01608 : 0.01614) * Sin(2 * Mp) + (nm ? 0.01039 : 0.01043) * Sin(2 * F) +
                (nm ? 0.00739 : 0.00734) * E * Sin(Mp - M) + (nm ? -0.00514 : -0.00515) * E * Sin(Mp + M) +
                (nm ? 0.00208 : 0.00209) * E * E * Sin(2 * M) - 0.00111 * Sin(Mp - 2 * F) -
                0.00057 * Sin(Mp + 2 * F) + 0.00056 * E * Sin(2 * Mp + M) - 0.00042 * Sin(3 * Mp) +
                0.00042 * E * Sin(M + 2 * F) + 0.00038 * E * Sin(M - 2 * F) - 0.00024 * E * Sin(2 * Mp - M) -
                0.00017 * Sin(Om) - 0.00007 * Sin(Mp + 2 * M) + 0.00004 * Sin(2 * Mp - 2 * F) +
                0.00004 * Sin(3 * M) + 0.00003 * Sin(Mp + M - 2 * F) + 0.00003 * Sin(2 * Mp + 2 * F) -
                0.00003 * Sin(Mp + M + 2 * F) + 0.00003 * Sin(Mp - M + 2 * F) -
                0.00002 * Sin(Mp - M - 2 * F) - 0.00002 * Sin(3 * Mp + M) + 0.00002 * Sin(4 * Mp);
    } else {
        terms = -0.62801 * Sin(Mp) + 0.17172 * E * Sin(M) - 0.01183 * E * Sin(Mp + M) +
                0.00862 * Sin(2 * Mp) + 0.00804 * Sin(2 * F) + 0.00454 * E * Sin(Mp - M) +
                0.00204 * E * E * Sin(2 * M) - 0.0018 * Sin(Mp - 2 * F) - 0.0007 * Sin(Mp + 2 * F) -
                0.0004 * Sin(3 * Mp) - 0.00034 * E * Sin(2 * Mp - M) + 0.00032 * E * Sin(M + 2 * F) +
                0.00032 * E * Sin(M - 2 * F) - 0.00028 * E * E * Sin(Mp + 2 * M) +
                0.00027 * E * Sin(2 * Mp + M) - 0.00017 * Sin(Om) - 0.00005 * Sin(Mp - M - 2 * F) +
                0.00004 * Sin(2 * Mp + 2 * F) - 0.00004 * Sin(Mp + M + 2 * F) + 0.00004 * Sin(Mp - 2 * M) +
                0.00003 * Sin(Mp + M - 2 * F) + 0.00003 * Sin(3 * M) + 0.00002 * Sin(2 * Mp - 2 * F) +
                0.00002 * Sin(Mp - M + 2 * F) - 0.00002 * Sin(3 * Mp + M);
        const double W = 0.00306 - 0.00038 * E * Cos(M) + 0.00026 * Cos(Mp) - 0.00002 * Cos(Mp - M) +
                         0.00002 * Cos(Mp + M) + 0.00002 * Cos(2 * F);
        // W stays positive, about 0.003 day or four minutes, so it delays the first quarter and
        // advances the last.
        terms += type == kFirstQuarter ? W : -W;
    }

    const double A[14] = {
        299.77 + 0.107408 * k - 0.009173 * T2,
        251.88 + 0.016321 * k,
        251.83 + 26.651886 * k,
        349.42 + 36.412478 * k,
        84.66 + 18.206239 * k,
        141.74 + 53.303771 * k,
        207.14 + 2.453732 * k,
        154.84 + 7.30686 * k,
        34.52 + 27.261239 * k,
        207.19 + 0.121824 * k,
        291.34 + 1.844379 * k,
        161.72 + 24.198154 * k,
        239.56 + 25.513099 * k,
        331.55 + 3.592518 * k,
    };
    // Paired by index with the arguments in A, so both tables must keep the same order. The
    // amplitudes add up to 0.001292 day, which bounds this correction below two minutes.
    constexpr double kAmplitude[14] = {0.000325, 0.000165, 0.000164, 0.000126, 0.00011,  0.000062, 0.00006,
                                       0.000056, 0.000047, 0.000042, 0.00004,  0.000037, 0.000035, 0.000023};
    double additional = 0;
    for (int i = 0; i < 14; ++i)
        additional += kAmplitude[i] * Sin(A[i]);
    return jde + terms + additional;
}

int LunationNumber(double jd) {
    if (!std::isfinite(jd)) return 0;
    // An estimate from the mean rate: 2451545.0 gives 0, though that new moon falls about five
    // days later, and 2451544.0 gives -1.
    const double k = std::floor((jd - 2451545.0) * 12.3685 / 365.25);
    // Keeps the cast within int and leaves room for the few increments of
    // FirstLunationEndingAfter. The 0 returned here looks the same as a real lunation 0.
    if (k < -2.0e9 || k > 2.0e9) return 0;
    return static_cast<int>(k);
}

void LunationPhases(int k, double times[4]) {
    for (int type = 0; type < 4; ++type)
        times[type] = MoonPhaseTime(k + 0.25 * type, type);
}

int FirstLunationEndingAfter(int k, double jd) {
    double times[4];
    // From a lunation number of jd or of a fortnight before it, at most two lunations pass before
    // one ends after jd.
    for (int i = 0; i < 4; ++i, ++k) {
        LunationPhases(k, times);
        // Negated so that a NaN on either side ends the search at the current k. With k = 0 and jd
        // = 2451580, the last quarter near 2451572 is too early, so k becomes 1.
        if (!(times[kLastQuarter] < jd)) break;
    }
    return k;
}

std::string MonthAbbreviationText(int month) {
    std::tm tm{};
    // A month outside 1..12 gives the name of January.
    tm.tm_mon = (month >= 1 && month <= 12) ? month - 1 : 0;
    char buffer[64];
    const size_t n = std::strftime(buffer, sizeof buffer, "%b", &tm);
    return std::string(buffer, n);
}

std::string FormatMoonPhaseTime(double jde, CObserverDoc& doc) {
    if (!std::isfinite(jde)) return std::string();
    // The half minute is added before the calendar split because the seconds are dropped later:
    // 23:59:40 becomes 00:00 of the next day, with day, month and year carried along.
    const double ut = jde - doc.DeltaT(jde) / 86400.0 + kHalfMinuteDays;
    int second, minute, hour, day, month, year;
    CObserverDoc::CalendarDate(ut, second, minute, hour, day, month, year);
    // Astronomical years include a year 0, so 0 prints as 1 and -1 as 2, each with the era text.
    const bool bc = year <= 0;
    const std::string era = bc ? LoadResString(kEraBCString) : std::string();
    return StrFormat("%02d:%02d  %02d-%s-%1d%s", hour, minute, day, MonthAbbreviationText(month).c_str(),
                     bc ? 1 - year : year, era.c_str());
}
