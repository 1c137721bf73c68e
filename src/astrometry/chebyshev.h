#pragma once

namespace sx::astro {

// chebyshevSum — c1/2 + c2·T1(t) + ... + cN·T(N-1)(t) by the Clenshaw recurrence.
//   given:    coefficients c1..cN (count >= 1), t normalised time in -1..+1
//   returned: the value of the series
double chebyshevSum(const double* coefficients, int count, double t);

// chebyshevSum3 — the three series of a vector (x, y, z coefficients, `count` each) at
// one t, evaluated side by side; each result equals chebyshevSum of its own series.
void chebyshevSum3(const double* x, const double* y, const double* z, int count, double t, double out[3]);

}  // namespace sx::astro
