// The coordinate grids of the chart (document parts): RA/Dec, alt-azimuth, ecliptic and galactic.
// Each keeps its settings (labels on or off, automatic or manual spacing, two intervals) and
// computes its lines and label points on the chart's stereographic plane (GridPoint.h):
//   Lines         the main grid: every latitude circle but the reference circle, every meridian;
//   SecondLines   the reference circle: the equator, the horizon, the ecliptic, the galactic
//                 equator (the one line that can be shown alone);
//   Labels, SecondLabels  the label points along them.
//
// A computation walks the latitude circles from the one nearest the chart centre up and down, and
// the meridians east and west, stopping each walk at the first line that misses the field, so
// only the lines that meet the chart are made. A line meets the field when one of its sample
// points lies in the chart's square window or one of its segments crosses the window with both
// ends in front of the observer; the first line of the upward and the eastward walk never stops
// them (truncation toward zero may put it just beyond a narrow chart).
//
// Document block of each grid: four i16 LabelVisible, Method, Interval1, Interval2. The RA/Dec grid
// is read from version 3, the alt-azimuth grid from version 5 (both with one unused i16 after each
// interval before version 6), the ecliptic and galactic grids from version 6.
#pragma once

#include "Geometry.h"
#include "GridPoint.h"
#include "SkyPlane.h"

#include <cstdint>
#include <optional>
#include <vector>

class CBinaryReader;
class CBinaryWriter;
class CMapProjection;
class CObserverDoc;

// ---- Spacing ----

// A line spacing and the spacing of the points computed along a line, both in whole units
// (degrees; minutes of time for right ascension).
struct GridSpacing {
    int step = 30;
    int sample = 5;
    bool operator==(const GridSpacing&) const = default;
};

// Latitude-like lines by the field's covering radius (degrees).
GridSpacing LatitudeSpacing(double radiusDeg);
// Longitude-like lines of the alt-azimuth, ecliptic and galactic grids by the longitude span of
// the field (degrees; 360 for a field around a pole).
GridSpacing LongitudeSpacing(double spanDeg);
// Right-ascension lines (minutes of time) for a field of covering radius R (radians) centred at
// declination decOfDate (radians); a field with a celestial pole in it gets 120 minutes.
GridSpacing RightAscensionSpacing(double coverRadius, double decOfDate, bool poleInField);
// A manual interval: the interval itself, sample a fifth of it (at least 1).
GridSpacing ManualSpacing(int interval);
// The longitude span (degrees) of a field of covering radius R (radians) centred at latitude b
// (radians) of the ecliptic or galactic grid, with a 5% margin: 360 when a pole of the system is
// within the widened field.
double LongitudeSpanDeg(double coverRadius, double latitude);

// Sine and cosine of a whole number of degrees: exactly std::sin and std::cos of k degrees for k
// from 0 to 360 (the table every grid samples its circles with), other k taken modulo 360.
double SinDeg(int degrees);
double CosDeg(int degrees);
// Sine and cosine of an angle in degrees: from that table when the angle is whole.
void SinCosDegrees(double degrees, double& s, double& c);

// The horizontal frame of an observer: the local apparent sidereal angle theta and the latitude
// phi by their sines and cosines.
struct HorizontalFrame {
    double sinLST = 0, cosLST = 1, sinLat = 0, cosLat = 1;
    // The unit vector, on the equatorial axes of date, of the direction at azimuth A (from north
    // through east) and true altitude t.
    void Vector(double sinA, double cosA, double sinAlt, double cosAlt, double v[3]) const {
        // sin dec = sin phi sin t + cos phi cos t cos A; with the hour angle H,
        // cos dec cos H = cos phi sin t - sin phi cos t cos A and cos dec sin H = -cos t sin A;
        // the right ascension is theta - H.
        const double cosDecCosH = cosLat * sinAlt - sinLat * cosAlt * cosA;
        const double cosDecSinH = -cosAlt * sinA;
        v[0] = cosDecCosH * cosLST + cosDecSinH * sinLST;
        v[1] = cosDecCosH * sinLST - cosDecSinH * cosLST;
        v[2] = sinLat * sinAlt + cosLat * cosAlt * cosA;
    }
};

