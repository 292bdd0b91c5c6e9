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

// Marks the upper halves of the AVX registers unused, on processors that have them. This library
// is built for SSE; while those halves are marked in use, every SSE instruction waits on them and
// merges with them, and the series run several times slower (measured: the lunar series 210 us
// instead of 35, the Earth-Moon offset 11.5 us instead of 1.5). Code elsewhere in the process can
// leave them so, and nothing built for SSE clears them, so the theories clear them on entry. The
// low halves, the only ones SSE code uses, are kept: no result changes. A build for AVX encodes
// its instructions so that they do not wait, and may keep values in the upper halves: there this
// does nothing.
inline void ClearUpperVectorState() {
#if (defined(__x86_64__) || defined(__i386__)) && !defined(__AVX__)
    static const bool avx = [] {
        __builtin_cpu_init();  // may run before the constructors that set up the CPU model
        return __builtin_cpu_supports("avx") != 0;
    }();
    if (avx) asm volatile("vzeroupper");
#endif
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
