/*
 * Accumulates the normal equations in a 4 by 5 table, the fifth column being the right-hand side,
 * then eliminates and substitutes back.
 */
#include "FitCubic.h"

#include <cmath>
#include <limits>

bool FitCubic(const double* t, const double* v, int n, double c[4]) {
    for (int i = 0; i < 4; ++i)
        c[i] = std::numeric_limits<double>::quiet_NaN();
    if (n < 4) return false;
    double m[4][5] = {};
    for (int k = 0; k < n; ++k) {
        // Returning here leaves the NaN coefficients set above.
        if (!std::isfinite(t[k]) || !std::isfinite(v[k])) return false;
        const double r[5] = {1.0, t[k], t[k] * t[k], t[k] * t[k] * t[k], v[k]};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 5; ++j)
                m[i][j] += r[i] * r[j];
    }
    for (int i = 0; i < 4; ++i) {
        if (m[i][i] == 0.0) return false;
        for (int r = i + 1; r < 4; ++r) {
            const double f = m[r][i] / m[i][i];
            for (int j = i; j < 5; ++j)
                m[r][j] -= f * m[i][j];
        }
    }
    // Results wait here until all four are finite, so a failure never leaves a partly filled c.
    double out[4];
    for (int i = 3; i >= 0; --i) {
        double s = m[i][4];
        for (int j = i + 1; j < 4; ++j)
            s -= m[i][j] * out[j];
        // Row 3 has one unknown left; the rows above use those already found.
        out[i] = s / m[i][i];
        if (!std::isfinite(out[i])) return false;
    }
    for (int i = 0; i < 4; ++i)
        c[i] = out[i];
    return true;
}
