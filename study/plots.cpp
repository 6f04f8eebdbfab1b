#include "study/plots.h"

#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "study/cells.h"
#include "study/child_process.h"
#include "study/report.h"

namespace study {
namespace {

constexpr int kExactSamples = 400;
constexpr const char* kTitles[kMethodCount] = {"Euler", "Euler-Cauchy", "Runge-Kutta"};
constexpr const char* kColours[kMethodCount] = {"#c0392b", "#1f5fbf", "#1e8a3c"};
constexpr int kPoints[kMethodCount] = {7, 5, 9};         // filled circle, square, triangle
constexpr int kHollowPoints[kMethodCount] = {6, 4, 8};   // the same, hollow

// A number for gnuplot's data: NaN (a gap) where double cannot hold it.
std::string DataNumber(long double value) {
    if (!std::isfinite(value) || std::fabs(value) > DBL_MAX) return "NaN";
    char text[48];
    std::snprintf(text, sizeof text, "%.12Lg", value);
    return text;
}

std::string CellNumber(const std::string& cell) {
    CellValue value;
    return ReadCell(cell, value) ? DataNumber(value.value) : "NaN";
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
    return "set terminal dumb size " + std::to_string(setup.columns) + "," + std::to_string(setup.lines) + "\n";
}

std::string SolutionData(const StudyRequest& request, const StudyResult& result) {
    const long double a = request.aValue;
    const long double b = request.bValue;
    const long double h = (b - a) / request.stepCounts.back();
    std::string data = "$solution << EOD\n";
    for (const SolutionRow& row : result.finest) {
        // The node's own abscissa: the table shows x with 3 decimals only.
        data += DataNumber(a + row.index * h) + " " + CellNumber(row.cells.euler) + " " +
                CellNumber(row.cells.eulerCauchy) + " " + CellNumber(row.cells.rungeKutta) + "\n";
    }
    data += "EOD\n$exact << EOD\n";
    for (int sample = 0; sample <= kExactSamples; ++sample) {
        const long double x = a + (b - a) * sample / kExactSamples;
        data += DataNumber(x) + " " + DataNumber(ExactSolution(a, request.y0Value, x)) + "\n";
    }
    return data + "EOD\n";
}

// Columns: h, the three errors the table shows, the three below it, the
// limit below which an error is the table's rounding.
std::string ErrorData(const StudyResult& result) {
    std::string data = "$errors << EOD\n";
    for (const Refinement& refinement : result.refinements) {
        std::string shown, below;
        long double limit = 0;
        for (const MethodError& error : refinement.errors) {
            const bool positive = error.measured && error.error > 0;
            shown += ' ';
            shown += positive && !error.belowTable ? DataNumber(error.error) : "NaN";
            below += ' ';
            below += positive && error.belowTable ? DataNumber(error.error) : "NaN";
            if (error.measured && error.threshold > limit) limit = error.threshold;
        }
        data += DataNumber(std::fabs(refinement.h)) + shown + below + " " + (limit > 0 ? DataNumber(limit) : "NaN") + "\n";
    }
    return data + "EOD\n";
}

std::string SolutionPlot(const StudyRequest& request, const StudyResult& result, const PictureSetup& setup) {
    const int m = request.stepCounts.back();
    const long double h = (request.bValue - request.aValue) / m;
    const long markerEvery = static_cast<long>(result.finest.size() / 16) + 1;
    std::string script;
    char stepText[48];
    std::snprintf(stepText, sizeof stepText, "%.6Lg", h);
    script += "set title \"y' = x y, y(" + request.a + ") = " + request.y0 + ", m = " + std::to_string(m) +
              " (h = " + stepText + "): the three methods and the exact solution\"\n";
    script += "unset logscale\nset autoscale\nset xlabel 'x'\nset ylabel 'y'\n";
    script += "set xrange [" + DataNumber(std::fmin(request.aValue, request.bValue)) + ":" +
              DataNumber(std::fmax(request.aValue, request.bValue)) + "]\n";
    // Text has no room for a grid, and a key inside would hide the curves.
    script += setup.kind == PictureKind::Text ? "set key outside below center vertical maxrows 2\nunset grid\n"
                                              : "set key left top box opaque\nset grid\n";
    script += "plot $exact using 1:2 with lines lw 3 lc rgb '#000000' title 'exact y0 exp((x^2-a^2)/2)'";
    for (int method = 0; method < kMethodCount; ++method) {
        script += ", \\\n  $solution using 1:" + std::to_string(method + 2) + " with linespoints lc rgb '" +
                  kColours[method] + "' pt " + std::to_string(kPoints[method]) + " pi " +
                  std::to_string(markerEvery) + (setup.kind == PictureKind::Text ? "" : " ps 1.3") + " title '" +
                  kTitles[method] + "'";
    }
    return script + "\n";
}

// The steps themselves as the tics of the h axis, when there are few enough.
std::string StepTics(const StudyResult& result) {
    constexpr std::size_t kMostTics = 8;
    if (result.refinements.size() > kMostTics) return "set xtics autofreq\n";
    std::string tics;
    for (const Refinement& refinement : result.refinements) {
        char label[48];
        std::snprintf(label, sizeof label, "%.6Lg", std::fabs(refinement.h));
        tics += std::string(tics.empty() ? "" : ", ") + "'" + label + "' " + DataNumber(std::fabs(refinement.h));
    }
    return "set xtics (" + tics + ")\n";
}

// What the line of the table's limit is called: 5e-5 wherever the cells show
// six decimals.
std::string LimitTitle(const StudyResult& result) {
    for (const Refinement& refinement : result.refinements) {
        for (const MethodError& error : refinement.errors) {
            if (error.measured && std::fabs(error.threshold - 5e-5L) > 1e-12L) {
                return "table's limit, 100 x half its last digit";
            }
        }
    }
    return "table's limit, 100 x 5e-7";
}

std::string ErrorPlot(const StudyResult& result, const PictureSetup& setup) {
    long double smallest = 0, largest = 0;
    for (const Refinement& refinement : result.refinements) {
        const long double h = std::fabs(refinement.h);
        if (smallest == 0 || h < smallest) smallest = h;
        if (h > largest) largest = h;
    }
    const bool text = setup.kind == PictureKind::Text;
    std::string script;
    script += "set title 'Error at x = b against the step h, log-log: the slope is the order'\n";
    script += "set logscale xy\nset autoscale y\n";
    script += text ? "set format y '%.0e'\n" : "set format y '10^{%L}'\n";
    script += "set xrange [" + DataNumber(smallest / 1.5) + ":" + DataNumber(largest * 1.5) + "]\n";
    script += StepTics(result);
    script += "set xlabel 'step h = (b - a)/m'\nset ylabel '|error| at x = b'\n";
    // Below the axes the key hides nothing.
    script += text ? "set key outside below center vertical maxrows 4 nobox\nunset grid\n"
                   : "set key outside below center vertical maxrows 4 box height 1\nset bmargin 10\nset grid\n";
    std::string plots;
    bool anyBelow = false;
    bool anyLimit = false;
    for (const Refinement& refinement : result.refinements) {
        for (const MethodError& error : refinement.errors) {
            anyBelow = anyBelow || (error.measured && error.belowTable && error.error > 0);
            anyLimit = anyLimit || error.measured;
        }
    }
    const std::string pointSize = text ? "" : " ps 1.5";
    for (int method = 0; method < kMethodCount; ++method) {
        const std::string colour = std::string("lc rgb '") + kColours[method] + "'";
        const int order = TheoreticalOrder(method);
        if (!plots.empty()) plots += ", \\\n  ";
        plots += "$errors using 1:" + std::to_string(method + 2) + " with linespoints " + colour + " pt " +
                 std::to_string(kPoints[method]) + pointSize + " title '" + kTitles[method] + "'";
        // The reference line through the method's coarsest error that the table shows.
        bool referenced = false;
        for (const Refinement& refinement : result.refinements) {
            const MethodError& error = refinement.errors[method];
            if (!error.measured || error.belowTable || error.error <= 0) continue;
            const long double h = std::fabs(refinement.h);
            script += "slope" + std::to_string(order) + "(h) = " + DataNumber(error.error) + " * (h / " +
                      DataNumber(h) + ")**" + std::to_string(order) + "\n";
            plots += ", \\\n  slope" + std::to_string(order) + "(x) with lines dt 2 " + colour + " title 'slope " +
                     std::to_string(order) + "'";
            referenced = true;
            break;
        }
        // Keeps the key's rows one method each.
        if (!referenced) plots += ", \\\n  keyentry with lines lc rgb '#ffffff' title ' '";
        if (anyBelow) {
            plots += ", \\\n  $errors using 1:" + std::to_string(method + 5) + " with points " + colour + " pt " +
                     std::to_string(kHollowPoints[method]) + pointSize + " notitle";
        }
    }
    if (anyBelow) {
        plots += ", \\\n  keyentry with points pt 6" + pointSize +
                 " lc rgb '#404040' title 'hollow: below the limit'";
    }
    if (anyLimit) {
        plots += ", \\\n  $errors using 1:8 with lines dt 3 lw 2 lc rgb '#707070' title \"" + LimitTitle(result) +
                 "\"";
    }
    return script + "plot " + plots + "\n";
}

// Passes gnuplot's text pictures on without the form feed before each page,
// each page ending with a line end.
class TextPictures {
public:
    explicit TextPictures(int descriptor) : descriptor_(descriptor) {}
    void Take(std::string_view bytes) {
        for (const char byte : bytes) {
            if (byte == '\f') {
                EndPage();
                continue;
            }
            text_ += byte;
        }
    }
    void EndPage() {
        if (!text_.empty() && text_.back() != '\n') text_ += '\n';
        Write();
    }
    bool Failed() const { return failed_; }

private:
    void Write() {
        std::size_t done = 0;
        while (done < text_.size()) {
            const ssize_t count = write(descriptor_, text_.data() + done, text_.size() - done);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) {
                failed_ = true;
                break;
            }
            done += static_cast<std::size_t>(count);
        }
        text_.clear();
    }

