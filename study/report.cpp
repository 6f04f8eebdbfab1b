/*
 * Turns finished refinements, with their errors and orders already worked out, into the plain-text
 * report; only the exact value at b is computed here. FormatReport puts the parts together: the
 * problem, the definitions of error and order, the table, a footnote if a cell needs one, and a
 * summary for each method. For the table, RowsOf first makes every cell text and TableOfErrors
 * then measures and pads them, since no width is known before all rows exist. The summaries go
 * back to the refinements themselves, not to the cell texts. Methods are known by index
 * throughout, so names, expected orders, errors and orders must all keep the same sequence.
 */
#include "study/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "solution/table.h"
#include "study/messages.h"

namespace study {
namespace {

// How close the last order shown must come to the method's own order for the
// report to call it reached.
constexpr long double kOrderReached = 0.15L;
constexpr std::size_t kGap = 2;  // blanks between two columns

// The format must hold exactly one conversion, with the L modifier, because a long double is
// passed. Text beyond 63 characters would be cut off by snprintf.
std::string Format(const char* format, long double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Blanks(std::size_t count) { return std::string(count, ' '); }

// Widths come from TextWidth rather than size(), so that padding follows the shown width of
// translated text. A text that is already too wide comes back whole, never cut.
std::string Padded(const std::string& text, std::size_t width) {
    const std::size_t shown = TextWidth(text);
    return shown >= width ? text : Blanks(width - shown) + text;
}

std::string PaddedRight(const std::string& text, std::size_t width) {
    const std::size_t shown = TextWidth(text);
    return shown >= width ? text : text + Blanks(width - shown);
}

void TrimRight(std::string& line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
}

// With m = 10, 20, 40 this is true; with 10, 20, 30 it is false, as 30 is not 2 * 20. A single
// refinement counts as doubling. The product is taken in long long so that twice a large int m
// cannot overflow.
bool AllDoubling(const std::vector<Refinement>& refinements) {
    for (std::size_t level = 1; level < refinements.size(); ++level) {
        if (refinements[level].m != 2 * static_cast<long long>(refinements[level - 1].m)) return false;
    }
    return true;
}

// Steps 10, 20, 40 give "10, 20 and 40", and a single step stands alone. The list must not be
// empty, since back() is read unconditionally; Summary checks that before each call.
std::string ListOfSteps(const std::vector<int>& steps) {
    std::string list;
    for (std::size_t index = 0; index + 1 < steps.size(); ++index) {
        list += (index > 0 ? ", " : "") + std::to_string(steps[index]);
    }
    const std::string last = std::to_string(steps.back());
    return steps.size() == 1 ? last : Fill(Tr("%s and %s"), list.c_str(), last.c_str());
}

// The cells of the table of errors and orders, as they are shown.
struct ReportRow {
    std::string m, h;
    std::string errors[kMethodCount];
    // Empty in the first row, which has no m above it to compare with; "-" in a later row without
    // an order.
    std::string orders[kMethodCount];
};

std::vector<ReportRow> RowsOf(const std::vector<Refinement>& refinements) {
    std::vector<ReportRow> rows;
    for (const Refinement& refinement : refinements) {
        ReportRow row;
        row.m = std::to_string(refinement.m);
        row.h = Format("%.6Lg", refinement.h);
        for (int method = 0; method < kMethodCount; ++method) {
            const MethodError& error = refinement.errors[method];
            // The star goes only on a measured error; FormatReport uses the same condition to
            // decide whether the footnote explaining it is printed.
            row.errors[method] = error.measured ? Format("%.3Le", error.error) + (error.belowTable ? "*" : "") : Tr("n/a");
            if (refinement.orders[method]) row.orders[method] = Format("%.3Lf", *refinement.orders[method]);
            else if (&refinement != &refinements.front()) row.orders[method].assign(1, '-');
        }
        rows.push_back(row);
    }
    return rows;
}

// m and h right-aligned, each method's error left-aligned and its order
// right-aligned under the method's name; every column as wide as the widest
// of its title and the values it shows.
std::string TableOfErrors(const std::vector<Refinement>& refinements) {
    const std::vector<ReportRow> rows = RowsOf(refinements);
    const std::string mTitle = Tr("m"), hTitle = Tr("h"), errorTitle = Tr("error"), orderTitle = Tr("order");
    std::size_t mWidth = TextWidth(mTitle), hWidth = TextWidth(hTitle);
    std::size_t errorWidth[kMethodCount], orderWidth[kMethodCount];
    for (int method = 0; method < kMethodCount; ++method) {
        errorWidth[method] = TextWidth(errorTitle);
        orderWidth[method] = TextWidth(orderTitle);
        for (const ReportRow& row : rows) {
            errorWidth[method] = std::max(errorWidth[method], TextWidth(row.errors[method]));
            orderWidth[method] = std::max(orderWidth[method], TextWidth(row.orders[method]));
        }
        const std::size_t name = TextWidth(MethodName(method));
        // A name wider than its two columns widens the error column by the difference. With
        // columns of 9 and 5 and a name of 20, the error column becomes 20 - 2 - 5 = 13, so 13 + 2
        // + 5 is again 20. The condition also keeps the unsigned subtraction from wrapping below
        // zero.
        if (name > errorWidth[method] + kGap + orderWidth[method]) errorWidth[method] = name - kGap - orderWidth[method];
    }
    for (const ReportRow& row : rows) {
        mWidth = std::max(mWidth, TextWidth(row.m));
        hWidth = std::max(hWidth, TextWidth(row.h));
    }
    std::string names = Blanks(mWidth + kGap + hWidth);
    std::string titles = Padded(mTitle, mWidth) + Blanks(kGap) + Padded(hTitle, hWidth);
    for (int method = 0; method < kMethodCount; ++method) {
        names += Blanks(kGap) + PaddedRight(MethodName(method), errorWidth[method] + kGap + orderWidth[method]);
        titles += Blanks(kGap) + PaddedRight(errorTitle, errorWidth[method]) + Blanks(kGap) +
                  Padded(orderTitle, orderWidth[method]);
    }
    TrimRight(names);
    TrimRight(titles);
    std::string table = names + "\n" + titles + "\n";
    for (const ReportRow& row : rows) {
        std::string line = Padded(row.m, mWidth) + Blanks(kGap) + Padded(row.h, hWidth);
        for (int method = 0; method < kMethodCount; ++method) {
            line += Blanks(kGap) + PaddedRight(row.errors[method], errorWidth[method]) + Blanks(kGap) +
                    Padded(row.orders[method], orderWidth[method]);
        }
        // The first row ends in an empty order cell, whose padding would otherwise leave blanks at
        // the line's end.
        TrimRight(line);
        table += line + "\n";
    }
    return table;
}

// A long list of steps on lines that fit 80 columns, each further line
// indented as the first (a punctuation mark may follow the last line).
std::string WordWrapped(const std::string& text, std::size_t indent) {
    // One less than 80, which leaves room for the comma or semicolon that Summary may append.
    constexpr std::size_t kWidth = 79;
    std::string wrapped;
    // Counting starts at the indent because the caller has already moved there; the first line is
    // not indented here.
    std::size_t column = indent;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // At column 70 a word of 8 still fits (70 + 1 + 8 = 79) and one of 9 starts a new line.
        // The first word of a line is never moved, so a word too long for any line overflows
        // instead of leaving an empty line.
        if (column > indent && column + 1 + TextWidth(word) > kWidth) {
            wrapped += std::string(1, '\n') + Blanks(indent);
            column = indent;
        } else if (column > indent) {
            wrapped += ' ';
            ++column;
        }
        wrapped += word;
        column += TextWidth(word);
        start = end + 1;
    }
    return wrapped;
}

// Two leading blanks, then the widest name with its colon and a blank, but at least 15.
// "Euler-Cauchy" has 12 characters, so 14 is raised to 15 and the indent is 17; longer translated
// names push it further.
std::size_t SummaryIndent() {
    std::size_t widest = 0;
    for (int method = 0; method < kMethodCount; ++method) widest = std::max(widest, TextWidth(MethodName(method)));
    return 2 + std::max<std::size_t>(widest + 2, 15);
}

// The summary line of one method.
std::string Summary(int method, const std::vector<Refinement>& refinements) {
    const int expected = TheoreticalOrder(method);
    const std::size_t indent = SummaryIndent();
    std::string line = "  " + PaddedRight(Fill(Tr("%s:"), MethodName(method)), indent - 2);
    const std::string nextLine = std::string(1, '\n') + Blanks(indent);
    std::size_t last = 0;
    bool hasOrder = false;
    // Finds the last level that has an order, which need not be the last level, as later ones may
    // have none. Starting at 1 keeps refinements[last - 1] valid below.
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
        // The limit itself counts as reached. For an expected order of 4, 3.900 is near and 3.800
        // is not yet near.
        reached = std::fabs(order - expected) <= kOrderReached;
        line += Fill(reached ? Tr("%s from m = %d to %d, near %d") : Tr("%s from m = %d to %d, not yet near %d"),
                     Format("%.3Lf", order).c_str(), refinements[last - 1].m, refinements[last].m, expected);
    } else if (refinements.size() < 2) {
        line += Tr("no order from a single m: give two or more");
    } else {
        line += Tr("no order can be observed");
    }
    if (!below.empty()) {
        // A semicolon continues after a reported order, while a colon makes this the reason why
        // there is none.
        line += std::string(hasOrder ? ";" : ":") + nextLine +
                WordWrapped(Fill(Tr("at m = %s its error is below what the table can show"), ListOfSteps(below).c_str()),
                            indent);
        // Said only if the order was not reached; otherwise the small errors did not keep the
        // table from showing it.
        if (!reached) line += "," + nextLine + Fill(Tr("so the table cannot show its order come near %d"), expected);
    }
    if (!unmeasured.empty()) {
        // The semicolon is also needed when the part about small errors has already been written.
        line += std::string(hasOrder || !below.empty() ? ";" : ":") + nextLine +
                WordWrapped(Fill(Tr("at m = %s its error cannot be measured (a value beyond range)"),
                                 ListOfSteps(unmeasured).c_str()),
                            indent);
    }
    return line + "\n";
}

}  // namespace

