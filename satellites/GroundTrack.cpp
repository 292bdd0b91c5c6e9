#include "GroundTrack.h"

#include "SatelliteConstants.h"
#include "SatelliteGeometry.h"
#include "Sgp4Propagator.h"

#include <cmath>

int GroundTrackStep(int length) {
    if (length <= 100) return 1;
    if (length <= 200) return 2;
    if (length <= 500) return 5;
    if (length <= 1000) return 10;
    if (length <= 1500) return 15;
    if (length <= 2000) return 20;
    return 30;
}

void GroundTrackSpan(int mode, double periodMinutes, int lengthMinutes, int stepMinutes, int& length,
                     int& step) {
    if (mode == 0) {
        length = static_cast<int>(periodMinutes) + 1;
        step = GroundTrackStep(length);
    } else {
        length = lengthMinutes;
        step = stepMinutes;
    }
    if (step < 1) step = 1;
}

void ComputeGroundTrack(const SatelliteElements& satellite, double start, int length, int step,
                        std::vector<GroundTrackPoint>& points) {
    points.clear();
    if (!satellite.usable || step < 1 || length < 0) return;
    CSgp4Propagator propagator;
    propagator.SetElements(satellite);
    const double end = start + length / 1440.0 + 1.0 / 86400.0;
    // Whole steps from the start, so that long tracks do not drift.
    for (int64_t i = 0;; ++i) {
        const double t = start + static_cast<double>(i * step) / 1440.0;
        if (t > end) break;
        EciVector position, velocity;
        if (!propagator.PropagateAtJD(t, position, velocity)) continue;
        CSgp4Propagator::ToKilometres(position, velocity);
        const GeodeticPoint where = GeodeticPosition(position, t);
        if (!std::isfinite(where.latitude) || !std::isfinite(where.longitude)) continue;
        GroundTrackPoint point;
        point.time = t;
        point.latitude = where.latitude;
        point.longitude = where.longitude >= SatPi ? where.longitude - SatTwoPi : where.longitude;
        point.height = where.height;
        point.speed = velocity.mag;
        point.eclipse = static_cast<int16_t>(propagator.EclipseState(position, t));
        points.push_back(point);
    }
}
