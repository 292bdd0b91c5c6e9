// The Earth-Moon offset: the Earth-Moon barycentre minus the Earth, equatorial J2000.
//
// The table is derived from the program's own lunar series: the geocentric Moon times the
// Moon/(Earth+Moon) mass ratio (1/82.30056, DE405), turned to J2000 axes and analysed into 138
// terms (43 for X, 49 for Y, 46 for Z) over 1900-2100 (data/solarsystem/make_earthmoon.py).

#include <cmath>

#include "PlanetaryTheories.h"

namespace {

// Rows of frequency (rad/day), sine amplitude, cosine amplitude, in 1e-10 AU.
constexpr double kOffsetTerms[138][3] = {
#include "EarthMoonOffsetData.inc"
};
constexpr int kFirstTerm[4] = {0, 43, 92, 138};

}  // namespace

void EarthMoonOffset(double jd, double off[3]) {
    const double t = jd - 2451545.0;
    for (int c = 0; c < 3; ++c) {
        double sum = 0;
        for (int i = kFirstTerm[c]; i < kFirstTerm[c + 1]; ++i) {
            const double arg = kOffsetTerms[i][0] * t;
            sum += kOffsetTerms[i][1] * std::sin(arg) + kOffsetTerms[i][2] * std::cos(arg);
        }
        off[c] = sum / 1e10;
    }
}
