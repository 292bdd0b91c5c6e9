// The NORAD orbit models of Spacetrack Report No. 3 (Hoots & Roehrich 1980) with the WGS-72
// constants: SGP4 for near-Earth orbits (period below 225 minutes) and SDP4, with its lunar-solar
// and resonance terms, for deep-space orbits. One object propagates one satellite at a time and
// also carries the observer geometry whose last results (look angles, eclipse state, Sun vector)
// it keeps.
//
// Calling order: construct; SetElements; any number of Propagate / PropagateAtJD calls;
// SetElements again for another satellite. The first propagation after SetElements runs the
// model's initialisation. All model state, including the resonance integrator and the cached
// lunar-solar terms, belongs to the object: propagators never share state.
//
// Output frame: true equator, mean equinox of date (TEME). Raw output is in Earth radii and
// Earth radii per minute; ToKilometres converts to km and km/s.
//
// Published corrections built in, each changing nothing where the report's code is sound:
// - the node recomputed by the Lyddane modification is kept continuous with the secular node
//   when the argument of perigee is derived from it (a 2 pi jump across 0 / 2 pi would otherwise
//   throw the satellite by 2 pi (1 - cos i) along its orbit: thousands of km for a geostationary
//   satellite of 10 degrees inclination);
// - each Newton step of Kepler's equation is limited to 0.95 rad, so that the capped iteration
//   also converges for eccentricities near 1 (Vallado et al. 2006, AIAA 2006-6753);
// - the drag terms that divide by the eccentricity are dropped for an exactly circular orbit
//   (their contribution vanishes as e -> 0), and the long-period coefficient that divides by
//   1 + cos i is kept finite for a retrograde equatorial orbit.
#pragma once

#include "SatelliteConstants.h"
#include "SatelliteElements.h"
#include "SatelliteGeometry.h"

#include <cstdint>

class CSgp4Propagator {
public:
    CSgp4Propagator();

    // Takes the element set of one satellite; chooses SDP4 when its period is 225 minutes or more.
    // Returns the propagator to the state "not initialised".
    void SetElements(const SatelliteElements& elements);

    // Position (Earth radii) and velocity (Earth radii per minute) at tsince minutes after the
    // epoch (negative before it). Returns false, with zero vectors, when no usable element set was
    // given, when tsince is not finite or, for a resonant deep-space orbit, more than 1e8 minutes
    // (190 years) from epoch (the integrator would take that many 720-minute steps), and false
    // when the model's result is not a number (an orbit that drag has decayed beyond the model's
    // range).
    bool Propagate(double tsince, EciVector& position, EciVector& velocity);
    // The same at a UT Julian date: tsince = (jd - epoch Julian date) x 1440.
    bool PropagateAtJD(double jd, EciVector& position, EciVector& velocity);
    // Leaves the model's state as Propagate(tsince) would, without working out the position: the
    // deep-space model's lunar-solar terms, reused over half an hour, depend on the times of the
    // propagations before, so a caller that leaves out times (whose positions it knows it does
    // not need) follows each of them with this, to keep later positions to the last digit. (The
    // resonance integrator steps alike whether or not it sees the times in between, as long as
    // the times run one way.)
    void Follow(double tsince);
    void FollowAtJD(double jd) { Follow((jd - m_EpochJD) * 1440.0); }
    // Earth radii -> km, Earth radii per minute -> km/s, and the magnitudes of both.
    static void ToKilometres(EciVector& position, EciVector& velocity);

    // Greenwich sidereal angle (rad) at an epoch in the yyddd.ddd form; also stores the days since
    // 1950 January 0.0 UT that the deep-space terms count from.
    double ThetaGAtEpoch(double epoch);

    // ---- Observer geometry (km, km/s, rad; UT Julian dates) ----

