#pragma once

namespace sx::astro {

// chebyshevSum — c1/2 + c2·T1(t) + ... + cN·T(N-1)(t) by the Clenshaw recurrence.
//   given:    coefficients c1..cN (count >= 1), t normalised time in -1..+1
//   returned: the value of the series
double chebyshevSum(const double* coefficients, int count, double t);

}  // namespace sx::astro
