// x to a whole power by repeated squaring: the satellite theories' power routine.
#pragma once

// x^n: the squares of x multiplied in where the bit of |n| is set; the reciprocal for n < 0.
// IntegerPower(x, 0) is 1 for every x.
double IntegerPower(double x, int n);
