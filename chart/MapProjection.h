// The coordinate frame of one sky chart: a stereographic projection about the chart centre, with
// the rotation, mirror flips and scales that turn the projection plane into device pixels.
//
// The projection plane: x grows toward the east (increasing right ascension), y toward the south;
// one unit of the plane is one radian of sky at the centre. With no rotation and both flips +1,
// east is to the left on the device and north at the top.
//
// The centre is kept in three forms (right ascension and declination of date, altitude and azimuth,
// J2000); the centring mode says which stays fixed when the time or place changes. Positions go
// into the plane as J2000 (SkyToPlane is about the J2000 centre).
//
// The members are public: layers and commands read the centre, field, rotation, flips, scales and
// the chart rectangle directly. Change the field and centre through the setters, which refuse what
// no chart can show (a field that is not a positive number, an angle that is not finite) and keep
// the last valid state.
#pragma once

#include "DeviceMetrics.h"

#include <cstdint>

class CBinaryReader;
class CBinaryWriter;
class CObserverDoc;

class CMapProjection {
public:
    // Centring modes.
    enum : int32_t { kCentreAltAz = 0, kCentreRADec = 1, kCentreFree = 2 };

    // The start view that the application keeps: mode 0 takes angle1, angle2 as altitude and
    // azimuth, mode 1 as right ascension and declination of date (radians); the field in degrees.
    // The flips and the zoom lock come from the profile ("Coordinates"). The other forms of the
    // centre are derived by UpdateCentre.
    CMapProjection(int mode, double angle1, double angle2, double fieldDegrees);

    // Writes the flips, the zoom lock and, as the start view of the next new chart, the centre's
    // altitude and azimuth and the field (degrees, "%lf") to the profile section "Coordinates".
    void SaveSettings() const;

    // ---- Centre, field and rotation ----
    // Both refuse a non-finite angle and keep the previous centre. Right ascension and declination
    // of date in, altitude and azimuth (radians, azimuth from north through east) in.
    void SetCentreRADec(CObserverDoc& doc, double ra, double dec);
    void SetCentreAltAz(CObserverDoc& doc, double alt, double az);
    // After a change of time or place: mode 0 derives the centre of date from the altitude and
    // azimuth, mode 1 the altitude and azimuth from the centre of date, mode 2 neither; then the
    // J2000 centre from the centre of date.
    void UpdateCentre(CObserverDoc& doc);
    // The field in degrees (the angle from the centre to the top and bottom edges). False, and the
    // field unchanged, for 0, a negative value, NaN or infinity.
    bool SetField(double fieldDegrees);

    void SetRotation(double angle);
    // Turns by whole degrees; m_RotationDegrees counts them in 0..359.
    void Rotate(int degrees);
    // The rotation that puts the zenith, or the north celestial pole, straight above the centre.
    double ZenithUpAngle(CObserverDoc& doc) const;
    double NorthUpAngle(CObserverDoc& doc) const;
    // Mode 0 zenith up, mode 1 north up, mode 2 keeps the angle; m_RotationDegrees becomes 0.
    void ResetRotation(CObserverDoc& doc);

    // ---- Sky, plane and device ----
    // J2000 right ascension and declination (radians) -> plane, about the J2000 centre.
    void SkyToPlane(double ra, double dec, double& x, double& y) const;
    // Plane -> J2000 right ascension and declination.
    void PlaneToSky(double x, double y, double& ra, double& dec) const;
    // Plane -> right ascension and declination of date, about the centre of date.
    void PlaneToSkyOfDate(double x, double y, double& ra, double& dec) const;
    // Plane -> device pixel, truncated toward zero. A point far off the device (toward the
    // antipode of the centre) is pulled in along its direction from the centre pixel to at most
    // kMaxPixelOffset, so that its pixel and the differences of pixels fit an int. Always 1.
    int PlaneToScreen(double x, double y, int& px, int& py) const;
    // Device pixel -> plane. Always 1.
    int ScreenToPlane(int px, int py, double& x, double& y) const;
    static constexpr double kMaxPixelOffset = 1.0e8;

    // ---- Scales for a device ----
    // Before drawing on a device. A screen (dc.isPrinter false) takes the window's client rectangle:
    // the field fills the half height, centre in the middle. A printer takes `rect`: the field
    // fills its half height (fitMode 0) or half width (fitMode 1). Also sets the covering radius.
    void PrepareForDC(const DeviceMetrics& dc, const DeviceRect& clientRect, const DeviceRect& rect,
                      int fitMode);
    // Rendering into a bitmap of the given size (saving a picture): the field fills the half
    // height. The covering radius is recomputed for this rectangle, so a picture of another shape
    // than the window keeps the objects at its edges.
    void FitToRect(const DeviceMetrics& dc, int width, int height);
    // The pixel size that layers scale symbols and fonts by: the height, or width x aspect when
    // the field is fitted to the width.
    int GetReferenceSize() const;

    // ---- What the catalogues search ----
    // The right ascension and declination window around (ra, dec) that covers the chart: wrap is 1
    // when raHigh < raLow (the window crosses 0 h); the whole circle when a pole lies inside.
    void GetRADecWindowAt(double ra, double dec, double& raLow, double& raHigh, int& wrap, double& decLow,
                          double& decHigh) const;
    // The same about the J2000 centre.
    void GetFieldRADecWindow(double& raLow, double& raHigh, int& wrap, double& decLow, double& decHigh) const;
    // Whether a celestial pole is within about the field of the centre of date.
    bool IsPoleInField() const;

    // ---- Map settings file block (50 bytes; 28 before format version 5) ----
    void WriteMapFile(CBinaryWriter& file) const;
    // Reads the block of a file of format `version`. Throws CFileFormatError when the block is cut
    // short. Returns false, keeping every member as it was, when the values cannot describe a
    // chart (field not a positive number, an angle not finite, a declination or altitude beyond
    // +-90 degrees, centring mode not 0..2, a flip not +-1); the block is consumed either way.
    // Right ascension and azimuth are brought into 0..2 pi.
    bool ReadMapFile(CBinaryReader& file, int version);

    // ---- State ----
    double m_RA = 0, m_Dec = 0;           // centre of date, radians
    double m_Alt = 0, m_Az = 0;           // centre, apparent altitude and azimuth, radians
    double m_Field = 45.0;                // degrees, centre to the top and bottom edges
    double m_CoverRadius = 0;             // radians, centre to a corner plus one arcminute
    double m_RA2000 = 0, m_Dec2000 = 0;   // centre, J2000, radians
    int32_t m_CentreMode = kCentreAltAz;  // 0 alt-az fixed, 1 RA/Dec fixed, 2 free
    double m_Rotation = 0, m_SinRotation = 0, m_CosRotation = 1;  // radians, 0 <= angle < 2 pi
    int32_t m_RotationDegrees = 0;                                // whole degrees turned by Rotate
    int32_t m_ZoomLocked = 1;
    int32_t m_CentreX = 0, m_CentreY = 0;  // device pixel of the centre
    double m_ScaleX = 1, m_ScaleY = 1;     // pixels per unit of the plane
    int32_t m_FitMode = 0;                 // 0 field fitted to the height, 1 to the width
    double m_Aspect = 1;                   // device ASPECTX / ASPECTY
    int16_t m_FlipH = 1, m_FlipV = 1;      // +1 normal, -1 mirrored
    int32_t m_Width = 0, m_Height = 0;     // chart area, pixels
    DeviceRect m_Rect;                     // chart area on the device

private:
    void SetScales(const DeviceMetrics& dc, int size);
    void ComputeCoverRadius();
};
