// The arithmetic of moving around a sky chart: the distance and position angle between two clicked
// points, the field of a zoom rectangle, zoom steps and their limits, scroll steps in right
// ascension and declination or in altitude and azimuth, and rotation as the user sees it.
//
// Angles are radians unless a name says otherwise; fields are degrees from the chart's centre to
// its top edge (CMapProjection::m_Field) unless a name says "full".
#pragma once

#include <cstdint>

// The smallest field a zoom goes to: half of the 0.001 degree that the view-map dialog accepts as
// the full chart height.
inline constexpr double kMinHalfFieldDeg = 0.0005;
// The widest field the zoom-out command goes to.
inline constexpr double kMaxZoomOutFieldDeg = 90.0;
// One zoom step.
inline constexpr double kZoomFactor = 1.5;

// Angular distance and position angle from the first point to the second (right ascension and
// declination of date, radians).
//   arcseconds     the distance, rounded to the nearest arcsecond
//   positionAngle  degrees 0..359 from north through east; 0 when the points coincide or the first
//                  lies at a pole
// The spherical triangle is solved with atan2 (Meeus ch. 17 and the position angle of ch. 16 in
// their well-conditioned form), so two clicks on the same point give 0 and 0, never NaN, and
// points a few arcseconds apart keep their precision.
void MeasureSeparation(double ra1, double dec1, double ra2, double dec2, int& arcseconds,
                       int16_t& positionAngle);

// The full chart height (degrees) of a zoom rectangle `rectHeight` pixels high on a chart of
// half height `fieldDeg` drawn `chartHeight` pixels high: truncated to thousandths of a degree
// below 1 degree and to hundredths from 1 degree on. 0 when the chart has no height.
double ZoomRectFullField(int rectHeight, double fieldDeg, int chartHeight);

// The field after one zoom step in (not below kMinHalfFieldDeg) and out (not above 90 degrees).
double ZoomInField(double fieldDeg);
double ZoomOutField(double fieldDeg);

enum ScrollDirection : int { kScrollUp, kScrollDown, kScrollLeft, kScrollRight };

// A scroll of the centre by `step` radians with the centre's right ascension and declination
// fixed: up adds to the declination (subtracts on a vertically mirrored chart), left adds to the
// right ascension (subtracts on a horizontally mirrored chart); the declination stops at the
// poles and the right ascension wraps into [0, 2 pi).
void ScrollRADec(int direction, double step, int flipH, int flipV, double& ra, double& dec);
// The same for a chart whose altitude and azimuth stay fixed: up adds to the altitude (stopping
// at the zenith and the nadir), left takes from the azimuth (adds on a horizontally mirrored
// chart); the azimuth is not wrapped.
void ScrollAltAz(int direction, double step, int flipH, int flipV, double& alt, double& az);

// Degrees to turn the projection so that a mirrored chart turns the way the user sees it: the
// sign changes once for each mirrored axis.
int RotationAsSeen(int degrees, int flipH, int flipV);
