// The world map's projection: stereographic (azimuthal, conformal) about a chosen point of the
// Earth, scaled so that a half field in degrees fits half the height (or, printing, half the width)
// of the drawing surface. Every layer of the world map goes through it.
//
// Conventions of the whole world map: angles in radians, latitude north positive, longitude WEST
// positive (the observer's convention), so east longitudes are negative. The plane's x axis points
// west (drawn to the left) and its y axis south (drawn downwards): the plane is the usual
// stereographic plane (Snyder, Map Projections - A Working Manual, 1987, eq. 21-2 to 21-4, 20-14
// to 20-15 on the unit sphere with k0 = 1) with both axes negated.
//
// Forward, for (lon, lat) and the centre (lon0, lat0), dlon = lon - lon0:
//   cos c = sin lat0 sin lat + cos lat0 cos lat cos dlon     (c: angular distance from the centre)
//   k = 2 / (1 + cos c)
//   x = k cos lat sin dlon,  y = k (sin lat0 cos lat cos dlon - cos lat0 sin lat)
// A point 90 degrees from the centre lies on the circle of plane radius 2; the antipode is at
// infinity.
//
// Map-file block (24 bytes): f64 centre longitude (radians, west positive), f64 centre latitude
// (radians), f64 half field (degrees).
#pragma once

#include "DeviceMetrics.h"

#include <cmath>

class CBinaryReader;
class CBinaryWriter;

// The latitude band and longitude range that hold the view, for quick rejection. Longitudes are
// reduced into [0, 2 pi) before they are compared; with wraps the range runs from longMin up
// through 2 pi and on from 0 to longMax.
struct WorldGeoWindow {
    double latLow = 0, latHigh = 0;
    double longMin = 0, longMax = 0;
    bool wraps = false;
    // Whether (lon, lat) may lie in the view.
    bool Contains(double lon, double lat) const;
};

// The forward projection with the centre's sines and cosines cached: one per computation of a
// layer.
struct WorldPlaneContext {
    double lon0 = 0;
    double sinLat0 = 0, cosLat0 = 1;
    double limit = 0;  // L: the square -L <= x, y <= L holds the whole surface
    // Projects (lon, lat); cos c is returned. A point at (or next to) the antipode has no finite
    // place: x and y are then infinite, so that it lies outside every square.
    double Project(double lon, double lat, double& x, double& y) const;
    bool Inside(double x, double y) const { return std::fabs(x) <= limit && std::fabs(y) <= limit; }
};

// The distance measurement of the world map between a first click (lon1, lat1) and a second
// (lon2, lat2), radians, longitude west positive, on a sphere of 6371 km: the distance in whole
// km, and the bearing of the second point from the first in whole degrees from north through east
// (0 for coincident points or a first point at a pole; a point due north gives 360).
void MeasureWorldDistance(double lon1, double lat1, double lon2, double lat2, int& distanceKm, int& bearing);

class CWorldProjection {
public:
    static constexpr double kDefaultCentreLatDeg = 53.0;
    static constexpr double kDefaultCentreLongDeg = 2.25;
    static constexpr double kDefaultHalfField = 45.0;
    static constexpr double kMaxHalfField = 90.0;

    CWorldProjection();

    // Prepares for a device. A screen: the surface is the client rectangle, the centre its middle,
    // the half field fits half its height. A printer: the surface is the page, the half field fits
    // half the page's height (fitWidth 0) or width (fitWidth 1).
    //   yScale = (1 + cos F) / (2 sin F) x size / 2,  xScale = yScale / aspect
    // with F the half field and aspect = the device's pixel width over its height (dpiY / dpiX).
    void SetupDevice(const DeviceMetrics& dc, const DeviceRect& client, const DeviceRect& page, int fitWidth);
    // The same for an off-screen picture of width x height pixels (never a printer).
    void SetupBitmap(const DeviceMetrics& dc, int width, int height);

    // Pixel to plane: x = (centreX - px) / xScale, y = (py - centreY) / yScale.
    void PixelToPlane(double px, double py, double& x, double& y) const;
    // Plane to pixel: px = centreX - x xScale, py = centreY + y yScale, each truncated toward zero.
    // Values beyond the device's reach are held at +-1e9 pixels.
    void PlaneToPixel(double x, double y, int& px, int& py) const;
    // The inverse projection; longitude in (-pi, pi], latitude in [-pi/2, pi/2]. The plane's
    // origin gives the centre itself (brought back onto the globe, see NormalisedCentre).
    void PlaneToGeo(double x, double y, double& lon, double& lat) const;
    // The forward projection; cos c of the point is returned.
    double GeoToPlane(double lon, double lat, double& x, double& y) const;

    // True when the view reaches a pole: centreLat -+ 1.01 F passes -pi/2 or pi/2.
    bool ReachesPole() const;
    // The centre brought onto the globe: a latitude scrolled past a pole (95 degrees at lon)
    // is the same place as 85 degrees at lon + 180 degrees. Latitude in [-pi/2, pi/2], longitude
    // in (-pi, pi].
    void NormalisedCentre(double& lon, double& lat) const;
    // The band and range of the view: the cap of radius 1.05 r about the centre, where r is the
    // angular distance from the centre to the corner of the square [-L, L]^2 that the layers test
    // (so that no point the square accepts is rejected here).
    WorldGeoWindow GeoWindow() const;
    // L = 2 tan(viewRadius / 2), the half side of the square that holds the surface.
    double PlaneLimit() const;
    WorldPlaneContext PlaneContext() const;

    void WriteMapFile(CBinaryWriter& file) const;
    // Throws CFileFormatError when the block is cut short, holds a number that is not finite, or a
    // half field outside (0, 90]; nothing is changed then.
    void ReadMapFile(CBinaryReader& file);

    // ---- State (the view and the layers read it) ----
    double m_CentreLat;       // radians
    double m_CentreLong;      // radians, west positive
    double m_HalfField;       // degrees
    double m_ViewRadius = 0;  // radians: centre to the surface's corner (computed)
    int m_CentreX = 0, m_CentreY = 0;
    double m_XScale = 1, m_YScale = 1;  // pixels per plane unit
    int m_FitWidth = 0;
    double m_Aspect = 1;
    int m_Width = 0, m_Height = 0;
    DeviceRect m_Surface;
    bool m_IsPrinter = false;

private:
    void SetScales(double size, const DeviceMetrics& dc);
    void ComputeViewRadius();
};
