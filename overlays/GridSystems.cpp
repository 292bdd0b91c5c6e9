// The four coordinate systems of the grids: how a grid point becomes a J2000 direction, and where
// the chart centre lies in each.
#include "AstroHelpers.h"
#include "CoordGrid.h"
#include "MapProjection.h"
#include "ObserverDoc.h"
#include "SphericalMath.h"
#include "Utility.h"

#include <cmath>

using namespace sphere;

namespace {

constexpr double kRadToDeg = 180.0 / kPi;

// The spacing of a computation: the manual intervals, or the automatic tables.
void ChooseSpacing(const CCoordGrid& grid, GridSpacing automaticLat, GridSpacing automaticLon,
                   GridSpacing& lat, GridSpacing& lon) {
    if (grid.Method == 1) {
        lat = ManualSpacing(grid.Interval2Clamped());
        lon = ManualSpacing(grid.Interval1Clamped());
    } else {
        lat = automaticLat;
        lon = automaticLon;
    }
}

// ---- The B1950 galactic system ----

// Sine and cosine of 27.4 degrees, the declination of the B1950 galactic pole, to nine digits.
constexpr double kSinPole = 0.460199784, kCosPole = 0.887815385;
// B1950 equatorial -> J2000, applied as r[i] = sum over j of M[i][j] v[j].
constexpr double kB1950ToJ2000[3][3] = {
    {0.9999256782, -0.0111820611, -0.0048579477},
    {0.011182061, 0.9999374784, -0.0000271765},
    {0.0048579479, -0.0000271474, 0.9999881997},
};

void RotateB1950(double v[3]) {
    double r[3];
    for (int i = 0; i < 3; ++i)
        r[i] = kB1950ToJ2000[i][0] * v[0] + kB1950ToJ2000[i][1] * v[1] + kB1950ToJ2000[i][2] * v[2];
    v[0] = r[0];
    v[1] = r[1];
    v[2] = r[2];
}

// Galactic -> B1950 equatorial unit vector, from the sine and cosine of l - 123 degrees and of b:
// alpha = atan2(sin(l - 123), cos(l - 123) sin 27.4 - tan b cos 27.4) + 12.25 degrees,
// delta = asin(sin b sin 27.4 + cos b cos 27.4 cos(l - 123)), multiplied out by cos b.
void GalacticVectorB1950(double sinL, double cosL, double sinB, double cosB, double v[3]) {
    static const double s = std::sin(12.25 * kDegToRad), c = std::cos(12.25 * kDegToRad);
    const double x = cosB * cosL * kSinPole - sinB * kCosPole;
    const double y = cosB * sinL;
    v[0] = x * c - y * s;
    v[1] = x * s + y * c;
    v[2] = sinB * kSinPole + cosB * kCosPole * cosL;
}

}  // namespace

// ---- RA/Dec ----

CRADecGrid::CRADecGrid() : CCoordGrid({"RADecGrid", "RAInterval", "DecInterval", 60, 10, 1439, 90, 3}) {}

int CRADecGrid::Compute(CObserverDoc& observer, const CMapProjection& projection) {
    Begin(projection);
    if (!AllFinite(projection.m_RA, projection.m_Dec)) return 1;
    m_Observer = &observer;
    const double r = projection.m_CoverRadius;
    Walk walk;
    ChooseSpacing(*this, LatitudeSpacing(r * kRadToDeg),
                  RightAscensionSpacing(r, projection.m_Dec, projection.IsPoleInField()), walk.lat, walk.lon);
    walk.centreLat = projection.m_Dec * kRadToDeg;
    walk.centreLon = projection.m_RA * 12.0 / kPi * 60.0;
    walk.lonUnitsPerDegree = 4;
    walk.circleLabelKind = kLabelRA;
    walk.meridianLabelKind = kLabelDec;
    walk.referenceClip = m_Window;
    RunWalks(walk);
    m_Observer = nullptr;
    return 1;
}