// The static table keeps the names as NoTr gives them and Tr is applied at each call, so no
// translation is fixed by the first one. The index is not checked and must lie in 0 to
// kMethodCount - 1.
const char* MethodName(int method) {
    static const char* const kNames[kMethodCount] = {NoTr("Euler"), NoTr("Euler-Cauchy"), NoTr("Runge-Kutta")};
    return Tr(kNames[method]);
}

// Same sequence as the names in MethodName. The heading of the summaries in FormatReport spells
// out 1, 2 and 4, so it has to change along with these.
int TheoreticalOrder(int method) {
    static constexpr int kOrders[kMethodCount] = {1, 2, 4};
    return kOrders[method];
}

std::string FormatReport(const StudyRequest& request, const std::vector<Refinement>& refinements) {
    // The numbers go into the formula, while the lines below print the request's own texts for a,
    // b and y0.
    const long double exact = ExactSolution(request.aValue, request.y0Value, request.bValue);
    std::string report;
    report += Fill(Tr("y' = x*y, y(a) = y0 with a = %s, b = %s, y0 = %s"), request.a.c_str(), request.b.c_str(),
                   request.y0.c_str()) + "\n";
    report += Fill(Tr("Exact solution y(x) = y0*exp((x^2 - a^2)/2); at x = b, y(b) = %s"),
                   Format("%.15Lg", exact).c_str()) + "\n";
    report += Tr("Error: |value in the table's last row - y(b)|, y taken at b itself (the last\n"
                 "row's x is b up to rounding and is shown with 3 decimals only).");
    report += "\n";
    // Both texts describe one formula: when m2/m1 = 2, log(e1/e2) / log(m2/m1) is log2(e1/e2).
    // Errors 4e-3 and 1e-3 at m = 10 and 20 give 2, and so do 9e-3 and 1e-3 at m = 10 and 30, as
    // log 9 / log 3.
    if (AllDoubling(refinements)) {
        report += Tr("Order: log2(error at the m above / error at this m), as m doubles.");
    } else {
        report += Tr("Order: log(e1/e2) / log(m2/m1) between the m above (m1, error e1) and this one\n"
                     "(m2, e2); m does not always double, so this stands for log2(e(m)/e(2m)).");
    }
    report += "\n\n" + TableOfErrors(refinements);
    bool anyBelow = false;
    for (const Refinement& refinement : refinements) {
        for (const MethodError& error : refinement.errors) anyBelow = anyBelow || (error.measured && error.belowTable);
    }
    if (anyBelow) {
        // The footnote has its numbers written out, so another count of decimals must stop the
        // build until the text is changed.
        static_assert(kMethodDecimals == 6, "the note below speaks of six decimals");
        report += "\n";
        report += Tr("* below what the table can show: less than 100 times half a unit of the\n"
                     "  cell's last digit (100 x 5e-7 = 5e-5 for six decimals), so mostly the\n"
                     "  table's own rounding; it gives no order (\"-\"), with neither neighbour.");
        report += "\n";
    }
    report += "\n";
    report += Tr("Last order the table shows, against each method's own (1, 2 and 4):");
    report += "\n";
    for (int method = 0; method < kMethodCount; ++method) report += Summary(method, refinements);
    // For example, an error of 2e-6 at y0 = 1 becomes about 2e-4 at y0 = 100, which is above the
    // footnote's 5e-5.
    if (anyBelow) {
        report += Tr("The problem is linear: every error is proportional to y0, so a larger y0\n"
                     "lifts small errors above what the table can show.");
        report += "\n";
    }
    return report;
}

}  // namespace study
