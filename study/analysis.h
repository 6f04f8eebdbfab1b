// The errors of the three methods at x = b and their observed orders.
//
// The exact solution of y' = x*y, y(a) = y0 is y(x) = y0*exp((x^2 - a^2)/2);
// it is taken at b itself, in long double, as (b - a)(b + a)/2 under the
// exponential (no cancellation when a and b are close).  A method's error
// for m steps is |its value in the last row - y(b)|.
//
// An error below 100 times half a unit of its cell's last digit is mostly
// the table's own rounding (that rounding alone would change its order by up
// to about 0.03 at 100 times): it is marked and gives no order.  The observed
// order between two successive numbers of steps m1 < m2 with errors e1, e2
// is log(e1/e2)/log(m2/m1), log2(e1/e2) when m2 = 2*m1: the error behaves
// like C*h^p and h is proportional to 1/m.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "study/table_reader.h"

namespace study {

enum Method { kEuler, kEulerCauchy, kRungeKutta };
constexpr int kMethodCount = 3;
constexpr int kFactorOfTableDigit = 100;

struct MethodError {
    bool measured = false;     // false when the cell or y(b) is not finite
    long double error = 0;
    long double threshold = 0; // 100 times half a unit of the cell's last digit
    bool belowTable = false;   // error < threshold
};

struct Refinement {
    int m = 0;
    long double h = 0;
    std::array<MethodError, kMethodCount> errors;
    // From the previous (coarser) m to this one; none for the first m.
    std::array<std::optional<long double>, kMethodCount> orders;
};

long double ExactSolution(long double a, long double y0, long double x);

// The error of one method's cell against the exact value.
MethodError ErrorOfCell(const std::string& cell, long double exact);

// One Refinement for every m, given the last row of each table.
std::vector<Refinement> Analyse(long double a, long double b, long double y0, const std::vector<int>& stepCounts,
                                const std::vector<TableRow>& lastRows);

}  // namespace study
