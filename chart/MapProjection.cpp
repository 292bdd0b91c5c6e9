#include "MapProjection.h"

#include "AstroHelpers.h"
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "Format.h"
#include "Profile.h"
#include "SphericalMath.h"
#include "Utility.h"

#include <algorithm>
#include <cmath>

using namespace sphere;

namespace {
constexpr const char* kSection = "Coordinates";
constexpr double kOneArcminute = 0.0002908882086657216;  // radians
// Room beyond +-90 degrees for a latitude read from a file: refraction added to an altitude at
// the zenith, and rounding.
constexpr double kLatitudeRounding = 1e-6;  // radians

// A flip from the profile: -1 mirrors, anything else is read as normal.
int16_t FlipFromProfile(int value) {
    return value == -1 ? int16_t(-1) : int16_t(1);
}

bool IsValidField(double fieldDegrees) {
    return std::isfinite(fieldDegrees) && fieldDegrees > 0;
}

// ASPECTX / ASPECTY of a device: the width of a pixel over its height, dpiY / dpiX.
double DeviceAspect(const DeviceMetrics& dc) {
    if (dc.dpiX <= 0 || dc.dpiY <= 0) return 1.0;
    return static_cast<double>(dc.dpiY) / dc.dpiX;
}

// Pixels per unit of the plane that make the field F (degrees) fill half of `size` pixels: the
// stereographic radius of F is 2 tan(F/2), so s = (size/2) / (2 tan(F/2)) = (1 + cos F)/(2 sin F)
// (size/2).
double FieldScale(double fieldDegrees, int size) {
    const double f = fieldDegrees * kDegToRad;
    return (1.0 + std::cos(f)) / (2.0 * std::sin(f)) * (size / 2.0);
}

// Inverse stereographic projection about (ra0, dec0) (Snyder, Map Projections: A Working Manual,
// USGS PP 1395, eq. 20-14 and 20-15, with y toward the south).
void InverseStereographic(double ra0, double dec0, double x, double y, double& ra, double& dec) {
    const double rho = std::sqrt((x * x + y * y) / 4.0);
    if (rho == 0) {
        ra = ra0;
        dec = dec0;
        return;
    }
    const double p = std::atan2(y, x);
    const double c = 2.0 * std::atan(rho);
    const double sinC = std::sin(c), cosC = std::cos(c);
    const double sinP = std::sin(p), cosP = std::cos(p);
    const double sinDec0 = std::sin(dec0), cosDec0 = std::cos(dec0);
    dec = kHalfPi - ClampedAcos(cosC * sinDec0 - sinC * sinP * cosDec0);
    // Both arguments of atan2 share the positive factor 1/cos(dec), which is left out: the angle is
    // the same and a point at the pole gives no 0/0.
    ra = mod2pi(ra0 + std::atan2(sinC * cosP, sinDec0 * sinC * sinP + cosC * cosDec0));
}
}  // namespace

CMapProjection::CMapProjection(int mode, double angle1, double angle2, double fieldDegrees) {
    m_CentreMode = (mode >= kCentreAltAz && mode <= kCentreFree) ? mode : kCentreRADec;
    if (AllFinite(angle1, angle2)) {
        if (mode == kCentreAltAz) {
            m_Alt = angle1;
            m_Az = angle2;
        } else {
            m_RA = angle1;
            m_Dec = angle2;
        }
    }
    SetField(fieldDegrees);
    m_FlipH = FlipFromProfile(GetProfileInt(kSection, "FlipHorizontal", 1));
    m_FlipV = FlipFromProfile(GetProfileInt(kSection, "FlipVertical", 1));
    m_ZoomLocked = GetProfileInt(kSection, "ZoomLocked", 1);
    SetRotation(0);
    m_RotationDegrees = 0;
}

void CMapProjection::SaveSettings() const {
    WriteProfileInt(kSection, "FlipHorizontal", m_FlipH);
    WriteProfileInt(kSection, "FlipVertical", m_FlipV);
    WriteProfileInt(kSection, "ZoomLocked", m_ZoomLocked);
    WriteProfileString(kSection, "InitAlt", StrFormat("%lf", m_Alt / kDegToRad));
    WriteProfileString(kSection, "InitAz", StrFormat("%lf", m_Az / kDegToRad));
    WriteProfileString(kSection, "InitField", StrFormat("%lf", m_Field));
}

