#include "IntegerPower.h"

double IntegerPower(double x, int n) {
    // |n| as unsigned, so that the most negative int does not overflow.
    unsigned int bits = n < 0 ? 0u - static_cast<unsigned int>(n) : static_cast<unsigned int>(n);
    double result = 1.0;
    double square = x;
    while (bits != 0) {
        if (bits & 1u) result *= square;
        bits >>= 1;
        if (bits != 0) square *= square;
    }
    return n < 0 ? 1.0 / result : result;
}
