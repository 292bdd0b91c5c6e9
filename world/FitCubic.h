// Least-squares cubic through samples, shared by the solar and lunar eclipse engines.
#pragma once

// Fits v(t) ~ c[0] + c[1] t + c[2] t^2 + c[3] t^3 to n samples (t[i], v[i]) by the normal
// equations N[i][j] = sum r[i] r[j], r = (1, t, t^2, t^3 | v), solved by Gaussian elimination in
// row order without pivoting (the normal matrix is symmetric positive definite for four or more
// distinct times) and back substitution from c[3] down to c[0].
// Returns false, with c all NaN, for fewer than four samples, a non-finite sample or a singular
// system.
bool FitCubic(const double* t, const double* v, int n, double c[4]);

// c[0] + t (c[1] + t (c[2] + t c[3])) and its derivative c[1] + t (2 c[2] + 3 t c[3]).
inline double EvaluateCubic(const double c[4], double t) {
    return c[0] + t * (c[1] + t * (c[2] + t * c[3]));
}
inline double CubicDerivative(const double c[4], double t) {
    return c[1] + t * (2.0 * c[2] + 3.0 * t * c[3]);
}
