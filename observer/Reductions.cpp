// CObserverDoc reductions: obliquity of the ecliptic, nutation (IAU 1980), precession
// (IAU 1976), atmospheric refraction and the observer's geocentric coordinates.
//
// Every Julian date here is dynamical time (TT); the cached forms work at JulianDateTDT().
#include "ObserverDoc.h"

#include "NutationTable.h"
#include "Utility.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kDaysPerCentury = 36525.0;
constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kArcsecToRad = 4.84813681109536e-6;
constexpr double kArcminToRad = 0.0002908882086657216;

// Refraction formulas are held at their value at this apparent/true altitude below it: the
// formulas diverge near -5.1 (true) and -4.4 (apparent) degrees, and callers reach -5.73.
constexpr double kRefractionFloorDeg = -2.0;

// Earth figure: polar / equatorial radius, and metres to equatorial radii (a = 6378140 m).
constexpr double kPolarRatio = 0.99664719;
constexpr double kMetresToEarthRadii = 1.5678552054360676e-7;
// Within 0.00001 degree of a pole tan(phi) is not used.
constexpr double kNearPole = 1.5707961522619713;

double Centuries(double jd) {
    return (jd - kJ2000) / kDaysPerCentury;
}

// v <- m v (direction < 0) or v <- m^T v (direction >= 0).
void Rotate(double v[3], const double m[3][3], int direction) {
    double r[3];
    for (int i = 0; i < 3; ++i) {
        r[i] = direction < 0 ? m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2]
                             : m[0][i] * v[0] + m[1][i] * v[1] + m[2][i] * v[2];
    }
    v[0] = r[0];
    v[1] = r[1];
    v[2] = r[2];
}

}  // namespace

// ---- Obliquity ----

// Mean obliquity of the ecliptic, radians, for a TT Julian date: within two centuries of J2000
// the IAU 1980 polynomial, farther out Laskar's (1986; Meeus 22.3) in U = T/100.
double CObserverDoc::MeanObliquity(double jd) {
    const double t = Centuries(jd);
    double arcsec;
    if (std::fabs(t) < 2.0) {
        arcsec = 84381.448 + t * (-46.815 + t * (-0.00059 + t * 0.001813));
    } else {
        const double u = t / 100.0;
        arcsec =
            84381.448 +
            u * (-4680.93 +
                 u * (-1.55 +
                      u * (1999.25 +
                           u * (-51.38 +
                                u * (-249.67 +
                                     u * (-39.05 + u * (7.12 + u * (27.87 + u * (5.79 + u * 2.45)))))))));
    }
    return arcsec * kArcsecToRad;
}

double CObserverDoc::MeanObliquity() {
    if (!m_ObliquityValid) {
        m_MeanObliquity = MeanObliquity(JulianDateTDT());
        m_ObliquityValid = 1;
    }
    return m_MeanObliquity;
}

double CObserverDoc::TrueObliquity() {
    double deltaPsi, deltaEpsilon;
    Nutation(deltaPsi, deltaEpsilon);
    return MeanObliquity() + deltaEpsilon;
}

// ---- Nutation ----

