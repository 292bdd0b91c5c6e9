// Support of the overlay tests: an observer and a chart about a chosen J2000 place, and a byte
// writer of their own, independent of the program's, for the binary fixtures.
#pragma once

#include "MapProjection.h"
#include "ObserverDoc.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

inline constexpr double kTestDeg = 3.14159265358979323846 / 180.0;

// An observer at 50 N, 0 E, UT, with the clock at 2026-03-01 00:00.
std::unique_ptr<CObserverDoc> TestObserver();

// A chart of width x height pixels (96 dpi) whose J2000 centre is exactly (raDeg, decDeg) and
// whose half height is fieldDeg degrees; no rotation, no flips.
CMapProjection ChartAbout(CObserverDoc& observer, double raDeg, double decDeg, double fieldDeg,
                          int width = 800, int height = 600);

// Little-endian bytes, appended field by field.
class CTestBytes {
public:
    CTestBytes& I16(int v) { return Int(static_cast<uint64_t>(static_cast<uint16_t>(v)), 2); }
    CTestBytes& I32(int64_t v) { return Int(static_cast<uint64_t>(static_cast<uint32_t>(v)), 4); }
    CTestBytes& U8(int v) { return Int(static_cast<uint64_t>(v & 0xFF), 1); }
    CTestBytes& F64(double v) {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, 8);
        return Int(bits, 8);
    }
    CTestBytes& Raw(const std::string& s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // A char[n] field: the text, then NULs.
    CTestBytes& Fixed(const std::string& s, size_t n) {
        Raw(s.substr(0, n));
        return Zeros(n - std::min(n, s.size()));
    }
    CTestBytes& Zeros(size_t n) {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
    std::vector<uint8_t> bytes;

private:
    CTestBytes& Int(uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
};
