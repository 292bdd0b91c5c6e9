// The ground track of one satellite: the sub-satellite point, height, speed and eclipse state
// over one revolution or a chosen number of minutes.
#pragma once

#include "SatelliteElements.h"

#include <cstdint>
#include <vector>

struct GroundTrackPoint {
    double time = 0;       // UT Julian date
    double latitude = 0;   // geodetic, rad
    double longitude = 0;  // rad, east positive, -pi..pi
    double height = 0;     // km
    double speed = 0;      // km/s, magnitude of the inertial velocity
    int16_t eclipse = 0;   // 0 sunlit, 1 penumbral, 2 umbral
};

// The step (minutes) of a one-revolution track of `length` minutes (the period + 1): up to 100 -> 1,
// 200 -> 2, 500 -> 5, 1000 -> 10, 1500 -> 15, 2000 -> 20, above -> 30 (bounds inclusive).
int GroundTrackStep(int length);

// Length and step in minutes: mode 0 one revolution (period + 1, step by the length), mode 1 the
// given length and step.
void GroundTrackSpan(int mode, double periodMinutes, int lengthMinutes, int stepMinutes, int& length,
                     int& step);

// The points from `start` (UT Julian date) to start + length minutes + 1 second, every step minutes.
// A position whose propagation fails adds no point; an unusable set gives an empty track.
void ComputeGroundTrack(const SatelliteElements& satellite, double start, int length, int step,
                        std::vector<GroundTrackPoint>& points);