// Nutation in longitude and in obliquity, radians, for a TT Julian date: the 106 terms of the
// IAU 1980 theory (Seidelmann 1982) with the fundamental arguments of Meeus ch. 22.
void CObserverDoc::NutationTerms(double jd, double& deltaPsi, double& deltaEpsilon) {
    const double t = Centuries(jd);
    const double t2 = t * t, t3 = t2 * t;
    // Fundamental arguments, in the order of the table's multipliers: M', M, F, D, Omega.
    const double args[5] = {
        mod360(134.9629814 + 477198.8673981 * t + 0.0086972 * t2 + 0.00001778 * t3) * kDegToRad,
        mod360(357.5277233 + 35999.05034 * t - 0.0001603 * t2 - 3.33e-6 * t3) * kDegToRad,
        mod360(93.2719103 + 483202.0175381 * t - 0.0036825 * t2 + 3.056e-6 * t3) * kDegToRad,
        mod360(297.8503631 + 445267.11148 * t - 0.0019142 * t2 + 5.278e-6 * t3) * kDegToRad,
        mod360(125.0445222 - 1934.1362608 * t + 0.0020708333 * t2 + 2.22e-6 * t3) * kDegToRad,
    };
    static constexpr int kMultiples[5] = {3, 2, 4, 4, 2};
    double sinTable[5][8], cosTable[5][8];
    for (int k = 0; k < 5; ++k)
        SinCosTable(k, args[k], kMultiples[k], sinTable, cosTable);

    // Term 1 (Omega alone), arcseconds.
    double psi = (-17.1996 - 0.01742 * t) * sinTable[4][0];
    double eps = (9.2025 + 0.00089 * t) * cosTable[4][0];

    // Terms 2..106 in units of 0.0001": the sine and cosine of each argument are built from the
    // multiples by the addition theorems.
    double psiSum = 0.0, epsSum = 0.0;
    const int16_t* record = m_NutationTable ? m_NutationTable : kNutationTable;
    for (int r = 0; r < kNutationRecords; ++r, record += kNutationFields) {
        double s = 0.0, c = 1.0;
        bool first = true;
        for (int k = 0; k < 5; ++k) {
            const int n = record[k];
            if (n == 0) continue;
            const int m = n < 0 ? -n : n;
            const double sk = n < 0 ? -sinTable[k][m - 1] : sinTable[k][m - 1];
            const double ck = cosTable[k][m - 1];
            if (first) {
                s = sk;
                c = ck;
                first = false;
            } else {
                const double sOld = s;
                s = s * ck + sk * c;
                c = c * ck - sk * sOld;
            }
        }
        // Rates are in 0.00001"/century: a tenth of the coefficients' unit.
        psiSum += s * (record[5] + record[6] * t / 10.0);
        epsSum += c * (record[7] + record[8] * t / 10.0);
    }
    psi += psiSum * 1.0e-4;
    eps += epsSum * 1.0e-4;
    deltaPsi = psi * kArcsecToRad;
    deltaEpsilon = eps * kArcsecToRad;
}

// The nutation matrix N = R1(-eps) R3(-dpsi) R1(eps0), mean equator and equinox of date to true,
// with eps0 the mean and eps = eps0 + deps the true obliquity.
void CObserverDoc::NutationSetup(double jd, double matrix[3][3], double& deltaPsi, double& deltaEpsilon) {
    const double eps0 = MeanObliquity(jd);
    NutationTerms(jd, deltaPsi, deltaEpsilon);
    const double eps = eps0 + deltaEpsilon;
    const double sp = std::sin(deltaPsi), cp = std::cos(deltaPsi);
    const double s0 = std::sin(eps0), c0 = std::cos(eps0);
    const double se = std::sin(eps), ce = std::cos(eps);
    matrix[0][0] = cp;
    matrix[0][1] = -sp * c0;
    matrix[0][2] = -sp * s0;
    matrix[1][0] = sp * ce;
    matrix[1][1] = cp * c0 * ce + s0 * se;
    matrix[1][2] = cp * s0 * ce - c0 * se;
    matrix[2][0] = sp * se;
    matrix[2][1] = cp * c0 * se - s0 * ce;
    matrix[2][2] = cp * s0 * se + c0 * ce;
}

void CObserverDoc::Nutation(double& deltaPsi, double& deltaEpsilon) {
    if (!m_NutationValid) {
        NutationSetup(JulianDateTDT(), m_Nutation, m_DeltaPsi, m_DeltaEpsilon);
        m_NutationValid = 1;
    }
    deltaPsi = m_DeltaPsi;
    deltaEpsilon = m_DeltaEpsilon;
}

void CObserverDoc::NutateXYZ(double v[3]) {
    double deltaPsi, deltaEpsilon;
    Nutation(deltaPsi, deltaEpsilon);
    Rotate(v, m_Nutation, -1);
}

// The matrix of jd goes through the cache members, which are then marked stale so that the next
// cached use recomputes them for the clock.
void CObserverDoc::NutateXYZ(double v[3], double jd) {
    NutationSetup(jd, m_Nutation, m_DeltaPsi, m_DeltaEpsilon);
    m_NutationValid = 0;
    Rotate(v, m_Nutation, -1);
}

// ---- Precession ----

