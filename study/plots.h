// The two pictures, drawn by gnuplot: the three approximations and the exact
// solution over [a, b] for the largest m, and the errors at b against the
// step |h| = |b - a|/m on log-log axes with reference lines of slopes 1, 2
// and 4.
//
// Both axes of a picture span its data with a margin, and the reference
// lines run only across the steps of the data, so nothing drags the axes
// away.  Log axes are marked at powers of ten (or, with few steps, at the
// steps themselves).  In text (gnuplot's dumb terminal) every series has a
// character of its own, named in the key: E, C and R for the methods' points
// (e, c and r below what the table can show) and one line character for each
// line; every line is drawn before the points, and where the methods' points
// share an x, E and R stand a column to the left and right of C, so that no
// point hides another.
//
// The script's texts are UTF-8.  gnuplot is told so where its locale can
// take its degree sign, and otherwise (the C locale) runs in C.UTF-8, so
// that it has nothing to warn about.
//
// gnuplot (found in PATH) reads the whole script, data included, on its
// standard input and writes the picture to its standard output, which comes
// back to this program: no file name goes into the script.  In an SVG the
// document's <title> is made to say what the pictures show.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "study/command_line.h"
#include "study/study.h"

namespace study {

enum class PictureKind { Png, Svg, Text };

struct PictureSetup {
    PictureKind kind = PictureKind::Text;
    int columns = 80;  // the size of each text picture, in characters
    int lines = 32;
    bool utf8 = true;  // gnuplot is told that the texts are UTF-8 ("set encoding utf8")
};

// The size of a PNG or SVG picture (both pictures, one above the other).
constexpr int kPictureWidth = 960;
constexpr int kPictureHeight = 1280;

std::string GnuplotScript(const StudyRequest& request, const StudyResult& result, const PictureSetup& setup);

// The text of the SVG's <title>.
std::string PictureTitle(const StudyRequest& request);

enum class DrawOutcome { Drawn, GnuplotMissing, Failed };

// Hands the picture to `write` piece by piece (text pictures without
// gnuplot's form feeds, each page ended by a line end); `write` returns false
// when it cannot write any more, and gnuplot is then stopped.  gnuplot is
// killed once `timeLimit` has passed.  On failure `problem` says why; after
// a drawing with warnings it holds them.
DrawOutcome DrawPictures(const StudyRequest& request, const StudyResult& result, const PictureSetup& setup,
                         std::chrono::seconds timeLimit, const std::function<bool(std::string_view)>& write,
                         std::string& problem);

}  // namespace study