    int descriptor_;
    std::string text_;
    bool failed_ = false;
};

}  // namespace

std::string GnuplotScript(const StudyRequest& request, const StudyResult& result, const PictureSetup& setup) {
    std::string script = Terminal(setup);
    script += "set encoding utf8\n";
    script += SolutionData(request, result) + ErrorData(result);
    const bool together = setup.kind != PictureKind::Text;
    if (together) script += "set multiplot layout 2,1\n";
    script += SolutionPlot(request, result, setup);
    script += ErrorPlot(result, setup);
    if (together) script += "unset multiplot\n";
    return script;
}

DrawOutcome DrawPictures(const StudyRequest& request, const StudyResult& result, const PictureSetup& setup,
                         int descriptor, std::string& problem) {
    ChildRun run;
    run.arguments = {"gnuplot"};
    run.searchPath = true;
    run.input = GnuplotScript(request, result, setup);
    const bool text = setup.kind == PictureKind::Text;
    if (!text) run.outputDescriptor = descriptor;
    TextPictures pictures(descriptor);
    const ChildOutcome outcome = RunChild(run, [&pictures](std::string_view bytes) { pictures.Take(bytes); });
    pictures.EndPage();
    if (outcome.startError == ENOENT) return DrawOutcome::GnuplotMissing;
    if (outcome.startError != 0) {
        problem = std::string("cannot run gnuplot: ") + std::strerror(outcome.startError);
        return DrawOutcome::Failed;
    }
    if (outcome.exitStatus != 0 || !outcome.error.empty()) {
        problem = "gnuplot " +
                  (outcome.signal != 0 ? "was ended by signal " + std::to_string(outcome.signal)
                                       : "ended with status " + std::to_string(outcome.exitStatus)) +
                  (outcome.error.empty() ? "" : ":\n" + outcome.error);
        // A warning alone still leaves a picture.
        if (outcome.exitStatus == 0) return DrawOutcome::Drawn;
        return DrawOutcome::Failed;
    }
    if (pictures.Failed()) {
        problem = std::string("cannot write the pictures: ") + std::strerror(errno);
        return DrawOutcome::Failed;
    }
    return DrawOutcome::Drawn;
}

}  // namespace study
