// The two pictures, drawn by gnuplot: the three approximations and the exact
// solution over [a, b] for the largest m, and the errors at b against the
// step h on log-log axes with reference lines of slopes 1, 2 and 4.
//
// gnuplot (found in PATH) reads the whole script, data included, on its
// standard input; it writes the picture to the descriptor it is given as
// standard output: the picture file, or a pipe back to this program for the
// text pictures of its dumb terminal, which are passed on without gnuplot's
// form feeds.  No file name goes into the script.
#pragma once

#include <string>

#include "study/command_line.h"
#include "study/study.h"

namespace study {

enum class PictureKind { Png, Svg, Text };

struct PictureSetup {
    PictureKind kind = PictureKind::Text;
    int columns = 80;  // the size of each text picture, in characters
    int lines = 32;
};

// The size of a PNG or SVG picture (both pictures, one above the other).
constexpr int kPictureWidth = 960;
constexpr int kPictureHeight = 1280;

std::string GnuplotScript(const StudyRequest& request, const StudyResult& result, const PictureSetup& setup);

enum class DrawOutcome { Drawn, GnuplotMissing, Failed };

// Draws into `descriptor` (PNG, SVG) or, for text, onto `descriptor` after
// taking out the form feeds.  On failure `problem` says why.
DrawOutcome DrawPictures(const StudyRequest& request, const StudyResult& result, const PictureSetup& setup,
                         int descriptor, std::string& problem);

}  // namespace study
