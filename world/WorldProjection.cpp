/*
 * Places longitudes and latitudes on a plane about the map's centre, takes plane points on to
 * pixels, and reverses both steps. SetupDevice or SetupBitmap must run first: they fix the
 * surface, then the scales, then the view radius, each computed from the one before. PlaneLimit,
 * PlaneContext and GeoWindow all rest on that radius, so a setup call is needed again after the
 * half field or the surface changes. The centre can move without one, but contexts and windows
 * already handed out keep the old centre.
 */
#include "WorldProjection.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "Utility.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kHalfPi = 0.5 * kPi;
constexpr double kDeg = kPi / 180.0;
constexpr double kPixelReach = 1e9;

// Reduces into (-pi, pi].
double SignedAngle(double a) {
    a = mod2pi(a);
    return a > kPi ? a - kTwoPi : a;
}

// Converting a double outside int's range is undefined, so values are held at 1e9, which a 32-bit
// int can carry. The infinite coordinates Project gives near the antipode end up at this bound.
int TruncatePixel(double v) {
    if (!(v > -kPixelReach)) return -static_cast<int>(kPixelReach);  // NaN too
    if (v > kPixelReach) return static_cast<int>(kPixelReach);
    return static_cast<int>(v);
}
}  // namespace

// Spherical law of cosines. From (0, 0) to a point on the equator 90 degrees east (lon2 = -pi/2),
// cosd is 0, d is pi/2, the distance 10008 km and the bearing 90.
void MeasureWorldDistance(double lon1, double lat1, double lon2, double lat2, int& distanceKm, int& bearing) {
    const double cosd =
        std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(lon1 - lon2);
    // Rounding can carry the cosine just past 1 for nearly coincident points, and acos would then
    // give NaN.
    const double d = std::acos(std::clamp(cosd, -1.0, 1.0));
    distanceKm = NearestInt(d * 6371.0);
    const double sinD = std::sin(d);
    if (d == 0.0 || std::cos(lat1) == 0.0 || sinD == 0.0) {
        bearing = 0;
        return;
    }
    // The arc cosine of this gives only 0 to 180 degrees, the same for east and west; the sign of
    // the longitude difference picks the side afterwards.
    const double cosT = (std::sin(lat2) - std::sin(lat1) * std::cos(d)) / (std::cos(lat1) * sinD);
    const int t = NearestInt(std::acos(std::clamp(cosT, -1.0, 1.0)) / kDeg);
    // West positive: a smaller longitude lies east; the difference is taken the short way round,
    // so that a second point across the 180th meridian is not put on the wrong side.
    bearing = std::remainder(lon2 - lon1, kTwoPi) < 0.0 ? t : 360 - t;
}

// Bounds are inclusive. With wraps, longMin 6.0 and longMax 0.3, longitudes 6.1 and 0.1 pass while
// 3.0 fails.
bool WorldGeoWindow::Contains(double lon, double lat) const {
    if (lat < latLow || lat > latHigh) return false;
    const double l = mod2pi(lon);
    if (wraps) return !(longMax < l && l < longMin);
    return !(l < longMin || l > longMax);
}

double WorldPlaneContext::Project(double lon, double lat, double& x, double& y) const {
    // Needs no reduction, since only its sine and cosine are used.
    const double dl = lon - lon0;
    const double sinLat = std::sin(lat), cosLat = std::cos(lat);
    const double cosDl = std::cos(dl);
    const double cosc = sinLat0 * sinLat + cosLat0 * cosLat * cosDl;
    const double denominator = 1.0 + cosc;
    // Written as a negation so that NaN is caught too. The threshold cuts off points within about
    // 1.4e-6 radians of the antipode.
    if (!(denominator > 1e-12)) {
        x = y = HUGE_VAL;
        return cosc;
    }
    const double k = 2.0 / denominator;
    x = k * cosLat * std::sin(dl);
    y = k * (sinLat0 * cosLat * cosDl - cosLat0 * sinLat);
    return cosc;
}

CWorldProjection::CWorldProjection()
    : m_CentreLat(kDefaultCentreLatDeg * kDeg),
      m_CentreLong(kDefaultCentreLongDeg * kDeg),
      m_HalfField(kDefaultHalfField) {}

