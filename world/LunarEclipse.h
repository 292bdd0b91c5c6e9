// The lunar eclipse engine: the Moon's place relative to the centre of the Earth's shadow and the
// shadow's radii at the Moon's distance, sampled from the program's own Sun and Moon every 15
// minutes over eight hours and fitted by cubics in time; from them greatest eclipse, the umbral
// and penumbral magnitudes and the seven contacts, with the Moon's declination, Greenwich hour
// angle and the position angle at each.
//
// The shadow radii follow the Explanatory Supplement to the Astronomical Ephemeris (1961): the
// Earth's parallax reduced by 0.99834 for its flattening and the radii enlarged by 1/50 for the
// atmosphere (Chauvenet's rule).
//
// Units: x, y (the Moon's offset from the shadow centre: x towards increasing right ascension, y
// north) and radii in arcseconds; angles in radians; times in hours t from the epoch T0 (a
// Julian date in dynamical time). Results go back to UT as T0 - DeltaT/86400 + t/24.
//
// Calling order: construct; set m_DeltaT; ComputeElements at the list time + DeltaT/86400;
// Circumstances. One object serves one eclipse.
#pragma once

#include "EclipseBodies.h"

#include <cstdint>

class CObserverDoc;
class CSolarSystem;

struct LunarShadowSample {
    double x = 0, y = 0;                                           // arcseconds
    double penumbraPlusSD = 0, umbraPlusSD = 0, umbraMinusSD = 0;  // arcseconds
    double dec = 0;                                                // the Moon's declination
    double gha = 0;  // the Moon's Greenwich hour angle (mean sidereal time), 0..2 pi
};

// Indices of the seven instants of LunarEclipseCircumstances.
enum LunarEclipseInstant {
    kLunarGreatest = 0,
    kLunarP1 = 1,
    kLunarP4 = 2,
    kLunarU1 = 3,
    kLunarU4 = 4,
    kLunarU2 = 5,
    kLunarU3 = 6
};

inline constexpr double kLunarNoContact = 999;

struct LunarEclipseCircumstances {
    int16_t type = 0;  // 0 none, 1 penumbral, 2 partial, 3 total
    double umbralMagnitude = 0;
    double penumbralMagnitude = 0;
    double time[7] = {};           // hours from T0; 999 for a contact that does not occur
    double positionAngle[7] = {};  // 0..2 pi
    double dec[7] = {};            // the Moon's declination
    double gha[7] = {};            // the Moon's Greenwich hour angle, (-pi, pi], west positive
};

class CLunarEclipse {
public:
    // Not fitted; MoonLong and MoonLat from profile section "Eclipse".
    CLunarEclipse();

    // One sample at jd (TT); with keepSemiDiameter the Moon's semi-diameter becomes m_S. False
    // (sample unchanged) when the places cannot be had or are not numbers.
    bool ShadowElementsAt(CObserverDoc& doc, CSolarSystem& ss, double jd, LunarShadowSample& sample,
                          bool keepSemiDiameter);
    bool ShadowElementsAt(CObserverDoc& doc, const EclipseBodyPlaces& places, double jd,
                          LunarShadowSample& sample, bool keepSemiDiameter);

    // Fits once (later calls do nothing): 33 samples over jd +- 4 hours, T0 = jd (TT).
    void ComputeElements(CObserverDoc& doc, CSolarSystem& ss, double jd);
    void ComputeElements(CObserverDoc& doc, const EclipseEphemeris& ephemeris, double jd);

    // Evaluates the cubics at t hours from T0 into the m_e* fields.
    void EvaluateElements(double t);

    // Fills the circumstances; always returns true. Without a fit (the places could not be had)
    // the type is 0, every time 999 and both magnitudes -1.
    bool Circumstances(CObserverDoc& doc, LunarEclipseCircumstances& result);

    // ---- State ----
    uint8_t m_ElementsFitted = 0;
    double m_DeltaT = 0;                         // seconds
    double m_MoonLong = 0.5, m_MoonLat = -0.25;  // arcseconds
    double m_T0 = 0;
    // Cubics in t: x, y, penumbra + s, umbra + s, umbra - s, the Moon's declination and GHA.
    double m_Poly[7][4] = {};
    double m_Theta = 0;  // the Earth's rotation during DeltaT, radians
    double m_S = 0;      // the Moon's semi-diameter at the epoch, arcseconds
    // The last evaluation.
    double m_ex = 0, m_ey = 0, m_em = 0;
    double m_ePenumbra = 0, m_eUmbraPlus = 0, m_eUmbraMinus = 0;
    double m_eDec = 0, m_eGha = 0;
    double m_exp = 0, m_eyp = 0;
};
