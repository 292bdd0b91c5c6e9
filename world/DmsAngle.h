// Angles as the world map's place and view dialogs show them: unsigned degrees, minutes and
// seconds with a hemisphere flag. The half arcsecond added before truncating makes a value that
// is a whole number of seconds show as that number, never one below it.
#pragma once

#include <cmath>

struct DmsAngle {
    bool negative = false;  // west becomes east, north becomes south
    int degrees = 0, minutes = 0, seconds = 0;
};

inline DmsAngle ToDms(double degrees) {
    DmsAngle a;
    a.negative = degrees < 0;
    const double x = std::fabs(degrees) + 1.0 / 7200.0;
    a.degrees = static_cast<int>(x);
    a.minutes = static_cast<int>((x - a.degrees) * 60.0);
    a.seconds = static_cast<int>((x - a.degrees - a.minutes / 60.0) * 3600.0);
    return a;
}

inline double FromDms(const DmsAngle& a) {
    const double v = a.degrees + a.minutes / 60.0 + a.seconds / 3600.0;
    return a.negative ? -v : v;
}