// ---- The grids ----

class CCoordGrid {
public:
    // Label kinds.
    enum : int {
        kLabelRA = 3,          // minutes of time, 0..1439
        kLabelDec = 4,         // whole degrees, signed
        kLabelAltitude = 5,    // whole degrees, signed
        kLabelAzimuth = 6,     // whole degrees, 0..359
        kLabelLongitude = 19,  // whole degrees, 0..359
        kLabelLatitude = 20,   // whole degrees, signed
    };

    virtual ~CCoordGrid() = default;

    // Writes the profile section.
    void SaveSettings() const;
    void WriteMapFile(CBinaryWriter& file) const;
    void ReadMapFile(CBinaryReader& file, int version);

    int LineCount() const { return static_cast<int>(Lines.size() + SecondLines.size()); }
    // The spacing of the last computation: latitude lines (degrees) and longitude lines (degrees,
    // or minutes of time for the RA/Dec grid).
    GridSpacing LatitudeStep() const { return m_LatSpacing; }
    GridSpacing LongitudeStep() const { return m_LonSpacing; }

    // The clamped interval of a setting: the dialog's range.
    int Interval1Clamped() const;
    int Interval2Clamped() const;
    int Interval1High() const { return m_Interval1High; }
    int Interval2High() const { return m_Interval2High; }

    std::vector<GridPlanePoint> Lines, SecondLines, Labels, SecondLabels;
    int16_t LabelVisible = 1;
    int16_t Method = 0;     // 0 automatic spacing, 1 manual
    int16_t Interval1 = 0;  // longitude-like lines: minutes of time (RA/Dec), else degrees
    int16_t Interval2 = 0;  // latitude-like lines, degrees

protected:
    struct Settings {
        const char* section;
        const char* key1;
        const char* key2;
        int default1, default2;
        int high1, high2;  // ranges 1..high of the two intervals
        int firstVersion;  // the first map-file version that holds the block
    };
    explicit CCoordGrid(const Settings& settings);

    // A grid point in the grid's own coordinates -> unit vector on J2000 axes. The longitude in
    // the grid's longitude unit (degrees, or minutes of time), the latitude by its sine and cosine.
    virtual void PointVector(double longitude, double sinLat, double cosLat, double v[3]) const = 0;
    // The latitude at which a circle or label of the given latitude is drawn (the alt-azimuth grid
    // draws its circles at their apparent altitude), degrees in and out.
    virtual double DrawnLatitude(int latitude) const { return latitude; }

    // What a walk needs: the spacings, the centre in the grid's coordinates, the label kinds and
    // the number of longitude units in a turn.
    struct Walk {
        GridSpacing lat, lon;
        double centreLat = 0;  // degrees
        double centreLon = 0;  // longitude units
        int lonUnitsPerDegree = 1;
        int circleLabelKind = 0, meridianLabelKind = 0;
        double referenceLatitude = 0;  // degrees: where the reference circle is drawn
        ClipBox referenceClip;         // its clip box
    };
    // Empties the arrays and sets up the plane for the projection.
    void Begin(const CMapProjection& projection);
    void RunWalks(const Walk& walk);

    // One line: `count` points, the i-th a unit vector from point(i, v); true when it met the field.
    template <class Point>
    bool AddLine(std::vector<GridPlanePoint>& out, const ClipBox& clip, int count, Point&& point);
    // A label point of the kind and value at the direction, when it lies in the window.
    void AddLabel(std::vector<GridPlanePoint>& out, int kind, int value, const double v[3]);

    bool AddLatitudeCircle(std::vector<GridPlanePoint>& out, const ClipBox& clip, double latitudeDeg,
                           int sample);
    void AddLongitudeLabels(std::vector<GridPlanePoint>& out, double latitudeDeg, const Walk& walk);
    bool AddLongitudeLine(double longitude, int sample);
    void AddLatitudeLabels(double longitude, const Walk& walk);
    void AddLatitudeCircles(const Walk& walk);
    void AddLongitudeLines(const Walk& walk);

