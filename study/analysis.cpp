#include "study/analysis.h"

#include <cmath>

#include "study/cells.h"

namespace study {

long double ExactSolution(long double a, long double y0, long double x) {
    return y0 == 0 ? y0 : y0 * std::exp((x - a) * (x + a) / 2);  // zero also where exp overflows
}

MethodError ErrorOfCell(const std::string& cell, long double exact) {
    MethodError result;
    CellValue value;
    // The defaults leave belowTable false here, so callers must test measured as well.
    if (!ReadCell(cell, value) || !std::isfinite(value.value) || !std::isfinite(exact)) return result;
    result.measured = true;
    result.error = std::fabs(value.value - exact);
    result.threshold = kFactorOfTableDigit * value.halfUnit;
    result.belowTable = result.error < result.threshold;
    return result;
}

std::vector<Refinement> Analyse(long double a, long double b, long double y0, const std::vector<int>& stepCounts,
                                const std::vector<TableRow>& lastRows) {
    const long double exact = ExactSolution(a, y0, b);
    std::vector<Refinement> refinements;
    for (std::size_t level = 0; level < stepCounts.size() && level < lastRows.size(); ++level) {
        Refinement refinement;
        refinement.m = stepCounts[level];
        refinement.h = (b - a) / refinement.m;
        const TableRow& row = lastRows[level];
        const std::string* cells[kMethodCount] = {&row.euler, &row.eulerCauchy, &row.rungeKutta};
        for (int method = 0; method < kMethodCount; ++method) {
            refinement.errors[method] = ErrorOfCell(*cells[method], exact);
        }
        if (level > 0) {
            const Refinement& coarser = refinements.back();
            for (int method = 0; method < kMethodCount; ++method) {
                const MethodError& e1 = coarser.errors[method];
                const MethodError& e2 = refinement.errors[method];
                // An error of 0 is below a positive threshold, so it is dropped here before it can
                // become the divisor.
                if (!e1.measured || !e2.measured || e1.belowTable || e2.belowTable) continue;
                // Errors 0.04 at m = 10 and 0.01 at m = 20 give log 4 / log 2 = 2; successive
                // counts must differ, or the divisor is log 1 = 0.
                refinement.orders[method] =
                    std::log(e1.error / e2.error) /
                    std::log(static_cast<long double>(refinement.m) / static_cast<long double>(coarser.m));
            }
        }
        refinements.push_back(refinement);
    }
    return refinements;
}

}  // namespace study
