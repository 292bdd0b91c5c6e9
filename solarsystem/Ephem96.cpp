// The series file Data\Ephem96.dat: heliocentric rectangular equatorial J2000 coordinates of
// Mercury, Venus, the Earth-Moon barycentre, Mars, Jupiter, Saturn, Uranus, Neptune and Pluto as
// Poisson series over spans of fixed length, for 1900-2100.
//
// Layout (little-endian, no header; the nine bodies one after another in that order):
//   start   f64   Julian date (TT) at which the first span begins
//   span    f64   length of every span, days
//   spans   i16   number of spans N
//   for k = 0, 1, 2: n_k i16, then n_k f64 frequencies (rad/day)
//   for each span, for X, Y, Z: poly f64[4] (1, x, x^2, x^3), A_0, A_1, A_2 (f64[n_k], cosine
//     amplitudes), B_0, B_1, B_2 (f64[n_k], sine amplitudes)
// Coefficients are in 1e-10 AU. The file is mapped and read in place; the pointers to every
// span's terms are resolved once at load so that an evaluation is a direct index. The int16
// fields leave the doubles unaligned, so they are read with memcpy.

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "MappedFile.h"
#include "ObserverDoc.h"
#include "PlanetaryTheories.h"
#include "TheoryHelpers.h"
#include "Utility.h"

namespace {

constexpr int kBodies = 9;
constexpr int kTermKinds = 7;  // poly, A_0, A_1, A_2, B_0, B_1, B_2
// More frequencies per order than any sensible fit uses: a larger count marks a damaged file.
constexpr int kMaxFrequencies = 256;

struct SeriesBody {
    double start = 0;
    double span = 0;
    int spans = 0;
    int count[3] = {0, 0, 0};
    const uint8_t* frequency[3] = {nullptr, nullptr, nullptr};
    // spans x 3 coordinates x 7 pointers into the mapped file.
    std::vector<const uint8_t*> terms;
};

struct SeriesFile {
    bool loaded = false;
    CMappedFile file;
    SeriesBody body[kBodies];
};

SeriesFile& Series() {
    static SeriesFile series;
    return series;
}

// Walks one body block starting at pos; false when any count or size does not fit in what
// remains of the file. Nothing is read before it has been checked against the file's length.
bool ParseBody(const uint8_t* data, size_t size, size_t& pos, SeriesBody& out) {
    auto need = [&](uint64_t bytes) { return bytes <= size - pos; };
    if (!need(18)) return false;
    out.start = theory::LoadDouble(data + pos);
    out.span = theory::LoadDouble(data + pos + 8);
    out.spans = theory::LoadInt16(data + pos + 16);
    pos += 18;
    if (!std::isfinite(out.start) || !std::isfinite(out.span) || out.span <= 0 || out.spans <= 0)
        return false;
    uint64_t perCoordinate = 4;
    for (int k = 0; k < 3; ++k) {
        if (!need(2)) return false;
        const int n = theory::LoadInt16(data + pos);
        pos += 2;
        if (n < 0 || n > kMaxFrequencies || !need(uint64_t(n) * 8)) return false;
        out.count[k] = n;
        out.frequency[k] = data + pos;
        pos += size_t(n) * 8;
        perCoordinate += 2 * uint64_t(n);
    }
    const uint64_t bytes = uint64_t(out.spans) * 3 * perCoordinate * 8;
    if (!need(bytes)) return false;
    out.terms.resize(size_t(out.spans) * 3 * kTermKinds);
    const uint8_t* p = data + pos;
    for (int s = 0; s < out.spans; ++s) {
        for (int c = 0; c < 3; ++c) {
            const uint8_t** t = &out.terms[(size_t(s) * 3 + c) * kTermKinds];
            t[0] = p;
            p += 4 * 8;
            for (int k = 0; k < 3; ++k) {
                t[1 + k] = p;
                p += size_t(out.count[k]) * 8;
            }
            for (int k = 0; k < 3; ++k) {
                t[4 + k] = p;
                p += size_t(out.count[k]) * 8;
            }
        }
    }
    pos += size_t(bytes);
    return true;
}

}  // namespace

bool LoadEphem96() {
    SeriesFile& series = Series();
    if (series.loaded) return true;
    std::string path;
    if (!LocateDataFile("Data\\Ephem96.dat", path)) return false;
    CMappedFile file;
    if (!file.Open(path)) return false;
    SeriesBody bodies[kBodies];
    size_t pos = 0;
    for (auto& body : bodies) {
        if (!ParseBody(file.Data(), file.Size(), pos, body)) return false;
    }
    // The nine blocks are the whole file; anything left over means a layout we do not know.
    if (pos != file.Size()) return false;
    series.file = std::move(file);
    for (int b = 0; b < kBodies; ++b)
        series.body[b] = std::move(bodies[b]);
    series.loaded = true;
    return true;
}