    std::optional<CSkyPlane> m_Plane;
    ClipBox m_Window;  // the plane limit: the square of half size rho
    GridSpacing m_LatSpacing, m_LonSpacing;
    int m_LonUnitsPerDegree = 1;
    Settings m_Settings;
    int m_Interval1High, m_Interval2High;
};

// Right ascension and declination of the equinox of date. Interval1 = RAInterval (minutes of
// time), Interval2 = DecInterval; profile section "RADecGrid".
class CRADecGrid : public CCoordGrid {
public:
    CRADecGrid();
    // Rebuilds the four arrays for the observer's date and the chart; returns 1.
    int Compute(CObserverDoc& observer, const CMapProjection& projection);

protected:
    void PointVector(double minutes, double sinLat, double cosLat, double v[3]) const override;

private:
    CObserverDoc* m_Observer = nullptr;
};

// Altitude and azimuth for the observer's place and time; the circles at their apparent
// altitude, the horizon (apparent altitude 0) as the reference circle. Interval1 = AzInterval,
// Interval2 = AltInterval; profile section "AltAzGrid".
class CAltAzGrid : public CCoordGrid {
public:
    CAltAzGrid();
    int Compute(CObserverDoc& observer, const CMapProjection& projection);

protected:
    void PointVector(double azimuth, double sinAlt, double cosAlt, double v[3]) const override;
    double DrawnLatitude(int altitude) const override;

private:
    CObserverDoc* m_Observer = nullptr;
    HorizontalFrame m_Frame;
};

// Ecliptic longitude and latitude of the mean equinox and ecliptic of date. Interval1 =
// LongInterval, Interval2 = LatInterval; profile section "EclipticGrid".
class CEclipticGrid : public CCoordGrid {
public:
    CEclipticGrid();
    int Compute(CObserverDoc& observer, const CMapProjection& projection);
    // The ecliptic longitude and latitude (radians; longitude in -pi..pi) of a right ascension and
    // declination of date, for the obliquity epsilon.
    static void EquatorialToEcliptic(double ra, double dec, double epsilon, double& lambda, double& beta);

protected:
    void PointVector(double longitude, double sinLat, double cosLat, double v[3]) const override;

private:
    CObserverDoc* m_Observer = nullptr;
    double m_SinObliquity = 0, m_CosObliquity = 1;
};

// Galactic longitude and latitude of the B1950 galactic system, brought to J2000. Interval1 =
// LongInterval, Interval2 = LatInterval; profile section "GalacticGrid".
class CGalacticGrid : public CCoordGrid {
public:
    CGalacticGrid();
    int Compute(CObserverDoc& observer, const CMapProjection& projection);
    // B1950 equatorial (radians) -> J2000, by the fixed rotation of the grid.
    static void RotateB1950ToJ2000(double& ra, double& dec);
    // Galactic (radians) -> unit vector on J2000 axes.
    static void GalacticToJ2000(double l, double b, double v[3]);
    // The galactic longitude (0..2 pi) and latitude of a B1950 right ascension and declination.
    static void B1950ToGalactic(double ra, double dec, double& l, double& b);
    double CentreLongitudeDeg() const { return m_CentreL; }
    double CentreLatitudeDeg() const { return m_CentreB; }

protected:
    void PointVector(double longitude, double sinLat, double cosLat, double v[3]) const override;

private:
    double m_CentreL = 0, m_CentreB = 0;  // degrees
};

// ---- Implementation of the template ----

template <class Point>
bool CCoordGrid::AddLine(std::vector<GridPlanePoint>& out, const ClipBox& clip, int count, Point&& point) {
    CClippedPolyline line = CClippedPolyline::ForGridLine(m_Window, clip);
    auto append = [&out](double x, double y, int pen) { out.push_back({pen, x, y}); };
    for (int i = 0; i < count; ++i) {
        double v[3];
        point(i, v);
        const SkyPlanePoint p = m_Plane->ProjectVector(v);
        if (i == 0)
            line.StartLine(p.X, p.Y, p.InFront(), append);
        else
            line.LineTo(p.X, p.Y, p.InFront(), append);
    }
    return line.AnyInside();
}
