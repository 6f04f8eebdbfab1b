/*
 * Turns the argument words into a StudyRequest in two passes. The first sorts them into options,
 * handled at once, and positional words, so the two may be mixed freely; the second checks the
 * positional words as a, b, y0 and step counts, and appends the doublings last because they build
 * on m. The request must come in fresh, since the plot target is compared with its default and
 * step counts are appended. After a failure it may be partly filled.
 */
#include "study/command_line.h"

#include <algorithm>
#include <cctype>

#include "solution/table.h"
#include "study/answers.h"
#include "study/messages.h"

namespace study {
namespace {

// The same limit as in CheckStepCount; the two must stay equal, so that doubled counts obey the
// rule for typed ones.
constexpr int kLargestStepCount = 2147483647;
constexpr int kLongestTimeLimit = 86400;

// Looks at two characters only: "-1.5" and "-.5" are numbers, "-e5" is not. A word such as "-.x"
// passes as well and is refused later by CheckRealAnswer.
bool IsNumberWord(const std::string& word) {
    return word.size() >= 2 && word[0] == '-' && (std::isdigit(static_cast<unsigned char>(word[1])) || word[1] == '.');
}

// Decimal digits only, at most `most`.
bool ReadSmallCount(const std::string& text, int most, int& count) {
    // `count` is overwritten even when the text is refused. `most` must leave room for one more
    // digit in an int: with 86400 the largest value reached is 864009.
    count = 0;
    for (const char digit : text) {
        if (!std::isdigit(static_cast<unsigned char>(digit))) return false;
        count = count * 10 + (digit - '0');
        if (count > most) return false;
    }
    // An empty text, as from "--doublings=", passes the loop and is refused here.
    return !text.empty();
}

// Only the text is lowered, so `ending` must be given in lower case: ".PNG" matches ".png", but
// not the other way round.
bool EndsWithIgnoringCase(const std::string& text, const std::string& ending) {
    if (text.size() < ending.size()) return false;
    return std::equal(ending.begin(), ending.end(), text.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      [](char wanted, char seen) { return wanted == std::tolower(static_cast<unsigned char>(seen)); });
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& arguments, StudyRequest& request, std::string& problem) {
    std::vector<std::string> positional;
    std::string doublings;
    bool hasDoublings = false;
    bool optionsEnded = false;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& word = arguments[at];
        // An empty word and a lone "-" count as positional, so the number checks below report
        // them.
        if (optionsEnded || word.empty() || word[0] != '-' || word == "-" || IsNumberWord(word)) {
            positional.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        if (word == "-h" || word == "--help") {
            // Returns at once: later words are not read and the numbers stay unset, so a caller
            // must look at `help` and `version` before using the rest.
            request.help = true;
            return true;
        }
        if (word == "--version") {
            request.version = true;
            return true;
        }
        if (word == "--terminal-plot" || word == "--no-plot") {
            // A choice can be made once only, as any earlier one has moved `plot` off Automatic;
            // even a repeated --no-plot is refused.
            if (request.plot != PlotTarget::Automatic) {
                problem = Tr("choose one of -o, --terminal-plot and --no-plot");
                return false;
            }
            request.plot = word == "--no-plot" ? PlotTarget::None : PlotTarget::Terminal;
            continue;
        }
        // Options with a value: "--name value", "--name=value", "-o value", "-ovalue".
        std::string name = word;
        std::string value;
        bool hasValue = false;
        // Splits at the first "=", so a value may contain more of them: "--output=a=b.png" names
        // the file "a=b.png".
        if (word.rfind("--", 0) == 0 && word.find('=') != std::string::npos) {
            name = word.substr(0, word.find('='));
            value = word.substr(word.find('=') + 1);
            hasValue = true;
        } else if (word.rfind("-o", 0) == 0 && word.size() > 2) {
            // Everything after "-o" is the value, an equals sign included: "-o=x.png" gives
            // "=x.png".
            name = "-o";
            value = word.substr(2);
            hasValue = true;
        }
        // Checked before a value is fetched, so that an unknown option in last place is called
        // unknown rather than lacking a value. A flag written with a value, such as "--no-plot=1",
        // ends here too.
        if (name != "-o" && name != "--output" && name != "--program" && name != "--doublings" &&
            name != "--gnuplot-time-limit") {
            problem = Fill(Tr("unknown option %s"), word.c_str());
            return false;
        }
        if (!hasValue) {
            if (at + 1 == arguments.size()) {
                problem = Fill(Tr("option %s needs a value"), name.c_str());
                return false;
            }
            // Takes the next word whatever it looks like, and moves past it: "-o --no-plot" reads
            // "--no-plot" as the file name, which then fails for its ending.
            value = arguments[++at];
        }
        if (name == "--program") {
            request.program = value;
        } else if (name == "--doublings") {
            // Kept as text until m is known, since the option may stand before or after the
            // numbers.
            doublings = value;
            hasDoublings = true;
        } else if (name == "--gnuplot-time-limit") {
            // Zero needs its own test because ReadSmallCount accepts it, as --doublings requires.
            if (!ReadSmallCount(value, kLongestTimeLimit, request.gnuplotTimeLimit) || request.gnuplotTimeLimit == 0) {
                problem = Fill(Tr("--gnuplot-time-limit: \"%s\" is not a whole number of seconds from 1 to %d"),
                               value.c_str(), kLongestTimeLimit);
                return false;
            }
        } else {
            // Shares the single choice with the two flags above, so a second -o is refused like a
            // mixture of them.
            if (request.plot != PlotTarget::Automatic) {
                problem = Tr("choose one of -o, --terminal-plot and --no-plot");
                return false;
            }
            if (EndsWithIgnoringCase(value, ".png")) {
                request.pictureFormat = PictureFormat::Png;
            } else if (EndsWithIgnoringCase(value, ".svg")) {
                request.pictureFormat = PictureFormat::Svg;
            } else {
                problem = Fill(Tr("the picture file's name must end in .png or .svg: %s"), value.c_str());
                return false;
            }
            request.plot = PlotTarget::File;
            request.pictureFile = value;
        }
    }

    // Four words are the least: a, b, y0 and one m. This also guarantees that the fixed indexes 0
    // to 2 and the loop from 3 below find their words.
    if (positional.size() < 4) {
        problem = Tr("give a, b, y0 and at least one number of steps m");
        return false;
    }
    if (hasDoublings && positional.size() != 4) {
        problem = Tr("with --doublings give a single m, the first");
        return false;
    }
    // The three arrays run in step with the first three positional words, so their order must be
    // the order on the command line.
    const char* names[] = {"a", "b", "y0"};
    std::string* texts[] = {&request.a, &request.b, &request.y0};
    long double* values[] = {&request.aValue, &request.bValue, &request.y0Value};
    for (int index = 0; index < 3; ++index) {
        std::string why;
        if (!CheckRealAnswer(positional[static_cast<std::size_t>(index)], *values[index], why)) {
            problem = Fill(Tr("%s: %s"), names[index], why.c_str());
            return false;
        }
        *texts[index] = positional[static_cast<std::size_t>(index)];
    }
    // Compares the values, not the texts, so "1" and "1.0" are equal. A b below a is accepted; the
    // step is then negative.
    if (request.aValue == request.bValue) {
        problem = Tr("a and b must differ: the interval [a, b] is empty");
        return false;
    }
    for (std::size_t index = 3; index < positional.size(); ++index) {
        int m = 0;
        std::string why;
        if (!CheckStepCount(positional[index], m, why)) {
            problem = Fill(Tr("%s: %s"), "m", why.c_str());
            return false;
        }
        // Equal counts are refused as well: the observed order divides by log(M2/M1), which would
        // be 0.
        if (!request.stepCounts.empty() && m <= request.stepCounts.back()) {
            problem = Fill(Tr("the numbers of steps must increase: %d after %d"), m, request.stepCounts.back());
            return false;
        }
        request.stepCounts.push_back(m);
    }
    if (hasDoublings) {
        // Even from m = 1 no more can fit: 2^30 is 1073741824, while 2^31 is one above the largest
        // count.
        constexpr int kMostDoublings = 30;
        int count = 0;
        if (!ReadSmallCount(doublings, kMostDoublings, count)) {
            problem = Fill(Tr("--doublings: \"%s\" is not a whole number from 0 to %d"), doublings.c_str(), kMostDoublings);
            return false;
        }
        for (int doubling = 0; doubling < count; ++doubling) {
            const int m = request.stepCounts.back();
            // Tested before multiplying, so that 2 * m cannot overflow an int: 1073741823 still
            // doubles to 2147483646, but 1073741824 would give 2147483648.
            if (m > kLargestStepCount / 2) {
                problem = Fill(Tr("--doublings: %d doublings of %d steps are more than odecompare can count"), count,
                               request.stepCounts.front());
                return false;
            }
            // Each round doubles the count appended last: m = 3 with N = 2 gives 3, 6, 12, and N =
            // 0 leaves m alone.
            request.stepCounts.push_back(2 * m);
        }
    }
    return true;
}

std::string HelpText() {
    // Stops the build when the table's decimals change, because the text below names them and the
    // 5e-5 derived from them: half a unit of the sixth decimal is 5e-7, times 100.
    static_assert(kMethodDecimals == 6 && kAbscissaDecimals == 3, "the help speaks of the table's decimals");
    // Apart from the decimals, nothing ties this text to the code: option names, the default of 60
    // seconds and the accepted endings must be changed here by hand along with ParseCommandLine
    // and StudyRequest.
    return Tr(R"(Usage: odecompare-study [OPTION]... A B Y0 M [M]...
  or:  odecompare-study [OPTION]... --doublings N A B Y0 M
Runs odecompare on y' = x*y, y(A) = Y0 over [A, B] for every number of steps
M in turn (with --doublings: M, 2M, 4M, ..., 2^N M), reads its tables and
reports how far each method's value at x = B lies from the exact solution
y(x) = Y0*exp((x^2 - A^2)/2), and how fast that error shrinks as the step
h = (B - A)/M does: the observed order between two successive M,

    p = log(e1/e2) / log(M2/M1),   which is log2(e(M)/e(2M)) when M doubles,

tends to 1 for Euler's method, 2 for the Euler-Cauchy method and 4 for the
Runge-Kutta method.  The numbers of steps must increase; they need not double.

The error is |table value - y(B)| at the last row of each table.  The exact
value is taken at B itself: the last row's x is B up to rounding in its last
bits (odecompare adds h M times), and the table shows x with 3 decimals only.

An error below 100 times half a unit of the table's last digit (5e-7 with six
decimals, so 5e-5) is marked "*": it is mostly the table's own rounding, so it
gives no order, neither with the coarser nor with the finer M beside it.  The
problem is linear, so every error is proportional to Y0: a larger Y0 lifts
small errors above what the table can show.

Then it draws two pictures with gnuplot: the three approximations and the
exact solution for the largest M, and the errors against |h| = |B - A|/M on
log-log axes with reference lines of slopes 1, 2 and 4.

Options:
  -o, --output FILE   draw the pictures into FILE, PNG or SVG by the ending
                      of its name (.png or .svg), one picture above the other;
                      FILE is replaced only by a complete picture
      --terminal-plot draw the pictures as text on standard output, after
                      the report, even when it is not a terminal (80 columns,
                      32 lines each)
      --no-plot       the text report only
                      (without any of these three, the pictures are drawn as
                      text when standard output is a terminal: after the
                      report, each as wide as the terminal and a line less
                      high)
      --doublings N   take M and N doublings of it
      --program PATH  the odecompare to run (default: the one in the directory
                      of this program)
      --gnuplot-time-limit SECONDS
                      stop gnuplot if it has not finished drawing by then
                      (default 60)
  -h, --help          this text
      --version       the version of odecompare-study

A word that begins with "-" and a digit or "." is a number, such as -1.5.
odecompare runs with this program's environment (its locale); gnuplot is
looked up in PATH and gets its script on standard input.  The texts are in
Russian under a Russian locale and in English otherwise; numbers always have
"." as their decimal point.  Ended by SIGINT, SIGTERM, SIGHUP or SIGPIPE, it
first ends odecompare or gnuplot and removes its temporary picture file.

Exit status:
  0  the report, and the pictures asked for, are done; also when gnuplot is
     missing and the pictures were due only because standard output is a
     terminal (a warning on standard error says so)
  1  odecompare could not be run or failed (the message says on which M, and
     odecompare's own report why), or the report could not be written
  2  the command line is wrong, or the picture file cannot be written there;
     nothing was run
  3  the report was written but the pictures asked for by -o or
     --terminal-plot were not: gnuplot is missing, failed, wrote no complete
     picture or took too long, or the picture could not be written
)");
}

// Does not pass through Tr, so the line is the same in every locale.
std::string VersionText() { return Fill("odecompare-study (odecompare) %s\n", ODECOMPARE_VERSION); }

}  // namespace study
