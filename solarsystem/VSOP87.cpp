// VSOP87D (Bretagnon and Francou 1988): heliocentric ecliptic longitude, latitude and radius of
// Mercury to Neptune referred to the mean ecliptic and equinox of date, as Poisson series in
// t = Julian millennia from J2000.
//
// Data\VSOP87.idx: 576 bytes, eight records of 72 bytes (Mercury .. Neptune), each 18 pairs
//   {int16 first term, int16 term count} for L^0..L^5, B^0..B^5, R^0..R^5. The record's terms
//   follow one another in the data file from the first pair's first term; the counts say how
//   many belong to each (coordinate, power).
// Data\VSOP87.dat: the terms, three f64 each, A, B, C: value A cos(B + C t); L and B in radians,
//   R in AU. Mapped read-only and walked in place with one running pointer per planet.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "BinaryReader.h"
#include "MappedFile.h"
#include "ObserverDoc.h"
#include "PlanetaryTheories.h"
#include "TheoryHelpers.h"
#include "Utility.h"

namespace {

constexpr int kPlanets = 8;
constexpr int kSeries = 18;  // 3 coordinates x 6 powers
constexpr size_t kIndexSize = 576;
constexpr size_t kTermSize = 24;
constexpr double kArcsec = 4.84813681109536e-6;

struct Vsop87Files {
    bool loaded = false;
    CMappedFile data;
    const uint8_t* first[kPlanets] = {};
    int count[kPlanets][kSeries] = {};
};

Vsop87Files& Files() {
    static Vsop87Files files;
    return files;
}

// The series last evaluated, by body and exact date: a search asks for the Earth at one date once
// for each body it reduces, and the series cost tens of microseconds where a look-up costs
// nothing. Forgotten whenever the files are let go. Kept for the process without a lock: the
// program computes on one thread.
struct RememberedSeries {
    static constexpr int kCount = 16;
    int body[kCount] = {};
    double jd[kCount] = {};
    double lbr[kCount][3] = {};
    int next = 0;
    void Forget() {
        for (int& b : body)
            b = 0;
        next = 0;
    }
};

RememberedSeries& Remembered() {
    static RememberedSeries series;
    return series;
}

}  // namespace

bool LoadVSOP87() {
    Vsop87Files& files = Files();
    if (files.loaded) return true;
    std::string indexPath, dataPath;
    std::vector<uint8_t> index;
    if (!LocateDataFile("Data\\VSOP87.idx", indexPath) || !ReadWholeFile(indexPath, index)) return false;
    if (index.size() != kIndexSize) return false;
    if (!LocateDataFile("Data\\VSOP87.dat", dataPath)) return false;
    CMappedFile data;
    if (!data.Open(dataPath) || data.Size() % kTermSize != 0) return false;
    const uint64_t terms = data.Size() / kTermSize;
    Vsop87Files loaded;
    for (int p = 0; p < kPlanets; ++p) {
        const uint8_t* record = index.data() + 72 * p;
        const int first = theory::LoadInt16(record);
        uint64_t total = 0;
        for (int s = 0; s < kSeries; ++s) {
            const int n = theory::LoadInt16(record + 4 * s + 2);
            if (n < 0) return false;
            loaded.count[p][s] = n;
            total += uint64_t(n);
        }
        // Every term the record counts must lie inside the data file.
        if (first < 0 || uint64_t(first) + total > terms) return false;
        loaded.first[p] = data.Data() + size_t(first) * kTermSize;
    }
    files.data = std::move(data);
    for (int p = 0; p < kPlanets; ++p) {
        files.first[p] = loaded.first[p];
        for (int s = 0; s < kSeries; ++s)
            files.count[p][s] = loaded.count[p][s];
    }
    files.loaded = true;
    return true;
}

void UnloadVSOP87() {
    Remembered().Forget();
    Vsop87Files& files = Files();
    files.data.Close();
    for (int p = 0; p < kPlanets; ++p)
        files.first[p] = nullptr;
    files.loaded = false;
}

bool IsVSOP87Loaded() {
    return Files().loaded;
}

bool VSOP87Series(int body, double jd, double lbr[3]) {
    theory::ClearUpperVectorState();
    const Vsop87Files& files = Files();
    if (!files.loaded || body < 1 || body > kPlanets || !std::isfinite(jd)) {
        theory::SetUnavailable(nullptr, lbr);
        return false;
    }
    RememberedSeries& remembered = Remembered();
    for (int r = 0; r < RememberedSeries::kCount; ++r) {
        if (remembered.body[r] == body && remembered.jd[r] == jd) {
            for (int c = 0; c < 3; ++c)
                lbr[c] = remembered.lbr[r][c];
            return true;
        }
    }
    const double t = (jd - 2451545.0) / 365250.0;
    const uint8_t* term = files.first[body - 1];
    const int* count = files.count[body - 1];
    for (int c = 0; c < 3; ++c) {
        double value = 0, tn = 1;
        for (int n = 0; n < 6; ++n, tn *= t) {
            double sum = 0;
            for (int i = 0; i < count[6 * c + n]; ++i, term += kTermSize) {
                sum += theory::LoadDouble(term) *
                       std::cos(theory::LoadDouble(term + 8) + theory::LoadDouble(term + 16) * t);
            }
            value += sum * tn;
        }
        lbr[c] = value;
    }
    if (!theory::AllFinite(lbr)) {
        theory::SetUnavailable(nullptr, lbr);
        return false;
    }
    const int slot = remembered.next;
    remembered.next = (slot + 1) % RememberedSeries::kCount;
    remembered.body[slot] = body;
    remembered.jd[slot] = jd;
    for (int c = 0; c < 3; ++c)
        remembered.lbr[slot][c] = lbr[c];
    return true;
}

bool VSOP87Position(CObserverDoc& doc, int body, double jd, double ecl[3], double rect[3]) {
    double lbr[3];
    if (!VSOP87Series(body, jd, lbr)) {
        theory::SetUnavailable(ecl, rect);
        return false;
    }
    // From the dynamical ecliptic and equinox of VSOP87 to FK5 (Meeus ch. 32).
    const double T = (jd - 2451545.0) / 36525.0;
    double L = lbr[0], B = lbr[1];
    const double Lp = L - (1.397 * T + 0.00031 * T * T) * (M_PI / 180.0);
    L += (-0.09033 + 0.03916 * (std::cos(Lp) + std::sin(Lp)) * std::tan(B)) * kArcsec;
    B += 0.03916 * (std::cos(Lp) - std::sin(Lp)) * kArcsec;
    const double R = lbr[2];
    ecl[0] = mod2pi(L);
    ecl[1] = B;
    ecl[2] = R;
    // Ecliptic of date -> equator of date (mean obliquity) -> J2000.
    const double x = R * std::cos(B) * std::cos(L);
    const double y = R * std::cos(B) * std::sin(L);
    const double z = R * std::sin(B);
    const double eps = doc.MeanObliquity(jd);
    rect[0] = x;
    rect[1] = y * std::cos(eps) - z * std::sin(eps);
    rect[2] = y * std::sin(eps) + z * std::cos(eps);
    doc.PrecessXYZ(rect, jd, +1);
    return true;
}