// The places last computed: an ephemeris table asks for the same body at the same instants again
// and again (the days of each rise, set and twilight, the instants of the Earth's velocity), and
// a place costs far more than a look-up. Forgotten whenever the file is let go. Like the file, kept
// for the process: the program computes on one thread.
struct RememberedPlaces {
    static constexpr int kCount = 32;
    int body[kCount] = {};
    double jd[kCount] = {};
    double rect[kCount][3] = {};
    int next = 0;
    void Forget() {
        for (int& b : body)
            b = 0;
        next = 0;
    }
};

RememberedPlaces& Remembered() {
    static RememberedPlaces places;
    return places;
}

void UnloadEphem96() {
    Remembered().Forget();
    SeriesFile& series = Series();
    for (auto& body : series.body)
        body = SeriesBody{};
    series.file.Close();
    series.loaded = false;
}

bool IsEphem96Loaded() {
    return Series().loaded;
}

bool Ephem96Rect(int body, double jd, double rect[3]) {
    theory::ClearUpperVectorState();
    const SeriesFile& series = Series();
    if (!series.loaded || body < 1 || body > kBodies || !std::isfinite(jd)) {
        theory::SetUnavailable(nullptr, rect);
        return false;
    }
    RememberedPlaces& remembered = Remembered();
    for (int r = 0; r < RememberedPlaces::kCount; ++r) {
        if (remembered.body[r] == body && remembered.jd[r] == jd) {
            for (int c = 0; c < 3; ++c)
                rect[c] = remembered.rect[r][c];
            return true;
        }
    }
    const SeriesBody& b = series.body[body - 1];
    // floor, not truncation: a date before the first span must not land in span 0.
    const double index = std::floor((jd - b.start) / b.span);
    if (!(index >= 0 && index < b.spans)) {
        theory::SetUnavailable(nullptr, rect);
        return false;
    }
    const int span = int(index);
    const double spanStart = b.start + span * b.span;
    const double x = 2.0 * (jd - spanStart) / b.span - 1.0;
    const double tau = x * b.span / 2.0;  // days from the middle of the span
    // cos and sin of every frequency, once for the three coordinates.
    double cosOf[3][kMaxFrequencies], sinOf[3][kMaxFrequencies];
    for (int k = 0; k < 3; ++k) {
        for (int m = 0; m < b.count[k]; ++m) {
            const double arg = theory::LoadDouble(b.frequency[k] + 8 * m) * tau;
            cosOf[k][m] = std::cos(arg);
            sinOf[k][m] = std::sin(arg);
        }
    }
    const double xk[3] = {1.0, x, x * x};
    for (int c = 0; c < 3; ++c) {
        const uint8_t* const* t = &b.terms[(size_t(span) * 3 + c) * kTermKinds];
        double v = theory::LoadDouble(t[0]) +
                   x * (theory::LoadDouble(t[0] + 8) +
                        x * (theory::LoadDouble(t[0] + 16) + x * theory::LoadDouble(t[0] + 24)));
        for (int k = 0; k < 3; ++k) {
            double sum = 0;
            for (int m = 0; m < b.count[k]; ++m) {
                sum += theory::LoadDouble(t[1 + k] + 8 * m) * cosOf[k][m] +
                       theory::LoadDouble(t[4 + k] + 8 * m) * sinOf[k][m];
            }
            v += xk[k] * sum;
        }
        rect[c] = v / 1e10;
    }
    if (!theory::AllFinite(rect)) {
        theory::SetUnavailable(nullptr, rect);
        return false;
    }
    const int slot = remembered.next;
    remembered.next = (slot + 1) % RememberedPlaces::kCount;
    remembered.body[slot] = body;
    remembered.jd[slot] = jd;
    for (int c = 0; c < 3; ++c)
        remembered.rect[slot][c] = rect[c];
    return true;
}

bool Ephem96HeliocentricRect(int body, double jd, double rect[3]) {
    if (!Ephem96Rect(body, jd, rect)) {
        theory::SetUnavailable(nullptr, rect);
        return false;
    }
    if (body == 3) {
        // The file holds the Earth-Moon barycentre; the output describes the Earth.
        double off[3];
        EarthMoonOffset(jd, off);
        for (int k = 0; k < 3; ++k)
            rect[k] -= off[k];
    }
    return true;
}

bool Ephem96Position(CObserverDoc& doc, int body, double jd, double ecl[3], double rect[3]) {
    if (!Ephem96HeliocentricRect(body, jd, rect)) {
        theory::SetUnavailable(ecl, rect);
        return false;
    }
    theory::EclipticFromRect(doc, jd, rect, ecl);
    return true;
}
