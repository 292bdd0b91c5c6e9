#include "Constellation.h"

#include "BinaryReader.h"
#include "ConstellationBoundaryTable.h"
#include "SphericalMath.h"

#include <cmath>
#include <cstdint>
#include <vector>

std::vector<std::string> ConstellationNames;

using namespace sphere;

namespace {

// One record of the table, read field by field from its 8 little-endian bytes:
//   0 uint16 right ascension low   1/120 degree
//   2 uint16 right ascension high  1/120 degree (exclusive)
//   4 int16  declination low       arcminutes (inclusive)
//   6 int16  constellation index   0..87; 99 ends the table
struct BoundaryRecord {
    uint16_t raLow;
    uint16_t raHigh;
    int16_t decLow;
    int16_t index;
};
constexpr int16_t kEndOfTable = 99;

const std::vector<BoundaryRecord>& Boundaries() {
    static const std::vector<BoundaryRecord> records = [] {
        std::vector<BoundaryRecord> out;
        const auto bytes = ConstellationBoundaryTable();
        CBinaryReader reader(bytes.data(), bytes.size());
        try {
            while (reader.Remaining() >= 8) {
                BoundaryRecord r;
                r.raLow = reader.ReadU16();
                r.raHigh = reader.ReadU16();
                r.decLow = reader.ReadI16();
                r.index = reader.ReadI16();
                if (r.index == kEndOfTable) break;
                out.push_back(r);
            }
        } catch (const CFileFormatError&) {
            // Not reachable: the loop only reads whole records.
        }
        return out;
    }();
    return records;
}

}  // namespace

int ConstellationFromPosition(double raDegrees, double decDegrees, double epochJD) {
    if (!AllFinite(raDegrees, decDegrees) || !std::isfinite(epochJD)) return -1;

    // Precession from the epoch to B1875.0 with Newcomb's angles as Roman (1987) gives them
    // (t and T0 in tropical centuries; angles in arcseconds).
    const double t = (2405889.5 - epochJD) / 36524.2199;
    const double t0 = (epochJD - 2415020.313) / 36524.2199;
    const double zeta = ((2304.25 + 1.396 * t0) * t + 0.302 * t * t + 0.018 * t * t * t) * kArcsecToRad;
    const double z = zeta + (0.791 * t * t + 0.001 * t * t * t) * kArcsecToRad;
    const double theta = ((2004.682 - 0.853 * t0) * t - 0.426 * t * t - 0.042 * t * t * t) * kArcsecToRad;

    const double ra = raDegrees * kDegToRad, dec = decDegrees * kDegToRad;
    const double sinDec = std::sin(dec), cosDec = std::cos(dec);
    const double a = ra + zeta;
    double ra1875 =
        std::atan2(cosDec * std::sin(a), std::cos(theta) * cosDec * std::cos(a) - std::sin(theta) * sinDec) +
        z;
    if (ra1875 < 0) ra1875 += kTwoPi;
    if (ra1875 >= kTwoPi) ra1875 = 0;  // a tiny negative angle rounded up to 2 pi
    const double dec1875 = ClampedAsin(cosDec * std::cos(a) * std::sin(theta) + std::cos(theta) * sinDec);

    const double r = ra1875 / kDegToRad * 120.0;  // 1/120 degree
    const double d = dec1875 / kDegToRad * 60.0;  // arcminutes
    for (const BoundaryRecord& rec : Boundaries()) {
        if (rec.raLow <= r && r < rec.raHigh && d >= rec.decLow) return rec.index;
    }
    return -1;
}