// The IAU 1976 precession matrix P = R3(-z) R2(theta) R3(-zeta), from the mean equator and
// equinox of J2000 to those of a TT Julian date (Lieske et al. 1977; Meeus 21.2).
void CObserverDoc::PrecessionSetup(double jd, double matrix[3][3]) {
    const double t = Centuries(jd);
    const double zeta = (2306.2181 + (0.30188 + 0.017998 * t) * t) * t * kArcsecToRad;
    const double z = (2306.2181 + (1.09468 + 0.018203 * t) * t) * t * kArcsecToRad;
    const double theta = (2004.3109 - (0.42665 + 0.041833 * t) * t) * t * kArcsecToRad;
    const double sz = std::sin(zeta), cz = std::cos(zeta);
    const double sZ = std::sin(z), cZ = std::cos(z);
    const double st = std::sin(theta), ct = std::cos(theta);
    matrix[0][0] = cz * cZ * ct - sz * sZ;
    matrix[0][1] = -sz * cZ * ct - cz * sZ;
    matrix[0][2] = -cZ * st;
    matrix[1][0] = cz * sZ * ct + sz * cZ;
    matrix[1][1] = -sz * sZ * ct + cz * cZ;
    matrix[1][2] = -sZ * st;
    matrix[2][0] = cz * st;
    matrix[2][1] = -sz * st;
    matrix[2][2] = ct;
}

void CObserverDoc::PrecessXYZ(double v[3], int direction) {
    if (!m_PrecessionValid) {
        PrecessionSetup(JulianDateTDT(), m_Precession);
        m_PrecessionValid = 1;
    }
    Rotate(v, m_Precession, direction);
}

void CObserverDoc::PrecessXYZ(double v[3], double jd, int direction) {
    double matrix[3][3];
    PrecessionSetup(jd, matrix);
    m_PrecessionValid = 0;
    Rotate(v, matrix, direction);
}

void CObserverDoc::PrecessXYZ(double v[3], double matrix[3][3], int direction) {
    Rotate(v, matrix, direction);
}

void CObserverDoc::SetPrecessionValid(short valid) {
    m_PrecessionValid = valid;
}

// ---- Refraction ----
//
// Saemundsson's formula (true altitude in) and Bennett's (apparent altitude in), Meeus ch. 16,
// in arcminutes, scaled by the weather factor
// (P / 1010 mbar)(283 K / T) and returned in radians. Below -2 degrees both are held at their
// value there, so they stay finite and continuous down to the horizon's depression and beyond.
// An altitude that is not finite gives NaN.

// Refraction to add to a true (geometric) altitude h, radians.
double CObserverDoc::Refraction(double h) {
    if (!std::isfinite(h)) return std::numeric_limits<double>::quiet_NaN();
    const double hDeg = std::max(h / kDegToRad, kRefractionFloorDeg);
    const double arcmin = 1.02 / std::tan((hDeg + 10.3 / (hDeg + 5.11)) * kDegToRad) + 0.0019279;
    const double weather = (static_cast<double>(m_Pressure) / m_Temperature) * 0.280198;
    return arcmin * weather * kArcminToRad;
}

// Refraction to subtract from an apparent altitude h0, radians.
double CObserverDoc::InverseRefraction(double h0) {
    if (!std::isfinite(h0)) return std::numeric_limits<double>::quiet_NaN();
    const double hDeg = std::max(h0 / kDegToRad, kRefractionFloorDeg);
    double arcmin = 1.0 / std::tan((hDeg + 7.31 / (hDeg + 4.4)) * kDegToRad) + 0.0013515;
    arcmin -= 0.06 * std::sin((0.245 * arcmin + 13.0) * kDegToRad);
    const double weather = (static_cast<double>(m_Pressure) / m_Temperature) * 0.280198;
    return arcmin * weather * kArcminToRad;
}

// ---- Geocentric position ----

// rho sin(phi') and rho cos(phi') of the observer in equatorial radii, from the geodetic latitude
// and the height (Meeus ch. 11).
void CObserverDoc::GeocentricPosition(double& rhoSinPhi, double& rhoCosPhi) const {
    const double h = m_Height * kMetresToEarthRadii;
    const double phi = LatitudeRad();
    if (std::fabs(phi) > kNearPole) {
        rhoSinPhi = phi > 0 ? kPolarRatio + h : -(kPolarRatio + h);
        rhoCosPhi = 0.0;
        return;
    }
    const double u = std::atan(kPolarRatio * std::tan(phi));
    rhoSinPhi = kPolarRatio * std::sin(u) + h * std::sin(phi);
    rhoCosPhi = std::cos(u) + h * std::cos(phi);
}
