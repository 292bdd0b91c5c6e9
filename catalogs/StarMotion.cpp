// Proper motion of the Tycho-2 stars and the search window that allows for it.
#include "AstroHelpers.h"
#include "SphericalMath.h"
#include "StarCatalog.h"
#include "Utility.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

using namespace sphere;

namespace {
constexpr double kMasPerDegree = 3600000.0;
// The fastest proper motion the search window allows for (Barnard's star, the fastest, moves
// 10.4" a year; the chart's covering radius carries a margin of its own).
constexpr double kMaxProperMotionArcsec = 10.0;
// Declination beyond which the linear motion of right ascension is no longer good enough.
constexpr double kRigorousDecMas = 306000000.0;  // 85 degrees
// Motion over the interval beyond which the linear model is no longer good enough.
constexpr double kRigorousMotionMas = 10000.0;  // 10 arcseconds
constexpr double kNoParallaxBelow = -1000.0;
// The distance of a star of parallax p mas: 3261.6 / p light years (1 pc = 3.2616 ly).
constexpr double kLightYearMas = 3261.6;
}  // namespace

RADecWindow WidenForProperMotion(const RADecWindow& window, double years) {
    RADecWindow out = window;
    const double m = std::fabs(years) * kMaxProperMotionArcsec * kArcsecToRad;
    out.DecLow = std::max(window.DecLow - m, -kHalfPi);
    out.DecHigh = std::min(window.DecHigh + m, kHalfPi);
    // A shift of m changes the right ascension most at the declination farthest from the equator
    // that a star of the widened window can have.
    const double poleward = std::max(std::fabs(out.DecLow), std::fabs(out.DecHigh));
    const double s = std::sin(m) / std::cos(poleward);
    auto whole = [&out] {
        out.RALow = 0;
        out.RAHigh = kTwoPi;
        out.Wrap = 0;
    };
    if (!(s < 1.0)) {
        whole();
        return out;
    }
    const double mRA = std::asin(s);
    if (window.Wrap) {
        if (window.RAHigh + kTwoPi - window.RALow + 2 * mRA < kTwoPi) {
            out.RALow = window.RALow - mRA;
            out.RAHigh = window.RAHigh + mRA;
        } else {
            whole();
        }
        return out;
    }
    if (window.RAHigh - window.RALow + 2 * mRA >= kTwoPi) {
        whole();
        return out;
    }
    out.RAHigh = window.RAHigh + mRA;
    if (out.RAHigh >= kTwoPi) out.RAHigh -= kTwoPi;
    out.RALow = window.RALow - mRA;
    if (out.RALow < 0) out.RALow += kTwoPi;
    out.Wrap = out.RAHigh < out.RALow ? 1 : 0;
    return out;
}

void Tycho2PlaceAt(const Tycho2Record& record, double years, double& ra, double& dec) {
    const double pmRA = record.PmRA;
    const double pmDec = record.PmDec;
    const bool rigorous = std::fabs(static_cast<double>(record.Dec)) > kRigorousDecMas ||
                          std::fabs(pmRA * years) > kRigorousMotionMas ||
                          std::fabs(pmDec * years) > kRigorousMotionMas;
    if (rigorous) {
        ra = record.RA / kMasPerDegree * kDegToRad;
        dec = record.Dec / kMasPerDegree * kDegToRad;
        const double parallax = record.Parallax < kNoParallaxBelow ? 0.0 : record.Parallax;
        ApplySpaceMotion(ra, dec, pmRA / 1000.0, pmDec / 1000.0, parallax / 1000.0,
                         record.RadialVelocity / 10.0, years);
    } else {
        ra = (record.RA + pmRA * years) / kMasPerDegree * kDegToRad;
        dec = (record.Dec + pmDec * years) / kMasPerDegree * kDegToRad;
    }
    if (std::isfinite(ra)) ra = mod2pi(ra);
}

int16_t LightYearsFromParallax(float parallaxMas) {
    if (!(parallaxMas > 0)) return 0;
    const double ly = std::trunc(kLightYearMas / parallaxMas + 0.5);
    // Below 0.1 mas the distance does not fit the field; such a parallax says nothing anyway.
    if (!(ly <= INT16_MAX)) return 0;
    return static_cast<int16_t>(ly);
}

void ProperMotionSummary(double pmRA, double pmDec, double dec, int16_t& total, int16_t& angle) {
    const double pmRAStar = pmRA * std::cos(dec);
    const double size = std::trunc(std::hypot(pmRAStar, pmDec));
    total = std::isfinite(size) ? static_cast<int16_t>(std::min(size, static_cast<double>(INT16_MAX))) : 0;
    double a = std::atan2(pmRAStar, pmDec) / kDegToRad;
    if (a < 0) a += 360.0;
    a = std::trunc(a);
    angle = (std::isfinite(a) && a < 360.0) ? static_cast<int16_t>(a) : 0;
}

bool GcvsMagnitudeValue(const std::string& text, double& value) {
    size_t first = 0;
    while (first < text.size() && (text[first] == ' ' || text[first] == '\t'))
        ++first;
    if (first == text.size()) return false;
    const char* begin = text.data() + first;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    return error == std::errc() && end != begin && std::isfinite(value);
}
