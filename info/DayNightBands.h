// The bands of the day-and-night chart: the hours of the observer's local day coloured as full
// daylight (0), civil (1), nautical (2) and astronomical twilight (3) and darkness (4), from the
// Sun's rise, set, transit and twilight times of that day.
//
// The walk starts at the transit (12 h when the day has none) with the band the Sun is in there,
// and goes back towards 0 h and on towards 24 h. Each band ends at its boundary (going back: the
// morning times, going on: the evening ones); the next band is one darker, until the darkest band
// of the night has been passed, and then one lighter. A boundary that does not occur, or that
// lies beyond the point the walk has reached, ends the walk there: the band then runs to 0 h or
// 24 h.
#pragma once

#include "SolarSystem.h"

#include <vector>

enum DayNightBand : int {
    kBandDaylight = 0,
    kBandCivil = 1,
    kBandNautical = 2,
    kBandAstronomical = 3,
    kBandDarkness = 4,
};

struct DayNightInterval {
    double from = 0, to = 0;  // hours of the local day, from <= to
    int band = kBandDaylight;
};

// The band the Sun is in at its transit, and the darkest band of the night.
int DayNightStartBand(const DayNightChartData& data);
int DayNightDarkestBand(const DayNightChartData& data);

// The intervals of the day in order from 0 h to 24 h; together they cover the whole day.
std::vector<DayNightInterval> WalkDayNightBands(const DayNightChartData& data);