void CWorldProjection::SetScales(double size, const DeviceMetrics& dc) {
    const double f = m_HalfField * kDeg;
    // Half the size divided by the plane radius of the half field, 2 sin F / (1 + cos F). For 45
    // degrees that radius is 0.828, so a height of 1080 gives about 652 pixels per unit.
    m_YScale = (1.0 + std::cos(f)) / (2.0 * std::sin(f)) * (size / 2.0);
    // ASPECTX / ASPECTY of the device: the pixel's width over its height.
    m_Aspect = dc.dpiX > 0 && dc.dpiY > 0 ? static_cast<double>(dc.dpiY) / dc.dpiX : 1.0;
    m_XScale = m_YScale / m_Aspect;
}

void CWorldProjection::SetupDevice(const DeviceMetrics& dc, const DeviceRect& client, const DeviceRect& page,
                                   int fitWidth) {
    m_IsPrinter = dc.isPrinter;
    m_FitWidth = m_IsPrinter ? fitWidth : 0;
    m_Surface = m_IsPrinter ? page : client;
    m_Width = m_Surface.Width();
    m_Height = m_Surface.Height();
    m_CentreX = m_Surface.left + m_Width / 2;
    m_CentreY = m_Surface.top + m_Height / 2;
    SetScales(m_FitWidth ? m_Width : m_Height, dc);
    ComputeViewRadius();
}

void CWorldProjection::SetupBitmap(const DeviceMetrics& dc, int width, int height) {
    m_IsPrinter = false;
    m_FitWidth = 0;
    m_Surface = DeviceRect{0, 0, width, height};
    m_Width = width;
    m_Height = height;
    m_CentreX = width / 2;
    m_CentreY = height / 2;
    SetScales(height, dc);
    ComputeViewRadius();
}

void CWorldProjection::ComputeViewRadius() {
    // The corner of the surface, as a plane point; its angular distance from the centre is
    // 2 atan(rho / 2) (the inverse of rho = 2 tan(c / 2)).
    const double x = m_Width / 2.0 / m_XScale, y = m_Height / 2.0 / m_YScale;
    const double rho = std::sqrt(x * x + y * y);
    // A surface of no size gives 0 / 0 above; the whole globe then counts as in view.
    m_ViewRadius = std::isfinite(rho) ? 2.0 * std::atan(rho / 2.0) : kPi;
}

void CWorldProjection::PixelToPlane(double px, double py, double& x, double& y) const {
    x = (m_CentreX - px) / m_XScale;
    y = (py - m_CentreY) / m_YScale;
}

void CWorldProjection::PlaneToPixel(double x, double y, int& px, int& py) const {
    px = TruncatePixel(m_CentreX - x * m_XScale);
    py = TruncatePixel(m_CentreY + y * m_YScale);
}

void CWorldProjection::NormalisedCentre(double& lon, double& lat) const {
    // Latitude reduced into (-pi, pi]; past a pole it comes back down on the other side.
    double phi = SignedAngle(m_CentreLat);
    double lambda = m_CentreLong;
    if (phi > kHalfPi) {
        phi = kPi - phi;
        lambda += kPi;
    } else if (phi < -kHalfPi) {
        // A centre at -95 degrees becomes -85 on the opposite meridian.
        phi = -kPi - phi;
        lambda += kPi;
    }
    lat = phi;
    lon = SignedAngle(lambda);
}

void CWorldProjection::PlaneToGeo(double x, double y, double& lon, double& lat) const {
    const double halfRho = std::sqrt((x * x + y * y) / 4.0);
    // The origin has no direction, so the centre is returned without the trigonometry.
    if (halfRho == 0.0) {
        NormalisedCentre(lon, lat);
        return;
    }
    const double theta = 2.0 * std::atan(halfRho);
    const double alpha = std::atan2(y, x);
    const double sinT = std::sin(theta), cosT = std::cos(theta);
    const double sinA = std::sin(alpha), cosA = std::cos(alpha);
    // The centre's colatitude chi0 = pi/2 - lat0: cos chi0 = sin lat0, sin chi0 = cos lat0.
    const double cosChi0 = std::sin(m_CentreLat), sinChi0 = std::cos(m_CentreLat);
    // The y axis points south, hence the minus: a point below the centre gets a larger colatitude.
    const double cosChi = std::clamp(cosT * cosChi0 - sinT * sinA * sinChi0, -1.0, 1.0);
    const double chi = std::acos(cosChi);
    // Both arguments carry the factor 1 / sin chi of the formula, which atan2 does not need (and
    // which is 0 at a pole).
    const double dl = std::atan2(sinT * cosA, cosChi0 * sinT * sinA + cosT * sinChi0);
    lat = kHalfPi - chi;
    lon = SignedAngle(m_CentreLong + dl);
}

