// The command line of odecompare-study:
//
//     odecompare-study [options] a b y0 m [m ...]
//     odecompare-study [options] --doublings N a b y0 m
//
// A word that begins with "-" and then a digit or "." is a number, not an
// option, so negative end points need no "--".
#pragma once

#include <string>
#include <vector>

namespace study {

enum class PlotTarget {
    Automatic,  // in the terminal when standard output is one, else none
    File,
    Terminal,
    None,
};

enum class PictureFormat { Png, Svg };

struct StudyRequest {
    // The answers as typed, given to odecompare as they are, and their values.
    std::string a, b, y0;
    long double aValue = 0, bValue = 0, y0Value = 0;
    std::vector<int> stepCounts;  // increasing
    PlotTarget plot = PlotTarget::Automatic;
    std::string pictureFile;
    PictureFormat pictureFormat = PictureFormat::Png;
    std::string program;  // empty: the odecompare beside this program
    int gnuplotTimeLimit = 60;  // seconds
    bool help = false;
    bool version = false;
};

// Reads the arguments (without the program name); on failure `problem` says
// what is wrong.
bool ParseCommandLine(const std::vector<std::string>& arguments, StudyRequest& request, std::string& problem);

// The text of --help, and of --version.
std::string HelpText();
std::string VersionText();

}  // namespace study
