#include "astrometry/chebyshev.h"

namespace sx::astro {

double chebyshevSum(const double* coefficients, int count, double t) {
    // b(k) = c(k) + 2t·b(k+1) - b(k+2), from the last coefficient down; the first
    // coefficient counts half: result = (b(1) - b(3)) / 2.
    const double twoT = 2.0 * t;
    double b1 = 0.0;  // b(k+1)
    double b2 = 0.0;  // b(k+2)
    for (int k = count - 1; k >= 1; --k) {
        const double b = coefficients[k] + twoT * b1 - b2;
        b2 = b1;
        b1 = b;
    }
    const double b0 = coefficients[0] + twoT * b1 - b2;
    return (b0 - b2) * 0.5;
}

}  // namespace sx::astro