// Recomputes the centre's sines and cosines on each call; a loop over many points should keep one
// PlaneContext instead.
double CWorldProjection::GeoToPlane(double lon, double lat, double& x, double& y) const {
    return PlaneContext().Project(lon, lat, x, y);
}

// At the default centre of 53 degrees and field of 45, 53 + 45.45 passes 90, so the result is
// true.
bool CWorldProjection::ReachesPole() const {
    const double f = m_HalfField * kDeg;
    return m_CentreLat - 1.01 * f <= -kHalfPi || m_CentreLat + 1.01 * f >= kHalfPi;
}

// Equals the plane radius of the surface's corner. It becomes infinite at a view radius of pi,
// which GeoWindow checks for.
double CWorldProjection::PlaneLimit() const {
    const double r = m_ViewRadius;
    return 2.0 * std::sin(r) / (1.0 + std::cos(r));
}

WorldPlaneContext CWorldProjection::PlaneContext() const {
    WorldPlaneContext c;
    c.lon0 = m_CentreLong;
    c.sinLat0 = std::sin(m_CentreLat);
    c.cosLat0 = std::cos(m_CentreLat);
    c.limit = PlaneLimit();
    return c;
}

WorldGeoWindow CWorldProjection::GeoWindow() const {
    double lon0 = 0, lat0 = 0;
    NormalisedCentre(lon0, lat0);
    // Contains compares longitudes in [0, 2 pi), so the range must be built there too.
    lon0 = mod2pi(lon0);
    // The square's corner lies sqrt(2) times as far out on the plane as the surface's corner.
    const double limit = PlaneLimit();
    const double squareRadius = std::isfinite(limit) ? 2.0 * std::atan(limit * std::sqrt(2.0) / 2.0) : kPi;
    const double r = 1.05 * squareRadius;

    WorldGeoWindow w;
    bool poleInside = false;
    w.latHigh = lat0 + r;
    if (w.latHigh >= kHalfPi) {
        w.latHigh = kHalfPi;
        poleInside = true;
    }
    w.latLow = lat0 - r;
    if (w.latLow <= -kHalfPi) {
        w.latLow = -kHalfPi;
        poleInside = true;
    }
    // Meridians converge, so a cap spans more longitude than its radius: at latitude 60 with r =
    // 20 degrees, s is 0.684 and the range is 43 degrees to each side.
    const double s = std::sin(r) / std::cos(lat0);
    // A cap holding a pole touches every meridian, so the full circle is taken; the second test
    // keeps asin within its domain.
    if (poleInside || !(std::fabs(s) < 1.0)) {
        w.longMin = 0;
        w.longMax = kTwoPi;
        w.wraps = false;
        return w;
    }
    const double d = std::asin(s);
    w.longMin = lon0 - d;
    if (w.longMin < 0) w.longMin += kTwoPi;
    w.longMax = lon0 + d;
    if (w.longMax > kTwoPi) w.longMax -= kTwoPi;
    // With lon0 at 10 degrees and d of 30, longMin becomes 340 and longMax 40, so the range wraps.
    w.wraps = w.longMax < w.longMin;
    return w;
}

void CWorldProjection::WriteMapFile(CBinaryWriter& file) const {
    file.WriteF64(m_CentreLong);
    file.WriteF64(m_CentreLat);
    file.WriteF64(m_HalfField);
}

void CWorldProjection::ReadMapFile(CBinaryReader& file) {
    const double lon = file.ReadF64();
    const double lat = file.ReadF64();
    const double field = file.ReadF64();
    if (!std::isfinite(lon) || !std::isfinite(lat) || !std::isfinite(field))
        throw CFileFormatError("world projection: not a number");
    // A half field of 0 would make SetScales divide by sin 0. All checks come before the first
    // assignment, so a throw leaves the old view whole.
    if (!(field > 0.0 && field <= kMaxHalfField)) throw CFileFormatError("world projection: half field");
    m_CentreLong = lon;
    m_CentreLat = lat;
    m_HalfField = field;
}
