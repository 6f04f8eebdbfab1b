#include "study/report.h"

#include <cmath>
#include <cstdio>

namespace study {
namespace {

constexpr const char* kMethodNames[kMethodCount] = {"Euler", "Euler-Cauchy", "Runge-Kutta"};
// How close the last order shown must come to the method's own order for the
// report to call it reached.
constexpr long double kOrderReached = 0.15L;

std::string Format(const char* format, long double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string PaddedRight(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

bool AllDoubling(const std::vector<Refinement>& refinements) {
    for (std::size_t level = 1; level < refinements.size(); ++level) {
        if (refinements[level].m != 2 * static_cast<long long>(refinements[level - 1].m)) return false;
    }
    return true;
}

std::string ListOfSteps(const std::vector<int>& steps) {
    std::string list;
    for (std::size_t index = 0; index < steps.size(); ++index) {
        if (index > 0) list += index + 1 == steps.size() ? " and " : ", ";
        list += std::to_string(steps[index]);
    }
    return list;
}

// The summary line of one method.
std::string Summary(int method, const std::vector<Refinement>& refinements) {
    const int expected = TheoreticalOrder(method);
    std::string line = "  " + PaddedRight(std::string(kMethodNames[method]) + ":", 15);
    std::size_t last = 0;
    bool hasOrder = false;
    for (std::size_t level = 1; level < refinements.size(); ++level) {
        if (refinements[level].orders[method]) {
            last = level;
            hasOrder = true;
        }
    }
    std::vector<int> below;
    std::vector<int> unmeasured;
    for (const Refinement& refinement : refinements) {
        if (!refinement.errors[method].measured) unmeasured.push_back(refinement.m);
        else if (refinement.errors[method].belowTable) below.push_back(refinement.m);
    }
    bool reached = false;
    if (hasOrder) {
        const long double order = *refinements[last].orders[method];
        reached = std::fabs(order - expected) <= kOrderReached;
        line += Format("%.3Lf", order) + " from m = " + std::to_string(refinements[last - 1].m) + " to " +
                std::to_string(refinements[last].m) + (reached ? ", near " : ", not yet near ") +
                std::to_string(expected);
    } else if (refinements.size() < 2) {
        line += "no order from a single m: give two or more";
    } else {
        line += "no order can be observed";
    }
    if (!below.empty()) {
        line += std::string(hasOrder ? ";" : ":") + "\n                 at m = " + ListOfSteps(below) +
                " its error is below what the table can show";
        if (!reached) line += ",\n                 so the table cannot show its order come near " + std::to_string(expected);
    }
    if (!unmeasured.empty()) {
        line += std::string(hasOrder || !below.empty() ? ";" : ":") + "\n                 at m = " +
                ListOfSteps(unmeasured) + " its error cannot be measured (a value beyond range)";
    }
    return line + "\n";
}

}  // namespace

int TheoreticalOrder(int method) {
    static constexpr int kOrders[kMethodCount] = {1, 2, 4};
    return kOrders[method];
}

std::string FormatReport(const StudyRequest& request, const std::vector<Refinement>& refinements) {
    const long double exact = ExactSolution(request.aValue, request.y0Value, request.bValue);
    std::string report;
    report += "y' = x*y, y(a) = y0 with a = " + request.a + ", b = " + request.b + ", y0 = " + request.y0 + "\n";
    report += "Exact solution y(x) = y0*exp((x^2 - a^2)/2); at x = b, y(b) = " + Format("%.15Lg", exact) + "\n";
    report += "Error: |value in the table's last row - y(b)|, y taken at b itself (the last\n"
              "row's x is b up to rounding and is shown with 3 decimals only).\n";
    if (AllDoubling(refinements)) {
        report += "Order: log2(error at the m above / error at this m), as m doubles.\n";
    } else {
        report += "Order: log(e1/e2) / log(m2/m1) between the m above (m1, error e1) and this one\n"
                  "(m2, e2); m does not always double, so this stands for log2(e(m)/e(2m)).\n";
    }
    report += "\n";
    // Columns: m, h, then for each method its error and order, 76 characters.
    std::string methods = std::string(19, ' ');
    std::string titles = Padded("m", 8) + Padded("h", 11);
    for (int method = 0; method < kMethodCount; ++method) {
        methods += "  " + PaddedRight(kMethodNames[method], 17);
        titles += "  " + PaddedRight("error", 10) + " " + Padded("order", 6);
    }
    while (methods.back() == ' ') methods.pop_back();
    report += methods + "\n" + titles + "\n";
    bool anyBelow = false;
    for (const Refinement& refinement : refinements) {
        std::string line = Padded(std::to_string(refinement.m), 8) + Padded(Format("%.6Lg", refinement.h), 11);
        for (int method = 0; method < kMethodCount; ++method) {
            const MethodError& error = refinement.errors[method];
            std::string errorText = "n/a";
            if (error.measured) errorText = Format("%.3Le", error.error) + (error.belowTable ? "*" : "");
            anyBelow = anyBelow || (error.measured && error.belowTable);
            std::string orderText;
            if (refinement.orders[method]) orderText = Format("%.3Lf", *refinement.orders[method]);
            else if (&refinement != &refinements.front()) orderText = "-";
            line += "  " + PaddedRight(errorText, 10) + " " + Padded(orderText, 6);
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        report += line + "\n";
    }
    if (anyBelow) {
        report += "\n* below what the table can show: less than 100 times half a unit of the\n"
                  "  cell's last digit (100 x 5e-7 = 5e-5 for six decimals), so mostly the\n"
                  "  table's own rounding; it gives no order (\"-\"), with neither neighbour.\n";
    }
    report += "\nLast order the table shows, against each method's own (1, 2 and 4):\n";
    bool anyShort = false;
    for (int method = 0; method < kMethodCount; ++method) {
        report += Summary(method, refinements);
        bool belowAny = false;
        for (const Refinement& refinement : refinements) {
            belowAny = belowAny || (refinement.errors[method].measured && refinement.errors[method].belowTable);
        }
        anyShort = anyShort || belowAny;
    }
    if (anyShort) {
        report += "The problem is linear: every error is proportional to y0, so a larger y0\n"
                  "lifts small errors above what the table can show.\n";
    }
    return report;
}

}  // namespace study
