// Small helpers shared by the planetary theories (not part of the public interface).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

class CObserverDoc;

namespace theory {

// A double stored little-endian at any offset of a mapped file: the series file's int16 fields
// leave its doubles unaligned, so they are copied out, never dereferenced in place.
inline double LoadDouble(const uint8_t* p) {
    double v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline int16_t LoadInt16(const uint8_t* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

// The "position not available" result: both frames NaN.
inline void SetUnavailable(double ecl[3], double rect[3]) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int k = 0; k < 3; ++k) {
        if (ecl) ecl[k] = nan;
        if (rect) rect[k] = nan;
    }
}

inline bool AllFinite(const double v[3]) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// Heliocentric equatorial J2000 (AU) to longitude, latitude and radius of the mean ecliptic and
// equinox of date: precession to the date, then the rotation by the mean obliquity of date.
void EclipticFromRect(CObserverDoc& doc, double jd, const double rect[3], double ecl[3]);

}  // namespace theory