void CMapProjection::SetCentreRADec(CObserverDoc& doc, double ra, double dec) {
    if (!AllFinite(ra, dec)) return;
    m_RA = ra;
    m_Dec = dec;
    RADecToAltAz(doc, m_RA, m_Dec, m_Alt, m_Az);
    m_RA2000 = m_RA;
    m_Dec2000 = m_Dec;
    PrecessRADec(doc, m_RA2000, m_Dec2000, +1);
}

void CMapProjection::SetCentreAltAz(CObserverDoc& doc, double alt, double az) {
    if (!AllFinite(alt, az)) return;
    m_Alt = alt;
    m_Az = az;
    AltAzToRADec(doc, m_Alt, m_Az, m_RA, m_Dec);
    m_RA2000 = m_RA;
    m_Dec2000 = m_Dec;
    PrecessRADec(doc, m_RA2000, m_Dec2000, +1);
}

void CMapProjection::UpdateCentre(CObserverDoc& doc) {
    if (m_CentreMode == kCentreAltAz)
        AltAzToRADec(doc, m_Alt, m_Az, m_RA, m_Dec);
    else if (m_CentreMode == kCentreRADec)
        RADecToAltAz(doc, m_RA, m_Dec, m_Alt, m_Az);
    m_RA2000 = m_RA;
    m_Dec2000 = m_Dec;
    PrecessRADec(doc, m_RA2000, m_Dec2000, +1);
}

bool CMapProjection::SetField(double fieldDegrees) {
    if (!IsValidField(fieldDegrees)) return false;
    m_Field = fieldDegrees;
    return true;
}

void CMapProjection::SetRotation(double angle) {
    if (!std::isfinite(angle)) return;
    m_Rotation = angle;
    m_SinRotation = std::sin(angle);
    m_CosRotation = std::cos(angle);
}

void CMapProjection::Rotate(int degrees) {
    double angle = m_Rotation + degrees * kDegToRad;
    if (angle >= kTwoPi)
        angle -= kTwoPi;
    else if (angle < 0)
        angle += kTwoPi;
    SetRotation(angle);
    m_RotationDegrees += degrees;
    if (m_RotationDegrees >= 360)
        m_RotationDegrees -= 360;
    else if (m_RotationDegrees < 0)
        m_RotationDegrees += 360;
}

namespace {
// The rotation that puts the plane point (x, y) straight above the centre on the device:
// x cos R - y sin R = 0 with x sin R + y cos R < 0 gives R = -pi/2 - atan2(y, x).
double UpAngleOf(double x, double y) {
    return mod2pi(std::atan2(-y, x) - kHalfPi);
}
}  // namespace

double CMapProjection::ZenithUpAngle(CObserverDoc& doc) const {
    // A point a thousandth of the field above the centre, on the centre's vertical circle.
    double alt = 0, az = 0;
    RADecToAltAz(doc, m_RA, m_Dec, alt, az);
    double ra = 0, dec = 0;
    AltAzToRADec(doc, alt + m_Field * kDegToRad / 1000.0, az, ra, dec);
    PrecessRADec(doc, ra, dec, +1);
    double x = 0, y = 0;
    SkyToPlane(ra, dec, x, y);
    return UpAngleOf(x, y);
}

double CMapProjection::NorthUpAngle(CObserverDoc& doc) const {
    double ra = m_RA, dec = m_Dec + m_Field * kDegToRad / 1000.0;
    PrecessRADec(doc, ra, dec, +1);
    double x = 0, y = 0;
    SkyToPlane(ra, dec, x, y);
    return UpAngleOf(x, y);
}

void CMapProjection::ResetRotation(CObserverDoc& doc) {
    double angle = m_Rotation;
    if (m_CentreMode == kCentreAltAz)
        angle = ZenithUpAngle(doc);
    else if (m_CentreMode == kCentreRADec)
        angle = NorthUpAngle(doc);
    SetRotation(angle);
    m_RotationDegrees = 0;
}

// Stereographic projection about the J2000 centre (Snyder, eq. 21-2 to 21-4; y toward the south).
void CMapProjection::SkyToPlane(double ra, double dec, double& x, double& y) const {
    const double sinDec0 = std::sin(m_Dec2000), cosDec0 = std::cos(m_Dec2000);
    const double sinDec = std::sin(dec), cosDec = std::cos(dec);
    const double dRA = ra - m_RA2000;
    const double cosDRA = std::cos(dRA);
    const double cosC = sinDec0 * sinDec + cosDec0 * cosDec * cosDRA;
    const double k = 2.0 / (1.0 + cosC);
    x = k * cosDec * std::sin(dRA);
    y = k * (sinDec0 * cosDec * cosDRA - cosDec0 * sinDec);
}