void CRADecGrid::PointVector(double minutes, double sinLat, double cosLat, double v[3]) const {
    double s = 0, c = 1;
    SinCosDegrees(minutes / 4.0, s, c);
    ToVector(s, c, sinLat, cosLat, v);
    m_Observer->PrecessXYZ(v, 1);
}

// ---- Altitude and azimuth ----

CAltAzGrid::CAltAzGrid() : CCoordGrid({"AltAzGrid", "AzInterval", "AltInterval", 10, 10, 360, 180, 5}) {}

int CAltAzGrid::Compute(CObserverDoc& observer, const CMapProjection& projection) {
    Begin(projection);
    double alt = 0, az = 0;
    RADecToAltAz(observer, projection.m_RA, projection.m_Dec, alt, az);
    if (!AllFinite(alt, az)) return 1;
    m_Observer = &observer;
    const double r = projection.m_CoverRadius;
    const double theta = observer.LAST() * kPi / 12.0, phi = observer.LatitudeRad();
    m_Frame = {std::sin(theta), std::cos(theta), std::sin(phi), std::cos(phi)};

    // The azimuth span of the field: every azimuth when the zenith or the nadir is in it.
    GridSpacing azimuth{30, 5};
    const double toZenith = AngularDistance(projection.m_RA, projection.m_Dec, theta, phi);
    const double toNadir = AngularDistance(projection.m_RA, projection.m_Dec, theta + kPi, -phi);
    if (r < toZenith && r < toNadir) {
        const double q = std::sin(r) / std::cos(alt);
        if (q <= 1) azimuth = LongitudeSpacing(2.0 * std::asin(q) * kRadToDeg);
    }
    Walk walk;
    ChooseSpacing(*this, LatitudeSpacing(r * kRadToDeg), azimuth, walk.lat, walk.lon);
    walk.centreLat = alt * kRadToDeg;
    walk.centreLon = az * kRadToDeg;
    walk.circleLabelKind = kLabelAzimuth;
    walk.meridianLabelKind = kLabelAltitude;
    // The horizon is the circle of apparent altitude 0, a little below the true horizon; it runs
    // on 1% beyond the field, so that the ground painted up to it reaches the chart's edges.
    walk.referenceLatitude = -observer.InverseRefraction(0.0) * kRadToDeg;
    const double h = 1.01 * m_Window.xMax;
    walk.referenceClip = {-h, -h, h, h};
    RunWalks(walk);
    m_Observer = nullptr;
    return 1;
}

double CAltAzGrid::DrawnLatitude(int altitude) const {
    // The circles stand at their apparent altitude: refraction lifts what is above the horizon.
    if (altitude < 0) return altitude;
    return altitude - m_Observer->InverseRefraction(altitude * kDegToRad) * kRadToDeg;
}

void CAltAzGrid::PointVector(double azimuth, double sinAlt, double cosAlt, double v[3]) const {
    double sinA = 0, cosA = 1;
    SinCosDegrees(azimuth, sinA, cosA);
    m_Frame.Vector(sinA, cosA, sinAlt, cosAlt, v);
    m_Observer->PrecessXYZ(v, 1);
}

// ---- Ecliptic ----

CEclipticGrid::CEclipticGrid()
    : CCoordGrid({"EclipticGrid", "LongInterval", "LatInterval", 10, 10, 360, 180, 6}) {}

void CEclipticGrid::EquatorialToEcliptic(double ra, double dec, double epsilon, double& lambda,
                                         double& beta) {
    const double se = std::sin(epsilon), ce = std::cos(epsilon);
    lambda = std::atan2(std::sin(ra) * ce + std::tan(dec) * se, std::cos(ra));
    beta = ClampedAsin(std::sin(dec) * ce - std::cos(dec) * se * std::sin(ra));
}

