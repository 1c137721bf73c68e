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

void chebyshevSum3(const double* x, const double* y, const double* z, int count, double t, double out[3]) {
    // The same recurrence as chebyshevSum for each coordinate, the three interleaved so
    // that their chains of dependent operations overlap.
    const double twoT = 2.0 * t;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0, z1 = 0.0, z2 = 0.0;
    for (int k = count - 1; k >= 1; --k) {
        const double xb = x[k] + twoT * x1 - x2;
        const double yb = y[k] + twoT * y1 - y2;
        const double zb = z[k] + twoT * z1 - z2;
        x2 = x1;
        x1 = xb;
        y2 = y1;
        y1 = yb;
        z2 = z1;
        z1 = zb;
    }
    out[0] = (x[0] + twoT * x1 - x2 - x2) * 0.5;
    out[1] = (y[0] + twoT * y1 - y2 - y2) * 0.5;
    out[2] = (z[0] + twoT * z1 - z2 - z2) * 0.5;
}

}  // namespace sx::astro