void CMapProjection::PlaneToSky(double x, double y, double& ra, double& dec) const {
    InverseStereographic(m_RA2000, m_Dec2000, x, y, ra, dec);
}

void CMapProjection::PlaneToSkyOfDate(double x, double y, double& ra, double& dec) const {
    InverseStereographic(m_RA, m_Dec, x, y, ra, dec);
}

int CMapProjection::PlaneToScreen(double x, double y, int& px, int& py) const {
    double dx = -m_FlipH * m_ScaleX * (x * m_CosRotation - y * m_SinRotation);
    double dy = m_FlipV * m_ScaleY * (x * m_SinRotation + y * m_CosRotation);
    if (std::isnan(dx) || std::isnan(dy)) {
        // No direction (the exact antipode of the centre): put it far off every device.
        dx = dy = kMaxPixelOffset;
    } else {
        if (std::isinf(dx) || std::isinf(dy)) {
            // Keep the direction of the infinite part(s), as far out as allowed.
            dx = std::isinf(dx) ? std::copysign(kMaxPixelOffset, dx) : 0.0;
            dy = std::isinf(dy) ? std::copysign(kMaxPixelOffset, dy) : 0.0;
        }
        const double reach = std::max(std::fabs(dx), std::fabs(dy));
        if (reach > kMaxPixelOffset) {
            dx *= kMaxPixelOffset / reach;
            dy *= kMaxPixelOffset / reach;
        }
    }
    px = static_cast<int>(std::trunc(m_CentreX + dx));
    py = static_cast<int>(std::trunc(dy + m_CentreY));
    return 1;
}

int CMapProjection::ScreenToPlane(int px, int py, double& x, double& y) const {
    // A zero scale (an empty window) gives the centre rather than a division by zero.
    const double d = m_ScaleX != 0 ? (m_CentreX - px) / m_ScaleX * m_FlipH : 0.0;
    const double e = m_ScaleY != 0 ? (py - m_CentreY) / m_ScaleY * m_FlipV : 0.0;
    x = e * m_SinRotation + d * m_CosRotation;
    y = e * m_CosRotation - d * m_SinRotation;
    return 1;
}

void CMapProjection::SetScales(const DeviceMetrics& dc, int size) {
    m_ScaleY = FieldScale(m_Field, size);
    m_ScaleX = m_ScaleY / DeviceAspect(dc);
}

void CMapProjection::ComputeCoverRadius() {
    // The chart corner: (width div 2, height div 2) pixels from the centre. The distance does not
    // depend on the rotation or the flips, the projection being symmetric about its centre.
    const double x = m_ScaleX != 0 ? (m_Width / 2) / m_ScaleX : 0.0;
    const double y = m_ScaleY != 0 ? (m_Height / 2) / m_ScaleY : 0.0;
    double ra = 0, dec = 0;
    PlaneToSkyOfDate(x, y, ra, dec);
    m_CoverRadius = AngularDistance(m_RA, m_Dec, ra, dec) + kOneArcminute;
}

void CMapProjection::PrepareForDC(const DeviceMetrics& dc, const DeviceRect& clientRect,
                                  const DeviceRect& rect, int fitMode) {
    m_Aspect = DeviceAspect(dc);
    if (!dc.isPrinter) {
        const int width = clientRect.Width(), height = clientRect.Height();
        SetScales(dc, height);
        m_CentreX = width / 2;
        m_CentreY = height / 2;
        m_Rect = {0, 0, width, height};
        m_Width = width;
        m_Height = height;
    } else {
        const int width = rect.Width(), height = rect.Height();
        SetScales(dc, fitMode == 0 ? height : width);
        m_CentreX = rect.left + width / 2;
        m_CentreY = rect.top + height / 2;
        m_Rect = rect;
        m_Width = width;
        m_Height = height;
    }
    m_FitMode = fitMode;
    ComputeCoverRadius();
}

void CMapProjection::FitToRect(const DeviceMetrics& dc, int width, int height) {
    m_CentreX = width / 2;
    m_CentreY = height / 2;
    m_Width = width;
    m_Height = height;
    SetScales(dc, height);
    m_Rect = {0, 0, width, height};
    ComputeCoverRadius();
}

int CMapProjection::GetReferenceSize() const {
    if (m_FitMode == 0) return m_Height;
    return static_cast<int>(m_Width * m_Aspect);
}

