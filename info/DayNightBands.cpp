#include "DayNightBands.h"

#include <algorithm>

namespace {

// DayNightChartData keeps its twilights astronomical, nautical, civil.
enum { kAstro = 0, kNautical = 1, kCivil = 2 };

bool Exists(double t) {
    return t >= 0 && t <= 24;
}

// Where a band ends, walking towards 0 h (morning) or towards 24 h (evening), while the bands
// still darken and after the darkest band has been passed.
double Boundary(const DayNightChartData& d, int band, bool morningWalk, bool lightening) {
    const double* near = morningWalk ? d.morning : d.evening;  // the walk's own side of the day
    const double* far = morningWalk ? d.evening : d.morning;   // the other side
    const double nearSun = morningWalk ? d.rise : d.set;
    const double farSun = morningWalk ? d.set : d.rise;
    if (!lightening) {
        switch (band) {
            case kBandDaylight:
                return nearSun;
            case kBandCivil:
                return near[kCivil];
            case kBandNautical:
                return near[kNautical];
            case kBandAstronomical:
                return near[kAstro];
            default:
                return far[kAstro];
        }
    }
    switch (band) {
        case kBandAstronomical:
            return far[kNautical];
        case kBandNautical:
            return far[kCivil];
        case kBandCivil:
            return farSun;
        default:
            return kNoEvent;
    }
}

// One walk from the transit to the day's end on one side; intervals in walking order.
void Walk(const DayNightChartData& data, double transit, bool morningWalk,
          std::vector<DayNightInterval>& out) {
    const int darkest = DayNightDarkestBand(data);
    int band = DayNightStartBand(data);
    bool lightening = false;
    double t = transit;
    // Each band is visited at most once on the way down and once on the way up.
    for (int guard = 0; guard < 12; ++guard) {
        const double end = Boundary(data, band, morningWalk, lightening);
        const bool beyond = morningWalk ? end > t : end < t;
        if (!Exists(end) || beyond) {
            out.push_back(morningWalk ? DayNightInterval{0, t, band} : DayNightInterval{t, 24, band});
            return;
        }
        out.push_back(morningWalk ? DayNightInterval{end, t, band} : DayNightInterval{t, end, band});
        t = end;
        if (!lightening && band >= darkest) lightening = true;
        band = lightening ? std::max(band - 1, 0) : std::min(band + 1, int(kBandDarkness));
    }
    out.push_back(morningWalk ? DayNightInterval{0, t, band} : DayNightInterval{t, 24, band});
}

}  // namespace

int DayNightStartBand(const DayNightChartData& d) {
    if (Exists(d.rise)) return kBandDaylight;
    if (Exists(d.morning[kCivil])) return kBandCivil;
    if (Exists(d.morning[kNautical])) return kBandNautical;
    if (Exists(d.morning[kAstro])) return kBandAstronomical;
    return d.sunNeverSets ? kBandDaylight : kBandDarkness;
}

int DayNightDarkestBand(const DayNightChartData& d) {
    if (Exists(d.evening[kAstro])) return kBandDarkness;
    if (Exists(d.evening[kNautical])) return kBandAstronomical;
    if (Exists(d.evening[kCivil])) return kBandNautical;
    if (Exists(d.set)) return kBandCivil;
    return d.sunNeverSets ? kBandDaylight : kBandDarkness;
}

std::vector<DayNightInterval> WalkDayNightBands(const DayNightChartData& data) {
    const double transit = Exists(data.transit) ? data.transit : 12.0;
    std::vector<DayNightInterval> morning, evening;
    Walk(data, transit, true, morning);
    Walk(data, transit, false, evening);
    std::vector<DayNightInterval> bands(morning.rbegin(), morning.rend());
    bands.insert(bands.end(), evening.begin(), evening.end());
    return bands;
}
