// The Sun and the Moon over the hours of one eclipse, as the eclipse search reads them.
//
// The engines sample the bodies every 15 minutes over some eight hours, and the lunar search asks
// for the Moon's altitude at each contact. Evaluating the full series for each sample is what made
// a long search slow; the places change smoothly over a few hours, so the series are evaluated at
// a few Chebyshev nodes around the eclipse (the Sun at 4, the Moon at 6, within 6 hours either
// way) and the samples interpolated between them. Over that window the interpolated places agree
// with the full series within 0.0002 arcsecond (world/tests); a grazing partial eclipse, whose
// contacts move most for a small error of place, needs that much. An instant outside the window,
// or a window whose nodes could not be had, falls back to the full series.
#pragma once

#include "EclipseBodies.h"

class CObserverDoc;
class CSolarSystem;

class CEclipseSearchBodies {
public:
    static constexpr int kSunNodes = 4;
    static constexpr int kMoonNodes = 6;
    static constexpr double kHalfWindowDays = 0.25;

    // Evaluates the series at the nodes around centre (Julian date, TT). Keeps references to doc
    // and ss: it must not outlive them.
    CEclipseSearchBodies(CObserverDoc& doc, CSolarSystem& ss, double centre);
    // Ephemeris() refers to the object: it stays where it was made.
    CEclipseSearchBodies(const CEclipseSearchBodies&) = delete;
    CEclipseSearchBodies& operator=(const CEclipseSearchBodies&) = delete;

    // True when the nodes were had and jd lies within the window.
    bool Covers(double jd) const;

    // The apparent geocentric places at jd (TT), interpolated or from the full series.
    bool Places(double jd, EclipseBodyPlaces& places);
    // The Moon's topocentric altitude for the observer at jd (TT), radians, refracted as the solar
    // system's records are.
    bool MoonAltitude(double jd, double& altitude);

    // Places as an EclipseEphemeris for the engines; it refers to this object.
    EclipseEphemeris Ephemeris();

    // Instants served by the full series after the nodes (outside the window).
    int FullSeriesCalls() const { return m_FullSeriesCalls; }

private:
    bool MoonGeocentric(double jd, double& ra, double& dec, double& distanceKm);

    CObserverDoc& m_Doc;
    CSolarSystem& m_SolarSystem;
    double m_Centre = 0;
    bool m_Valid = false;
    int m_FullSeriesCalls = 0;
    // Chebyshev coefficients. Sun: ra (unwrapped), dec, distance AU, parallax, semi-diameter;
    // Moon: ra (unwrapped), dec, distance km, parallax, semi-diameter.
    double m_Sun[5][kSunNodes] = {};
    double m_Moon[5][kMoonNodes] = {};
};