    // The right ascension of an observer's meridian at a UT Julian date with its sine and cosine
    // (the same for every satellite: callers with many satellites work it out once per instant).
    struct Meridian {
        double ra = 0, sinRA = 0, cosRA = 0;
    };
    static Meridian MeridianAt(const GeodeticPoint& observer, double jd);
    // The observer's inertial position and velocity; stores the right ascension of the
    // observer's meridian in the point.
    void ObserverPosition(GeodeticPoint& observer, double jd, EciVector& position, EciVector& velocity);
    void ObserverPosition(GeodeticPoint& observer, const Meridian& meridian, EciVector& position,
                          EciVector& velocity);
    // Azimuth, refracted elevation, range and range rate of a satellite; sets the above-horizon
    // flag and keeps the observer position and the range vector.
    LookAngleSet LookAngles(const EciVector& position, const EciVector& velocity, GeodeticPoint& observer,
                            double jd);
    LookAngleSet LookAngles(const EciVector& position, const EciVector& velocity, GeodeticPoint& observer,
                            const Meridian& meridian);
    // Topocentric right ascension (0..2 pi) and declination, equator and equinox of date, of the
    // last range vector.
    void TopocentricRADec(double& ra, double& dec) const;
    // The Sun's elevation (rad) for the observer, refracted when not negative.
    double SunElevation(GeodeticPoint& observer, double jd);
    // Eclipse state of a satellite position: SatSunlit, SatPenumbral or SatUmbral; keeps the Sun vector.
    int EclipseState(const EciVector& position, double jd);
    // The same with the Sun vector of that time (SunPosition) given.
    int EclipseStateInSun(const EciVector& position, const EciVector& sun);

    // ---- Results and state ----
    bool IsAboveHorizon() const { return m_AboveHorizon != 0; }
    int LastEclipseState() const { return m_EclipseState; }
    const EciVector& LastSunVector() const { return m_SunVector; }
    const EciVector& LastObserverPosition() const { return m_ObserverPosition; }
    // Of the last ObserverPosition: the unit vector of the observer's zenith (geodetic).
    double ZenithX() const { return m_ObserverTerms.cosLat * m_CosMeridian; }
    double ZenithY() const { return m_ObserverTerms.cosLat * m_SinMeridian; }
    double ZenithZ() const { return m_ObserverTerms.sinLat; }
    const EciVector& LastRangeVector() const { return m_RangeVector; }
    bool IsDeepSpace() const { return m_DeepSpace != 0; }
    bool IsInitialised() const { return m_Initialised != 0; }
    // After initialisation: perigee height (km) and whether SGP4 uses its simplified drag form.
    double PerigeeKm() const { return m_PerigeeKm; }
    bool UsesSimplifiedDrag() const { return m_Simple != 0; }
    // After initialisation: the rate (rad per minute) of the secular node, drag included, at a UT
    // Julian date.
    double NodeRateAtJD(double jd) const { return m_Xnodot + 2.0 * m_Xnodcf * (jd - m_EpochJD) * 1440.0; }
    // After initialisation: the density parameter s4 of the drag terms, km above the surface.
    double DragS4Km() const { return (m_S4 - 1.0) * SatEarthRadiusKm; }

private:
    void Initialise();
    void Sgp4(double tsince, EciVector& position, EciVector& velocity);
    void Sdp4(double tsince, EciVector& position, EciVector& velocity);
    // Long-period periodics, Kepler's equation, short-period periodics and the orientation
    // vectors, shared by both models.
    void FinishPosition(double a, double e, double omega, double xl, double xnode, double xinc,
                        EciVector& position, EciVector& velocity) const;
    void DeepSpaceInit(double eosq, double sinio, double cosio, double betao, double theta2, double sing,
                       double cosg, double betao2);
    void DeepSpaceSecular(double tsince, double& xll, double& omgasm, double& xnodes, double& em,
                          double& xinc, double& xn);
    void DeepSpacePeriodic(double tsince, double& em, double& xinc, double& omgasm, double& xnodes,
                           double& xll);
    void UpdateLunarSolar(double tsince);
    // One evaluation of the resonance rates at the integrator's state.
    void ResonanceRates(double& xndot, double& xnddt, double& xldot) const;
    // The same, kept for the state they were worked out at: the state moves only every 720
    // minutes, while the Taylor step of every propagation in between asks for the rates again.
    void ResonanceRatesAtState(double& xndot, double& xnddt, double& xldot);

    // ---- Element set ----
    int32_t m_CatalogNumber = 0;
    double m_Epoch = 0;          // yyddd.ddd
    double m_EpochJD = 0;        // UT
    double m_DaysSince1950 = 0;  // days since 1950 January 0.0 UT (deep-space initialisation)
    double m_Bstar = 0;
    double m_Inclination = 0;
    double m_Node = 0;
    double m_Eccentricity = 0;
    double m_ArgPerigee = 0;
    double m_MeanAnomaly = 0;
    double m_MeanMotion = 0;  // rad/min, Kozai
    double m_Xke = 0;
    double m_Qoms2t = 0;
    uint8_t m_DeepSpace = 0;
    uint8_t m_Initialised = 0;
    uint8_t m_Usable = 0;  // an element set that the model can propagate was given

