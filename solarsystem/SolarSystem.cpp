#include "SolarSystem.h"

#include <cmath>

#include "ObserverDoc.h"
#include "PlanetaryTheories.h"
#include "TheoryHelpers.h"

namespace {

// The series file serves 1900 January 1.0 up to (not including) 2099 October 4.0.
constexpr double kSeriesFirst = 2415020.5;
constexpr double kSeriesEnd = 2487980.5;

}  // namespace

CSolarSystem::CSolarSystem() {
    // Each maps its file once per process; a missing file only leaves its theory unloaded.
    LoadVSOP87();
    LoadEphem96();
}

void CSolarSystem::ReleaseDataFiles() {
    UnloadEphem96();
    UnloadVSOP87();
}

bool CSolarSystem::HeliocentricPosition(CObserverDoc& doc, int body, double jd, double ecl[3],
                                        double rect[3]) {
    if (body < 1 || body > 9 || !std::isfinite(jd)) {
        theory::SetUnavailable(ecl, rect);
        return false;
    }
    if (jd >= kSeriesFirst && jd < kSeriesEnd && Ephem96Position(doc, body, jd, ecl, rect)) return true;
    if (body == 9) return PlutoPosition(doc, jd, ecl, rect);
    return VSOP87Position(doc, body, jd, ecl, rect);
}
