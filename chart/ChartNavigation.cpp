#include "ChartNavigation.h"

#include "SphericalMath.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kArcsecondsPerRadian = 206264.80624709636;
// Below this cosine of the declination the first point is taken for a pole, where no direction is
// north (cos(pi / 2) is 6e-17 in doubles, not 0).
constexpr double kPoleCosine = 1e-12;
// A tiny allowance so that a field that is a whole number of hundredths in decimal (1.2) is not
// truncated to the hundredth below it by its binary representation.
constexpr double kTruncationAllowance = 1e-9;
}  // namespace

void MeasureSeparation(double ra1, double dec1, double ra2, double dec2, int& arcseconds,
                       int16_t& positionAngle) {
    const double dRA = ra2 - ra1;
    const double sinDec1 = std::sin(dec1), cosDec1 = std::cos(dec1);
    const double sinDec2 = std::sin(dec2), cosDec2 = std::cos(dec2);
    // East and north components of the second point as seen from the first.
    const double east = cosDec2 * std::sin(dRA);
    const double north = cosDec1 * sinDec2 - sinDec1 * cosDec2 * std::cos(dRA);
    const double along = sinDec1 * sinDec2 + cosDec1 * cosDec2 * std::cos(dRA);
    const double d = std::atan2(std::hypot(east, north), along);
    arcseconds = static_cast<int>(d * kArcsecondsPerRadian + 0.5);
    positionAngle = 0;
    if (d != 0 && std::fabs(cosDec1) > kPoleCosine) {
        int pa = static_cast<int>(std::lround(std::atan2(east, north) / sphere::kDegToRad));
        pa %= 360;
        if (pa < 0) pa += 360;
        positionAngle = static_cast<int16_t>(pa);
    }
}

double ZoomRectFullField(int rectHeight, double fieldDeg, int chartHeight) {
    if (chartHeight <= 0) return 0;
    const double full = std::abs(rectHeight) * 2.0 * fieldDeg / chartHeight;
    if (!(full > 0)) return 0;
    const double scale = full < 1.0 ? 1000.0 : 100.0;
    return std::floor(full * scale + kTruncationAllowance) / scale;
}

double ZoomInField(double fieldDeg) {
    return std::max(fieldDeg / kZoomFactor, kMinHalfFieldDeg);
}

double ZoomOutField(double fieldDeg) {
    return std::min(fieldDeg * kZoomFactor, kMaxZoomOutFieldDeg);
}

void ScrollRADec(int direction, double step, int flipH, int flipV, double& ra, double& dec) {
    const double v = flipV < 0 ? -step : step;
    const double h = flipH < 0 ? -step : step;
    switch (direction) {
        case kScrollUp:
            dec = std::clamp(dec + v, -sphere::kHalfPi, sphere::kHalfPi);
            break;
        case kScrollDown:
            dec = std::clamp(dec - v, -sphere::kHalfPi, sphere::kHalfPi);
            break;
        case kScrollLeft:
            ra += h;
            break;
        case kScrollRight:
            ra -= h;
            break;
        default:
            break;
    }
    ra = std::fmod(ra, sphere::kTwoPi);
    if (ra < 0) ra += sphere::kTwoPi;
}

void ScrollAltAz(int direction, double step, int flipH, int flipV, double& alt, double& az) {
    const double v = flipV < 0 ? -step : step;
    const double h = flipH < 0 ? -step : step;
    switch (direction) {
        case kScrollUp:
            alt = std::clamp(alt + v, -sphere::kHalfPi, sphere::kHalfPi);
            break;
        case kScrollDown:
            alt = std::clamp(alt - v, -sphere::kHalfPi, sphere::kHalfPi);
            break;
        case kScrollLeft:
            az -= h;
            break;
        case kScrollRight:
            az += h;
            break;
        default:
            break;
    }
}

int RotationAsSeen(int degrees, int flipH, int flipV) {
    if (flipH < 0) degrees = -degrees;
    if (flipV < 0) degrees = -degrees;
    return degrees;
}