    // ---- Geometry results ----
    // The observer's terms that do not change with time, for the latitude and height they were
    // worked out for (compared bit for bit; not numbers until the first observer).
    struct ObserverTerms {
        double latitude = 0, height = 0;
        bool known = false;
        double sinLat = 0, cosLat = 0, achcp = 0, z = 0;
    };
    // The terms for an observer, worked out again only when the observer changed.
    const ObserverTerms& TermsFor(const GeodeticPoint& observer);
    ObserverTerms m_ObserverTerms;
    // Sine and cosine of the meridian's right ascension of the last ObserverPosition.
    double m_SinMeridian = 0, m_CosMeridian = 0;
    uint8_t m_AboveHorizon = 0;
    int16_t m_EclipseState = 0;
    EciVector m_SunVector;
    EciVector m_ObserverPosition;
    EciVector m_RangeVector;

    // ---- Values derived at initialisation (both models) ----
    double m_Aodp = 0, m_Xnodp = 0, m_PerigeeKm = 0, m_S4 = 0;
    double m_Cosio = 0, m_Sinio = 0, m_X3thm1 = 0, m_X1mth2 = 0, m_X7thm1 = 0;
    double m_Eta = 0, m_C1 = 0, m_C4 = 0, m_C5 = 0;
    double m_Xmdot = 0, m_Omgdot = 0, m_Xnodot = 0, m_Xnodcf = 0, m_T2cof = 0;
    double m_Xlcof = 0, m_Aycof = 0;
    // SGP4 only
    uint8_t m_Simple = 0;
    double m_Omgcof = 0, m_Xmcof = 0, m_Delmo = 0, m_Sinmo = 0;
    double m_D2 = 0, m_D3 = 0, m_D4 = 0, m_T3cof = 0, m_T4cof = 0, m_T5cof = 0;

    // ---- Deep space: initialisation results ----
    double m_SemiAxisAtXnodp = 0;  // (xke / Brouwer mean motion)^(2/3)
    double m_Thgr = 0;             // Greenwich sidereal angle at epoch
    double m_Xqncl = 0;            // epoch inclination
    double m_Siniq = 0, m_Cosiq = 0;
    double m_Omegaq = 0, m_OmgdtDs = 0;
    double m_Sse = 0, m_Ssi = 0, m_Ssl = 0, m_Ssh = 0, m_Ssg = 0;  // lunar-solar secular rates
    double m_Se2 = 0, m_Se3 = 0, m_Si2 = 0, m_Si3 = 0, m_Sl2 = 0, m_Sl3 = 0, m_Sl4 = 0;
    double m_Sgh2 = 0, m_Sgh3 = 0, m_Sgh4 = 0, m_Sh2 = 0, m_Sh3 = 0;  // solar periodic coefficients
    double m_Ee2 = 0, m_E3 = 0, m_Xi2 = 0, m_Xi3 = 0, m_Xl2 = 0, m_Xl3 = 0, m_Xl4 = 0;
    double m_Xgh2 = 0, m_Xgh3 = 0, m_Xgh4 = 0, m_Xh2 = 0, m_Xh3 = 0;  // lunar periodic coefficients
    double m_Zmos = 0, m_Zmol = 0;
    // Resonance
    uint8_t m_Resonant = 0, m_Synchronous = 0;
    double m_Del1 = 0, m_Del2 = 0, m_Del3 = 0;
    double m_D2201 = 0, m_D2211 = 0, m_D3210 = 0, m_D3222 = 0, m_D4410 = 0, m_D4422 = 0;
    double m_D5220 = 0, m_D5232 = 0, m_D5421 = 0, m_D5433 = 0;
    double m_Xlamo = 0, m_Xfact = 0, m_Xnq = 0;
    // ---- Deep space: state that changes with propagation ----
    double m_Atime = 0, m_Xli = 0, m_Xni = 0;  // resonance integrator
    // The rates of the last ResonanceRatesAtState and the state (bits of m_Xli, m_Xni, m_Atime)
    // they belong to; none after SetElements.
    struct ResonanceRateMemo {
        bool known = false;
        uint64_t xli = 0, xni = 0, atime = 0;
        double xndot = 0, xnddt = 0, xldot = 0;
    };
    ResonanceRateMemo m_Rates;
    double m_Savtsn = 0;                                         // tsince of the last lunar-solar evaluation
    double m_Pe = 0, m_Pinc = 0, m_Pl = 0, m_Pgh = 0, m_Ph = 0;  // lunar-solar periodics
};
