#include "study/plots.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <vector>

#include "solution/table.h"
#include "study/cells.h"
#include "study/child_process.h"
#include "study/excerpt.h"
#include "study/messages.h"
#include "study/report.h"

namespace study {
namespace {

constexpr int kExactSamples = 400;
constexpr const char* kColours[kMethodCount] = {"#c0392b", "#1f5fbf", "#1e8a3c"};
constexpr int kPoints[kMethodCount] = {7, 5, 9};        // filled circle, square, triangle
constexpr int kHollowPoints[kMethodCount] = {6, 4, 8};  // the same, hollow
// In text: the points' characters, and the line types of gnuplot's dumb
// terminal, whose characters are * # $ % @ & = for types 1 to 7.
constexpr const char* kTextPoints[kMethodCount] = {"E", "C", "R"};
constexpr const char* kTextHollowPoints[kMethodCount] = {"e", "c", "r"};
constexpr int kTextMethodLines[kMethodCount] = {1, 2, 3};  // * # $
constexpr int kTextSlopeLines[kMethodCount] = {4, 5, 6};   // % @ &
constexpr int kTextLimitLine = 7;                          // =
constexpr int kTextExactLine = 1;                          // *

// How far an axis reaches past its data: 6% of the span, at least a
// little (on log axes, in decades).
constexpr double kMarginShare = 0.06;
constexpr double kLeastLogMargin = 0.2;

// A number for gnuplot's data: NaN (a gap) where double cannot hold it, or
// only as a denormal, which a log axis cannot show.
std::string DataNumber(long double value) {
    if (!std::isfinite(value) || std::fabs(value) > DBL_MAX || (value != 0 && std::fabs(value) < DBL_MIN)) return "NaN";
    char text[48];
    std::snprintf(text, sizeof text, "%.12Lg", value);
    return text;
}

std::string Shown(long double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.6Lg", value);
    return text;
}

std::string CellNumber(const std::string& cell) {
    CellValue value;
    return ReadCell(cell, value) ? DataNumber(value.value) : "NaN";
}

// A gnuplot string in single quotes, where only a quote needs doubling.
std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    for (const char byte : text) {
        quoted += byte;
        if (byte == '\'') quoted += '\'';
    }
    return quoted + "'";
}

// A key's title; in text the key is left-aligned after its samples, which
// reads the same in any language (gnuplot's dumb terminal counts the width
// of UTF-8 titles in bytes when it right-aligns them).
std::string KeyTitle(const std::string& title, bool text) { return Quoted(text ? " " + title : title); }

struct Span {
    long double low = 0, high = 0;
    bool any = false;
    void Take(long double value) {
        if (!std::isfinite(value) || std::fabs(value) > DBL_MAX) return;
        if (!any || value < low) low = value;
        if (!any || value > high) high = value;
        any = true;
    }
};

// An axis's ends.
struct Bounds {
    long double low = 0, high = 0;
};

std::string Range(const Bounds& bounds) {
    std::string range(1, '[');
    range += DataNumber(bounds.low);
    range += ':';
    range += DataNumber(bounds.high);
    return range + ']';
}

// In text a character holds one mark, and the last one drawn hides the
// others: where E, C and R meet at one x only R would show.  So in text C
// stands at its x, and E and R one column of the frame to its left and
// right.  That column is reckoned with the most room that gnuplot's labels
// can take beside the frame, so that the shift is never less than a real
// column; the marks of a series are at least kTextMarkColumns apart, so
// that shifted marks of neighbouring x's do not meet either; and each axis
// reaches at least two columns past its data, so that the marks shifted
// beside the first and the last x stay inside the frame.
constexpr int kTextMostMargins = 30;
constexpr int kTextMarkColumns = 5;

int TextFrameColumns(const PictureSetup& setup) { return std::max(setup.columns - kTextMostMargins, 10); }

// The share of its span that the x axis reaches past the data.
double XMarginShare(const PictureSetup& setup) {
    if (setup.kind != PictureKind::Text) return kMarginShare;
    // m = 2 (span + 2 m) / columns, the margin m as two columns of the whole axis.
    return std::max(kMarginShare, 2.0 / (TextFrameColumns(setup) - 4));
}

// A log axis over the positive values of a span, with its margin.
Bounds LogBounds(const Span& span, double share) {
    const double low = std::log10(static_cast<double>(span.low));
    const double high = std::log10(static_cast<double>(span.high));
    const double margin = std::max(kLeastLogMargin, share * (high - low));
    return {std::pow(10.0L, low - margin), std::pow(10.0L, high + margin)};
}

// Powers of ten as the tick labels, when the axis reaches one.
std::string LogFormat(const char* axis, const Bounds& bounds, bool text) {
    const bool decade = std::floor(std::log10(static_cast<double>(bounds.high))) >=
                        std::ceil(std::log10(static_cast<double>(bounds.low)));
    if (!decade) return std::string("set format ") + axis + " '%g'\n";
    return std::string("set format ") + axis + (text ? " '10^%L'\n" : " '10^{%L}'\n");
}

Bounds LinearBounds(const Span& span, double share) {
    long double margin = share * (span.high - span.low);
    if (margin == 0) margin = span.high == 0 ? 1 : std::fabs(span.high) * kMarginShare;
    return {span.low - margin, span.high + margin};
}

// The x of a method's points and line, for gnuplot's "using": the data's
// own, but in text shifted as said above (E to the left, R to the right).
std::string MethodX(int method, const Bounds& x, bool logarithmic, const PictureSetup& setup) {
    if (setup.kind != PictureKind::Text || method == 1) return "1";
    if (logarithmic) {
        const long double factor = std::pow(x.high / x.low, 1.0L / TextFrameColumns(setup));
        return "($1*" + DataNumber(method == 0 ? 1 / factor : factor) + ")";
    }
    const long double column = (x.high - x.low) / TextFrameColumns(setup);
    return "($1" + std::string(method == 0 ? "-" : "+") + DataNumber(column) + ")";
}

std::string Terminal(const PictureSetup& setup) {
    const std::string size = std::to_string(kPictureWidth) + "," + std::to_string(kPictureHeight);
    switch (setup.kind) {
    case PictureKind::Png:
        return "set terminal pngcairo size " + size + " font 'Sans,13' linewidth 1.5\n";
    case PictureKind::Svg:
        return "set terminal svg size " + size + " font 'Sans,15' linewidth 1.5 background '#ffffff'\n";
    case PictureKind::Text:
        break;
    }
    return "set terminal dumb size " + std::to_string(setup.columns) + "," + std::to_string(setup.lines) +
           " noenhanced\n";
}

// The point size: the SVG terminal draws its points larger than pngcairo.
std::string PointSize(const PictureSetup& setup, double png) {
    if (setup.kind == PictureKind::Text) return "";
    return " ps " + Shown(setup.kind == PictureKind::Svg ? png * 0.6 : png);
}

std::string SolutionData(const StudyRequest& request, const StudyResult& result, Span& values) {
    const long double a = request.aValue;
    const long double b = request.bValue;
    const long double h = (b - a) / request.stepCounts.back();
    std::string data = "$solution << EOD\n";
    for (const SolutionRow& row : result.finest) {
        // The node's own abscissa: the table shows x with 3 decimals only.
        data += DataNumber(a + row.index * h);
        for (const std::string* cell : {&row.cells.euler, &row.cells.eulerCauchy, &row.cells.rungeKutta}) {
            CellValue value;
            if (ReadCell(*cell, value)) values.Take(value.value);
            data += ' ';
            data += CellNumber(*cell);
        }
        data += "\n";
    }
    data += "EOD\n$exact << EOD\n";
    for (int sample = 0; sample <= kExactSamples; ++sample) {
        const long double x = a + (b - a) * sample / kExactSamples;
        const long double y = ExactSolution(a, request.y0Value, x);
        values.Take(y);
        data += DataNumber(x) + " " + DataNumber(y) + "\n";
    }
    return data + "EOD\n";
}

std::string SolutionPlot(const StudyRequest& request, const StudyResult& result, const PictureSetup& setup) {
    const bool text = setup.kind == PictureKind::Text;
    const int m = request.stepCounts.back();
    const long double h = (request.bValue - request.aValue) / m;
    const long markers = text ? std::max(1, TextFrameColumns(setup) / kTextMarkColumns) : 16;
    const long markerEvery = static_cast<long>(result.finest.size()) / markers + 1;
    Span values;
    std::string script = SolutionData(request, result, values);
    // In text the title must fit in the width of a terminal.
    const std::string title =
        text ? Fill(Tr("y' = x y, y(%s) = %s, m = %d, h = %s"), request.a.c_str(), request.y0.c_str(), m, Shown(h).c_str())
             : Fill(Tr("y' = x y, y(%s) = %s, m = %d (h = %s): the three methods and the exact solution"),
                    request.a.c_str(), request.y0.c_str(), m, Shown(h).c_str());
    script += "set title " + Quoted(title) + "\n";
    script += "unset logscale\nset xlabel 'x'\nset ylabel 'y'\nset format x '%g'\nset format y '%g'\n";
    script += "set xtics autofreq\nset ytics autofreq\n";
    // The curves and points stay off the frame.
    Span interval;
    interval.Take(request.aValue);
    interval.Take(request.bValue);
    const Bounds x = LinearBounds(interval, XMarginShare(setup));
    script += "set xrange " + Range(x) + "\n";
    script += "set yrange " + (values.any ? Range(LinearBounds(values, kMarginShare)) : std::string("[*:*]")) + "\n";
    // Text has no room for a grid, and a key inside would hide the curves.
    script += text ? "set key outside below left Left reverse vertical maxrows 2 width 2\nunset grid\n"
                   : "set key left top box opaque\nset grid\n";
    const std::string exactTitle = KeyTitle(Tr("exact y0 exp((x^2-a^2)/2)"), text);
    if (text) {
        script += "plot $exact using 1:2 with lines lt " + std::to_string(kTextExactLine) + " title " + exactTitle;
    } else {
        script += "plot $exact using 1:2 with lines lw 3 lc rgb '#000000' title " + exactTitle;
    }
    for (int method = 0; method < kMethodCount; ++method) {
        const std::string column = std::to_string(method + 2);
        if (text) {
            script += ", \\\n  $solution using " + MethodX(method, x, false, setup) + ":" + column + " every " +
                      std::to_string(markerEvery) + " with points pt '" + kTextPoints[method] + "' title " +
                      KeyTitle(MethodName(method), text);
        } else {
            script += ", \\\n  $solution using 1:" + column + " with linespoints lc rgb '" + kColours[method] +
                      "' pt " + std::to_string(kPoints[method]) + " pi " + std::to_string(markerEvery) +
                      PointSize(setup, 1.3) + " title " + Quoted(MethodName(method));
        }
    }
    return script + "\n";
}

// The steps themselves as the tics of the h axis, when there are few enough.
std::string StepTics(const StudyResult& result, const Bounds& steps, bool text) {
    constexpr std::size_t kMostTics = 8;
    if (result.refinements.size() > kMostTics) return "set xtics autofreq\n" + LogFormat("x", steps, text);
    std::string tics;
    for (const Refinement& refinement : result.refinements) {
        const long double h = std::fabs(refinement.h);
        tics += std::string(tics.empty() ? "" : ", ") + "'" + Shown(h) + "' " + DataNumber(h);
    }
    return "set xtics (" + tics + ")\n";
}

// What the line of the table's limit is called: 5e-5 wherever the cells show
// six decimals.
static_assert(kMethodDecimals == 6, "the limit's title speaks of six decimals: 100 x half a unit of the last");
std::string LimitTitle(const StudyResult& result) {
    for (const Refinement& refinement : result.refinements) {
        for (const MethodError& error : refinement.errors) {
            if (error.measured && std::fabs(error.threshold - 5e-5L) > 1e-12L) {
                return Tr("table's limit, 100 x half its last digit");
            }
        }
    }
    return Tr("table's limit, 100 x 5e-7");
}

bool Plotted(const MethodError& error) {
    return error.measured && error.error > 0 && std::fabs(error.error) <= DBL_MAX && error.error >= DBL_MIN;
}

// Columns: |h|, the three errors the table shows, the three below it, the
// limit below which an error is the table's rounding.  Then a two-point line
// for each reference slope, across the steps of the data.
std::string ErrorData(const StudyResult& result, Span& steps, Span& errors, std::vector<bool>& sloped) {
    std::string data = "$errors << EOD\n";
    for (const Refinement& refinement : result.refinements) {
        std::string shown, below;
        long double limit = 0;
        for (const MethodError& error : refinement.errors) {
            shown += ' ';
            shown += Plotted(error) && !error.belowTable ? DataNumber(error.error) : "NaN";
            below += ' ';
            below += Plotted(error) && error.belowTable ? DataNumber(error.error) : "NaN";
            if (Plotted(error)) errors.Take(error.error);
            if (error.measured && error.threshold > limit) limit = error.threshold;
        }
        if (limit > 0) errors.Take(limit);
        const long double h = std::fabs(refinement.h);
        steps.Take(h);
        data += DataNumber(h) + shown + below + " " + (limit > 0 ? DataNumber(limit) : "NaN") + "\n";
    }
    data += "EOD\n";
    sloped.assign(kMethodCount, false);
    for (int method = 0; method < kMethodCount; ++method) {
        // Through the method's coarsest error that the table shows.
        for (const Refinement& refinement : result.refinements) {
            const MethodError& error = refinement.errors[method];
            if (!Plotted(error) || error.belowTable) continue;
            const long double h = std::fabs(refinement.h);
            const int order = TheoreticalOrder(method);
            data += "$slope" + std::to_string(order) + " << EOD\n";
            for (const long double end : {steps.low, steps.high}) {
                data += DataNumber(end) + " " + DataNumber(error.error * std::pow(end / h, order)) + "\n";
            }
            data += "EOD\n";
            sloped[static_cast<std::size_t>(method)] = true;
            break;
        }
    }
    return data;
}

std::string ErrorPlot(const StudyResult& result, const PictureSetup& setup) {
    const bool text = setup.kind == PictureKind::Text;
    Span steps, errors;
    std::vector<bool> sloped;
    std::string script = ErrorData(result, steps, errors, sloped);
    script += "set title " + Quoted(Tr("Error at x = b against the step |h|, log-log: the slope is the order")) + "\n";
    script += "set logscale xy\nset clip two\n";
    const Bounds x = steps.any ? LogBounds(steps, XMarginShare(setup)) : Bounds{1, 10};
    if (steps.any) script += "set xrange " + Range(x) + "\n";
    script += StepTics(result, x, text);
    // Not the solution's range, which the multiplot would keep.
    const Bounds y = errors.any ? LogBounds(errors, kMarginShare) : Bounds{};
    script += errors.any ? "set yrange " + Range(y) + "\nset ytics autofreq\n" + LogFormat("y", y, text)
                         : std::string("set autoscale y\n");
    script += "set xlabel " + Quoted(Tr("step |h| = |b - a|/m")) + "\nset ylabel " + Quoted(Tr("|error| at x = b")) + "\n";
    // Below the axes the key hides nothing.
    script += text ? "set key outside below left Left reverse vertical maxrows 4 width 2 nobox\nunset grid\n"
                   : "set key outside below center vertical maxrows 4 box height 1\nset bmargin 10\nset grid\n";
    bool anyBelow = false;
    bool anyLimit = false;
    for (const Refinement& refinement : result.refinements) {
        for (const MethodError& error : refinement.errors) {
            anyBelow = anyBelow || (Plotted(error) && error.belowTable);
            anyLimit = anyLimit || error.measured;
        }
    }
    // The reference lines first, the methods over them, and the key made of
    // entries of its own so that its rows stay one method each.
    std::vector<std::string> drawn, key;
    const auto add = [](std::vector<std::string>& list, const std::string& item) { list.push_back(item); };
    const std::string limitStyle =
        text ? "lt " + std::to_string(kTextLimitLine) : std::string("dt 3 lw 2 lc rgb '#707070'");
    if (anyLimit) add(drawn, "$errors using 1:8 with lines " + limitStyle + " notitle");
    for (int method = 0; method < kMethodCount; ++method) {
        const std::string colour = std::string("lc rgb '") + kColours[method] + "'";
        const std::string order = std::to_string(TheoreticalOrder(method));
        const std::string methodStyle =
            text ? "lt " + std::to_string(kTextMethodLines[method]) + " pt '" + kTextPoints[method] + "'"
                 : colour + " pt " + std::to_string(kPoints[method]) + PointSize(setup, 1.5);
        const std::string slopeStyle = text ? "lt " + std::to_string(kTextSlopeLines[method]) : "dt 2 " + colour;
        if (sloped[static_cast<std::size_t>(method)]) add(drawn, "$slope" + order + " with lines " + slopeStyle + " notitle");
        add(key, "keyentry with linespoints " + methodStyle + " title " + KeyTitle(MethodName(method), text));
        add(key, sloped[static_cast<std::size_t>(method)]
                     ? "keyentry with lines " + slopeStyle + " title " +
                           KeyTitle(Fill(Tr("slope %d"), TheoreticalOrder(method)), text)
                     : std::string("keyentry with lines lc rgb '#ffffff' title ' '"));
    }
    // In text every line first, then every point over them: a line of one
    // method never hides a point of another.
    std::vector<std::string> points;
    for (int method = 0; method < kMethodCount; ++method) {
        const std::string colour = std::string("lc rgb '") + kColours[method] + "'";
        const std::string shown = "$errors using " + MethodX(method, x, true, setup) + ":" + std::to_string(method + 2);
        const std::string below = "$errors using " + MethodX(method, x, true, setup) + ":" + std::to_string(method + 5);
        if (text) {
            add(drawn, shown + " with lines lt " + std::to_string(kTextMethodLines[method]) + " notitle");
            add(points, shown + " with points pt '" + kTextPoints[method] + "' notitle");
            if (anyBelow) add(points, below + " with points pt '" + kTextHollowPoints[method] + "' notitle");
            continue;
        }
        add(drawn, shown + " with linespoints " + colour + " pt " + std::to_string(kPoints[method]) +
                       PointSize(setup, 1.5) + " notitle");
        if (anyBelow) {
            add(drawn, below + " with points " + colour + " pt " + std::to_string(kHollowPoints[method]) +
                           PointSize(setup, 1.5) + " notitle");
        }
    }
    if (anyBelow) {
        add(key, text ? "keyentry with points pt ' ' title " + KeyTitle(Tr("e, c, r: below the limit"), text)
                      : "keyentry with points pt 6" + PointSize(setup, 1.5) + " lc rgb '#404040' title " +
                            KeyTitle(Tr("hollow: below the limit"), text));
    }
    // Text has no room for the limit's value.
    if (anyLimit) {
        add(key, "keyentry with lines " + limitStyle + " title " + KeyTitle(text ? Tr("table's limit") : LimitTitle(result), text));
    }
    std::string plots;
    for (const std::vector<std::string>* list : {&drawn, &points, &key}) {
        for (const std::string& item : *list) plots += (plots.empty() ? "" : ", \\\n  ") + item;
    }
    return script + "plot " + plots + "\n";
}

// Passes gnuplot's text pictures on without the form feed before each page,
// each page ending with a line end, in the locale's charset.
class TextPictures {
public:
    explicit TextPictures(const std::function<bool(std::string_view)>& write) : write_(write) {}
    bool Take(std::string_view bytes) {
        constexpr std::size_t kMostHeld = 65536;
        for (const char byte : bytes) {
            if (byte == '\f') {
                if (!EndPage()) return false;
                continue;
            }
            text_ += byte;
            // Whole lines, so that no character is cut in two.
            if (byte == '\n' && text_.size() > kMostHeld && !Pass()) return false;
        }
        return true;
    }
    bool EndPage() {
        if (!text_.empty() && text_.back() != '\n') text_ += '\n';
        return Pass();
    }

private:
    bool Pass() {
        const bool written = text_.empty() || write_(ForTheLocale(text_));
        text_.clear();
        return written;
    }