void CMapProjection::GetRADecWindowAt(double ra, double dec, double& raLow, double& raHigh, int& wrap,
                                      double& decLow, double& decHigh) const {
    const double r = 1.05 * m_CoverRadius;
    if (!AllFinite(ra, dec) || !std::isfinite(r)) {
        // Nothing sensible to narrow the search by: the whole sky.
        raLow = 0;
        raHigh = kTwoPi;
        wrap = 0;
        decLow = -kHalfPi;
        decHigh = kHalfPi;
        return;
    }
    bool poleInside = false;
    decHigh = dec + r;
    if (decHigh >= kHalfPi) {
        decHigh = kHalfPi;
        poleInside = true;
    }
    decLow = dec - r;
    if (decLow <= -kHalfPi) {
        decLow = -kHalfPi;
        poleInside = true;
    }
    const double s = std::sin(r) / std::cos(dec);
    if (poleInside || !(std::fabs(s) < 1.0)) {
        raLow = 0;
        raHigh = kTwoPi;
    } else {
        const double delta = std::asin(s);
        raLow = ra - delta;
        if (raLow < 0) raLow += kTwoPi;
        raHigh = ra + delta;
        if (raHigh > kTwoPi) raHigh -= kTwoPi;
    }
    wrap = raHigh < raLow ? 1 : 0;
}

void CMapProjection::GetFieldRADecWindow(double& raLow, double& raHigh, int& wrap, double& decLow,
                                         double& decHigh) const {
    GetRADecWindowAt(m_RA2000, m_Dec2000, raLow, raHigh, wrap, decLow, decHigh);
}

bool CMapProjection::IsPoleInField() const {
    const double f = 1.01 * m_Field * kDegToRad;
    return m_Dec - f <= -kHalfPi || m_Dec + f >= kHalfPi;
}

// Projection block of the map settings file, little-endian:
//   0 f64 m_RA   8 f64 m_Dec   16 f64 m_Alt   24 f64 m_Az   32 i32 m_CentreMode   36 i16 m_ZoomLocked
//   38 f64 m_Field   46 i16 m_FlipH   48 i16 m_FlipV
// Files before version 5 hold only m_RA, m_Dec, m_Field and the flips (28 bytes).
void CMapProjection::WriteMapFile(CBinaryWriter& file) const {
    file.WriteF64(m_RA);
    file.WriteF64(m_Dec);
    file.WriteF64(m_Alt);
    file.WriteF64(m_Az);
    file.WriteI32(m_CentreMode);
    file.WriteI16(static_cast<int16_t>(m_ZoomLocked));
    file.WriteF64(m_Field);
    file.WriteI16(m_FlipH);
    file.WriteI16(m_FlipV);
}

bool CMapProjection::ReadMapFile(CBinaryReader& file, int version) {
    const double ra = file.ReadF64();
    const double dec = file.ReadF64();
    double alt = m_Alt, az = m_Az;
    int32_t mode = kCentreRADec;  // older files kept the right ascension and declination fixed
    int32_t zoomLocked = m_ZoomLocked;
    if (version >= 5) {
        alt = file.ReadF64();
        az = file.ReadF64();
        mode = file.ReadI32();
        zoomLocked = file.ReadI16();
    }
    const double field = file.ReadF64();
    const int16_t flipH = file.ReadI16();
    const int16_t flipV = file.ReadI16();

    // Declination and altitude lie within +-90 degrees (with room for rounding); right ascension
    // and azimuth are directions, brought into 0..2 pi. A file that gives more is damaged: such
    // angles would later be cast to whole degrees and seconds for the printed status lines.
    const auto isLatitude = [](double angle) { return std::fabs(angle) <= kHalfPi + kLatitudeRounding; };
    const bool valid = AllFinite(ra, dec) && AllFinite(alt, az) && isLatitude(dec) && isLatitude(alt) &&
                       IsValidField(field) && mode >= kCentreAltAz && mode <= kCentreFree &&
                       (flipH == 1 || flipH == -1) && (flipV == 1 || flipV == -1);
    if (!valid) return false;
    m_RA = mod2pi(ra);
    m_Dec = dec;
    m_Alt = alt;
    m_Az = mod2pi(az);
    m_CentreMode = mode;
    m_ZoomLocked = zoomLocked;
    m_Field = field;
    m_FlipH = flipH;
    m_FlipV = flipV;
    return true;
}
