// What the grid and horizon tests share: an observer at a fixed place and time, charts centred on a
// place of date or a place in the sky of the observer, and the way back from a plane point to the
// coordinates of date through ERFA (eraPmat76: the IAU 1976 precession the chart uses).
#pragma once

#include "AstroHelpers.h"
#include "ClockHolder.h"
#include "CoordGrid.h"
#include "MapProjection.h"
#include "ObserverDoc.h"
#include "TestAngles.h"

#include <erfa.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace gridtest {

struct Site {
    double latitudeDeg = 50.0;  // north positive
    double longitudeDeg = 0.0;  // west positive
    int year = 2026, month = 1, day = 15, hour = 22, minute = 0;
};

inline std::unique_ptr<CObserverDoc> MakeObserver(const Site& s = {}) {
    HoldComputerClock({s.year, s.month, s.day, s.hour, s.minute, 0});
    auto doc = std::make_unique<CObserverDoc>();
    doc->SetLatitude(s.latitudeDeg);
    doc->SetLongitude(s.longitudeDeg);
    doc->SetTimeDifference(0);
    doc->SetDST(0);
    doc->SetWeather(10, 1013);
    doc->SetTime(0, s.minute, s.hour, s.day, s.month, s.year);
    return doc;
}

inline DeviceMetrics Screen(int width, int height) {
    DeviceMetrics dc;
    dc.dpiX = dc.dpiY = 96;
    dc.widthPixels = width;
    dc.heightPixels = height;
    dc.page = dc.paper = {0, 0, width, height};
    return dc;
}

// A chart of width x height pixels centred on a right ascension and declination of date (degrees),
// fieldDeg from the centre to the top edge.
inline CMapProjection ChartAt(CObserverDoc& doc, double raDeg, double decDeg, double fieldDeg,
                              int width = 800, int height = 600) {
    CMapProjection p(1, raDeg * kDeg, decDeg * kDeg, fieldDeg);
    p.SetCentreRADec(doc, raDeg * kDeg, decDeg * kDeg);
    p.m_CentreMode = CMapProjection::kCentreRADec;
    p.PrepareForDC(Screen(width, height), {0, 0, width, height}, {}, 0);
    return p;
}

// The same centred on an apparent altitude and azimuth (degrees).
inline CMapProjection ChartAtAltAz(CObserverDoc& doc, double altDeg, double azDeg, double fieldDeg,
                                   int width = 800, int height = 600) {
    CMapProjection p(0, altDeg * kDeg, azDeg * kDeg, fieldDeg);
    p.SetCentreAltAz(doc, altDeg * kDeg, azDeg * kDeg);
    p.m_CentreMode = CMapProjection::kCentreAltAz;
    p.PrepareForDC(Screen(width, height), {0, 0, width, height}, {}, 0);
    return p;
}

// A plane point back to a unit vector of the equinox of date, precessed by ERFA's IAU 1976 matrix.
inline void PlaneToDateVector(CObserverDoc& doc, const CMapProjection& p, double x, double y, double v[3]) {
    double ra = 0, dec = 0;
    p.PlaneToSky(x, y, ra, dec);
    double j2000[3];
    eraS2c(ra, dec, j2000);
    double rp[3][3];
    const double tt = doc.JulianDateTDT();
    eraPmat76(tt, 0.0, rp);
    eraRxp(rp, j2000, v);
}

inline void PlaneToDate(CObserverDoc& doc, const CMapProjection& p, double x, double y, double& ra,
                        double& dec) {
    double v[3];
    PlaneToDateVector(doc, p, x, y, v);
    eraC2s(v, &ra, &dec);
    ra = eraAnp(ra);
}

// The true (unrefracted) altitude and the azimuth of a plane point for the observer.
inline void PlaneToHorizon(CObserverDoc& doc, const CMapProjection& p, double x, double y, double& az,
                           double& alt) {
    double ra = 0, dec = 0;
    PlaneToDate(doc, p, x, y, ra, dec);
    eraHd2ae(doc.LAST() * kPi / 12.0 - ra, dec, doc.LatitudeRad(), &az, &alt);
}

// Whether a plane point is near enough to the chart to be taken back to the sky precisely: the first
// point of a line that misses the field may lie anywhere, out to the far side of the sphere, where
// the plane's scale runs to infinity.
inline bool NearTheChart(const CMapProjection& p, const GridPlanePoint& point) {
    const double h = CSkyPlane(p).HalfSize();
    return std::fabs(point.x) <= 4 * h && std::fabs(point.y) <= 4 * h;
}

// Whether a plane point lies on the edge of the window: the end of a clipped segment rather than a
// point of its line.
inline bool OnWindowEdge(const CMapProjection& p, const GridPlanePoint& point, double slack = 1.0) {
    CSkyPlane plane(p);
    const double h = plane.HalfSize() * slack;
    constexpr double kEdge = 1e-12;
    return std::fabs(std::fabs(point.x) - h) < kEdge * (1 + h) ||
           std::fabs(std::fabs(point.y) - h) < kEdge * (1 + h);
}

// The distance of an angle from the nearest multiple of step (all in the same unit).
inline double OffMultiple(double value, double step) {
    const double r = std::remainder(value, step);
    return std::fabs(r);
}

}  // namespace gridtest