    const std::function<bool(std::string_view)>& write_;
    std::string text_;
};

std::string XmlEscaped(std::string_view text) {
    std::string escaped;
    for (const char byte : text) {
        switch (byte) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        default: escaped += byte;
        }
    }
    return escaped;
}

// Puts the title in place of gnuplot's "<title>Gnuplot</title>", which comes
// within the document's first lines.
class SvgTitle {
public:
    SvgTitle(const std::function<bool(std::string_view)>& write, std::string title)
        : write_(write), title_(std::move(title)) {}
    bool Take(std::string_view bytes) {
        constexpr std::size_t kLook = 4096;
        if (done_) return write_(bytes);
        head_.append(bytes);
        const std::size_t title = head_.find("<title>Gnuplot</title>");
        if (title != std::string::npos) {
            head_.replace(title, std::strlen("<title>Gnuplot</title>"), "<title>" + XmlEscaped(title_) + "</title>");
        } else if (head_.size() < kLook) {
            return true;
        }
        return Flush();
    }
    bool Flush() {
        done_ = true;
        const bool written = head_.empty() || write_(head_);
        head_.clear();
        return written;
    }

private:
    const std::function<bool(std::string_view)>& write_;
    std::string title_;
    std::string head_;
    bool done_ = false;
};

// Told that the texts are UTF-8, gnuplot puts its degree sign into its
// locale's charset, and warns on standard error where that has none (the
// C locale's ASCII).  There it runs in C.UTF-8 instead; on a system without
// that locale it is told no encoding, and takes the bytes as they come.
PictureSetup ForGnuplotsLocale(PictureSetup setup, std::vector<std::string>& environment) {
    if (LocaleHolds("\u00b0")) return setup;
    const locale_t utf8 = newlocale(LC_ALL_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (utf8 == static_cast<locale_t>(nullptr)) {
        setup.utf8 = false;
        return setup;
    }
    freelocale(utf8);
    environment.push_back("LC_ALL=C.UTF-8");
    return setup;
}

}  // namespace

