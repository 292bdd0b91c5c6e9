#include "Utility.h"

#include <climits>
#include <cmath>
#include <numbers>

int NearestInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(std::round(value));  // std::round takes halves away from zero
}

namespace {
double ReduceInto(double x, double period) {
    double r = std::fmod(x, period);
    if (r < 0) r += period;
    // A tiny negative value plus the period rounds to the period itself; -0.0 stays -0.0.
    if (r >= period || r == 0) r = 0.0;
    return r;
}
}  // namespace

double mod360(double degrees) {
    return ReduceInto(degrees, 360.0);
}

double mod2pi(double radians) {
    return ReduceInto(radians, 2.0 * std::numbers::pi);
}

double AngularDistance(double ra1, double dec1, double ra2, double dec2) {
    const double c1 = std::cos(dec1), c2 = std::cos(dec2);
    const double x1 = c1 * std::cos(ra1), y1 = c1 * std::sin(ra1), z1 = std::sin(dec1);
    const double x2 = c2 * std::cos(ra2), y2 = c2 * std::sin(ra2), z2 = std::sin(dec2);
    const double cx = y1 * z2 - z1 * y2, cy = z1 * x2 - x1 * z2, cz = x1 * y2 - y1 * x2;
    const double cross = std::sqrt(cx * cx + cy * cy + cz * cz);
    const double dot = x1 * x2 + y1 * y2 + z1 * z2;
    return (cross != 0.0 || dot != 0.0) ? std::atan2(cross, dot) : 0.0;
}

bool SinCosTable(int row, double angle, int count, double sinTable[5][8], double cosTable[5][8]) {
    if (row < 0 || row >= 5 || count < 1 || count > 8) return false;
    const double s1 = std::sin(angle), c1 = std::cos(angle);
    double s = s1, c = c1;
    sinTable[row][0] = s;
    cosTable[row][0] = c;
    for (int k = 1; k < count; ++k) {
        // sin((k+1)a) and cos((k+1)a) by the addition theorems.
        const double sn = s * c1 + c * s1;
        const double cn = c * c1 - s * s1;
        s = sn;
        c = cn;
        sinTable[row][k] = s;
        cosTable[row][k] = c;
    }
    return true;
}
