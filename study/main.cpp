// odecompare-study: runs odecompare for a series of grids, reports the errors
// of its three methods against the exact solution and their observed orders,
// and draws them with gnuplot.  See HelpText() for the whole story.
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "study/command_line.h"
#include "study/odecompare_dialogue.h"
#include "study/picture_file.h"
#include "study/plots.h"
#include "study/report.h"
#include "study/study.h"

namespace {

constexpr int kStatusOk = 0;
constexpr int kStatusOdecompareFailed = 1;
constexpr int kStatusBadCommandLine = 2;
constexpr int kStatusNoPictures = 3;

void Complain(const std::string& text) { std::fprintf(stderr, "odecompare-study: %s\n", text.c_str()); }

// Text pictures fill the terminal's width and its height less a line.
study::PictureSetup TextPictureSetup() {
    study::PictureSetup setup;
    winsize size{};
    if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        setup.columns = std::clamp(static_cast<int>(size.ws_col), 40, 240);
        setup.lines = std::clamp(static_cast<int>(size.ws_row) - 1, 15, 80);
    }
    return setup;
}

}  // namespace

int main(int argc, char** argv) {
    study::StudyRequest request;
    std::string problem;
    if (!study::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), request, problem)) {
        Complain(problem);
        std::fprintf(stderr, "Try 'odecompare-study --help'.\n");
        return kStatusBadCommandLine;
    }
    if (request.help) {
        std::fputs(study::HelpText().c_str(), stdout);
        return std::fflush(stdout) == 0 ? kStatusOk : kStatusOdecompareFailed;
    }
    study::PictureFile pictureFile;
    if (request.plot == study::PlotTarget::File && !pictureFile.Open(request.pictureFile, problem)) {
        Complain(problem);
        return kStatusBadCommandLine;
    }

    const std::string program = request.program.empty() ? study::OdecompareBesideThisProgram() : request.program;
    study::StudyResult result;
    if (!study::RunStudy(request, program, result, problem)) {
        Complain(problem);
        return kStatusOdecompareFailed;
    }
    std::fputs(study::FormatReport(request, result.refinements).c_str(), stdout);
    std::fflush(stdout);

    study::PictureSetup setup;
    int descriptor = STDOUT_FILENO;
    switch (request.plot) {
    case study::PlotTarget::None:
        return kStatusOk;
    case study::PlotTarget::Automatic:
        if (!isatty(STDOUT_FILENO)) return kStatusOk;
        setup = TextPictureSetup();
        break;
    case study::PlotTarget::Terminal:
        setup = TextPictureSetup();
        break;
    case study::PlotTarget::File:
        setup.kind = request.pictureFormat == study::PictureFormat::Png ? study::PictureKind::Png
                                                                        : study::PictureKind::Svg;
        descriptor = pictureFile.Descriptor();
        break;
    }
    if (setup.kind == study::PictureKind::Text) std::fputs("\n", stdout), std::fflush(stdout);
    const study::DrawOutcome drawn = study::DrawPictures(request, result, setup, descriptor, problem);
    if (drawn == study::DrawOutcome::GnuplotMissing) {
        Complain("gnuplot is not in PATH (Debian's package gnuplot-nox has it): no pictures");
        return request.plot == study::PlotTarget::Automatic ? kStatusOk : kStatusNoPictures;
    }
    if (drawn == study::DrawOutcome::Failed) {
        Complain(problem);
        return kStatusNoPictures;
    }
    if (!problem.empty()) Complain(problem);  // gnuplot's warnings
    if (request.plot == study::PlotTarget::File) {
        if (!pictureFile.Keep(problem)) {
            Complain(problem);
            return kStatusNoPictures;
        }
        std::printf("\nPictures: %s\n", request.pictureFile.c_str());
    }
    return std::fflush(stdout) == 0 ? kStatusOk : kStatusNoPictures;
}