std::string PictureTitle(const StudyRequest& request) {
    return Fill(Tr("odecompare-study: y' = x y, y(%s) = %s on [%s, %s], m from %d to %d: the methods' values and "
                   "their errors at b"),
                request.a.c_str(), request.y0.c_str(), request.a.c_str(), request.b.c_str(), request.stepCounts.front(),
                request.stepCounts.back());
}

std::string GnuplotScript(const StudyRequest& request, const StudyResult& result, const PictureSetup& setup) {
    std::string script = Terminal(setup);
    if (setup.utf8) script += "set encoding utf8\n";
    const bool together = setup.kind != PictureKind::Text;
    // Room above each title, and between it and the frame.
    if (together) script += "set multiplot layout 2,1\nset tmargin 4\nset title offset 0,-0.3\n";
    // In text the title on the first line, and the frame's tics on two of
    // its sides only: every line for the data.
    if (!together) script += "set tmargin 1\nset xtics nomirror\nset ytics nomirror\n";
    script += SolutionPlot(request, result, setup);
    script += ErrorPlot(result, setup);
    if (together) script += "unset multiplot\n";
    return script;
}

DrawOutcome DrawPictures(const StudyRequest& request, const StudyResult& result, const PictureSetup& setup,
                         std::chrono::seconds timeLimit, const std::function<bool(std::string_view)>& write,
                         std::string& problem) {
    ChildRun run;
    run.arguments = {"gnuplot"};
    run.searchPath = true;
    run.input = GnuplotScript(request, result, ForGnuplotsLocale(setup, run.environment));
    run.timeLimit = timeLimit;
    TextPictures text(write);
    SvgTitle svg(write, PictureTitle(request));
    bool written = true;
    const ChildOutcome outcome = RunChild(run, [&](std::string_view bytes) {
        switch (setup.kind) {
        case PictureKind::Text: written = text.Take(bytes); break;
        case PictureKind::Svg: written = svg.Take(bytes); break;
        case PictureKind::Png: written = write(bytes); break;
        }
        return written;
    });
    if (written) written = setup.kind == PictureKind::Text ? text.EndPage() : svg.Flush();
    if (outcome.startError == ENOENT) return DrawOutcome::GnuplotMissing;
    if (outcome.startError != 0) {
        problem = Fill(Tr("cannot run gnuplot: %s"), std::strerror(outcome.startError));
        return DrawOutcome::Failed;
    }
    if (!written) return DrawOutcome::Failed;  // the writer says why
    const std::string said = outcome.errorTail.empty() ? "" : ":\n" + ExcerptOfEnd(outcome.errorTail, 2 * kExcerptBytes);
    if (outcome.timedOut) {
        const long seconds = static_cast<long>(timeLimit.count());
        problem = Fill(Tr("gnuplot did not finish within %ld second and was stopped",
                          "gnuplot did not finish within %ld seconds and was stopped", static_cast<unsigned long>(seconds)),
                       seconds) + said;
        return DrawOutcome::Failed;
    }
    if (outcome.signal != 0) {
        problem = Fill(Tr("gnuplot was ended by signal %d (%s)"), outcome.signal, strsignal(outcome.signal)) + said;
        return DrawOutcome::Failed;
    }
    if (outcome.exitStatus != 0) {
        problem = Fill(Tr("gnuplot ended with status %d"), outcome.exitStatus) + said;
        return DrawOutcome::Failed;
    }
    // A warning alone still leaves a picture.
    if (!outcome.errorTail.empty()) problem = Tr("gnuplot warns") + said;
    return DrawOutcome::Drawn;
}

}  // namespace study