int CEclipticGrid::Compute(CObserverDoc& observer, const CMapProjection& projection) {
    Begin(projection);
    if (!AllFinite(projection.m_RA, projection.m_Dec)) return 1;
    m_Observer = &observer;
    const double epsilon = observer.MeanObliquity();
    m_SinObliquity = std::sin(epsilon);
    m_CosObliquity = std::cos(epsilon);
    double lambda = 0, beta = 0;
    EquatorialToEcliptic(projection.m_RA, projection.m_Dec, epsilon, lambda, beta);
    const double r = projection.m_CoverRadius;
    Walk walk;
    ChooseSpacing(*this, LatitudeSpacing(r * kRadToDeg), LongitudeSpacing(LongitudeSpanDeg(r, beta)),
                  walk.lat, walk.lon);
    walk.centreLat = beta * kRadToDeg;
    walk.centreLon = lambda * kRadToDeg;  // -180..180: the walk may start at a negative multiple
    walk.circleLabelKind = kLabelLongitude;
    walk.meridianLabelKind = kLabelLatitude;
    walk.referenceClip = m_Window;
    RunWalks(walk);
    m_Observer = nullptr;
    return 1;
}

void CEclipticGrid::PointVector(double longitude, double sinLat, double cosLat, double v[3]) const {
    double sinL = 0, cosL = 1;
    SinCosDegrees(longitude, sinL, cosL);
    // A rotation by the obliquity about the equinox direction.
    v[0] = cosLat * cosL;
    v[1] = cosLat * sinL * m_CosObliquity - sinLat * m_SinObliquity;
    v[2] = cosLat * sinL * m_SinObliquity + sinLat * m_CosObliquity;
    m_Observer->PrecessXYZ(v, 1);
}

// ---- Galactic ----

CGalacticGrid::CGalacticGrid()
    : CCoordGrid({"GalacticGrid", "LongInterval", "LatInterval", 10, 10, 360, 180, 6}) {}

void CGalacticGrid::B1950ToGalactic(double ra, double dec, double& l, double& b) {
    const double d = 192.25 * kDegToRad - ra;
    b = ClampedAsin(std::sin(dec) * kSinPole + std::cos(dec) * kCosPole * std::cos(d));
    l = mod2pi(303.0 * kDegToRad -
               std::atan2(std::sin(d), std::cos(d) * kSinPole - std::tan(dec) * kCosPole));
}

void CGalacticGrid::GalacticToJ2000(double l, double b, double v[3]) {
    const double shifted = l - 123.0 * kDegToRad;
    GalacticVectorB1950(std::sin(shifted), std::cos(shifted), std::sin(b), std::cos(b), v);
    RotateB1950(v);
}

void CGalacticGrid::RotateB1950ToJ2000(double& ra, double& dec) {
    double v[3];
    ToVector(ra, dec, v);
    RotateB1950(v);
    FromVector(v, ra, dec);
}

int CGalacticGrid::Compute(CObserverDoc& observer, const CMapProjection& projection) {
    Begin(projection);
    double ra = projection.m_RA2000, dec = projection.m_Dec2000;
    if (!AllFinite(ra, dec)) return 1;
    // The centre in the B1950 system the grid is defined in: precessed to B1950.0.
    PrecessRADecAt(2433282.4235, observer, ra, dec, -1);
    double l = 0, b = 0;
    B1950ToGalactic(ra, dec, l, b);
    m_CentreL = l * kRadToDeg;
    m_CentreB = b * kRadToDeg;
    const double r = projection.m_CoverRadius;
    Walk walk;
    ChooseSpacing(*this, LatitudeSpacing(r * kRadToDeg), LongitudeSpacing(LongitudeSpanDeg(r, b)), walk.lat,
                  walk.lon);
    walk.centreLat = m_CentreB;
    walk.centreLon = m_CentreL;
    walk.circleLabelKind = kLabelLongitude;
    walk.meridianLabelKind = kLabelLatitude;
    walk.referenceClip = m_Window;
    RunWalks(walk);
    return 1;
}

void CGalacticGrid::PointVector(double longitude, double sinLat, double cosLat, double v[3]) const {
    double sinL = 0, cosL = 1;
    SinCosDegrees(longitude - 123.0, sinL, cosL);
    GalacticVectorB1950(sinL, cosL, sinLat, cosLat, v);
    RotateB1950(v);
}
