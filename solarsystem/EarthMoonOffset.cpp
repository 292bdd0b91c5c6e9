// The Earth-Moon offset: the Earth-Moon barycentre minus the Earth, equatorial J2000.
//
// The table is derived from the program's own lunar series: the geocentric Moon times the
// Moon/(Earth+Moon) mass ratio (1/82.30056, DE405), turned to J2000 axes and analysed into 138
// terms (43 for X, 49 for Y, 46 for Z) over 1900-2100 (data/solarsystem/make_earthmoon.py).

#include <cmath>
#include <limits>

#include "PlanetaryTheories.h"
#include "TheoryHelpers.h"

namespace {

// Rows of frequency (rad/day), sine amplitude, cosine amplitude, in 1e-10 AU.
constexpr double kOffsetTerms[138][3] = {
#include "EarthMoonOffsetData.inc"
};
constexpr int kFirstTerm[4] = {0, 43, 92, 138};
constexpr int kTermCount = 138;

// The three coordinates share most of their frequencies (76 distinct ones): each sine and cosine
// is taken once.
struct Frequencies {
    int count = 0;
    double value[kTermCount] = {};
    int of[kTermCount] = {};  // the distinct frequency of each term
};

const Frequencies& DistinctFrequencies() {
    static const Frequencies table = [] {
        Frequencies f;
        for (int i = 0; i < kTermCount; ++i) {
            int k = 0;
            while (k < f.count && f.value[k] != kOffsetTerms[i][0])
                ++k;
            if (k == f.count) f.value[f.count++] = kOffsetTerms[i][0];
            f.of[i] = k;
        }
        return f;
    }();
    return table;
}

// The offsets last computed: an ephemeris asks for the Earth at the same few instants again and
// again (the three days of each rise, set and twilight, and the instants either side of each
// that give the Earth's velocity), and the series cost far more than a look-up. Kept for the
// process: the program computes on one thread.
constexpr int kRemembered = 16;
struct Remembered {
    double jd[kRemembered];
    double off[kRemembered][3];
    int next = 0;
    Remembered() {
        for (double& j : jd)
            j = std::numeric_limits<double>::quiet_NaN();
    }
};

}  // namespace

void EarthMoonOffset(double jd, double off[3]) {
    theory::ClearUpperVectorState();
    static Remembered remembered;
    for (int r = 0; r < kRemembered; ++r) {
        if (remembered.jd[r] == jd) {
            for (int c = 0; c < 3; ++c)
                off[c] = remembered.off[r][c];
            return;
        }
    }
    const Frequencies& f = DistinctFrequencies();
    const double t = jd - 2451545.0;
    double sine[kTermCount], cosine[kTermCount];
    for (int k = 0; k < f.count; ++k) {
        const double arg = f.value[k] * t;
        sine[k] = std::sin(arg);
        cosine[k] = std::cos(arg);
    }
    for (int c = 0; c < 3; ++c) {
        double sum = 0;
        for (int i = kFirstTerm[c]; i < kFirstTerm[c + 1]; ++i)
            sum += kOffsetTerms[i][1] * sine[f.of[i]] + kOffsetTerms[i][2] * cosine[f.of[i]];
        off[c] = sum / 1e10;
    }
    if (!std::isfinite(jd)) return;
    const int slot = remembered.next;
    remembered.next = (slot + 1) % kRemembered;
    remembered.jd[slot] = jd;
    for (int c = 0; c < 3; ++c)
        remembered.off[slot][c] = off[c];
}
