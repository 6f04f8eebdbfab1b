// odecompare-study: runs odecompare for a series of grids, reports the errors
// of its three methods against the exact solution and their observed orders,
// and draws them with gnuplot.  See HelpText() for the whole story.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "study/command_line.h"
#include "study/messages.h"
#include "study/odecompare_dialogue.h"
#include "study/picture_file.h"
#include "study/plots.h"
#include "study/report.h"
#include "study/signal_cleanup.h"
#include "study/study.h"

namespace {

constexpr int kStatusOk = 0;
constexpr int kStatusFailed = 1;  // odecompare failed, or the report could not be written
constexpr int kStatusBadCommandLine = 2;
constexpr int kStatusNoPictures = 3;

// A standard stream that was closed when the program started.  Its number
// is taken by /dev/null, so that no pipe or file opened later gets it and
// receives the report by mistake; writing to it still fails, with EBADF.
struct StandardStreams {
    bool outputClosed = false;
    bool errorClosed = false;
};

StandardStreams GuardStandardStreams() {
    StandardStreams streams;
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
        const int placeholder = open("/dev/null", O_RDWR);
        if (placeholder >= 0 && placeholder != descriptor) {
            dup2(placeholder, descriptor);
            close(placeholder);
        }
        if (descriptor == 1) streams.outputClosed = true;
        if (descriptor == 2) streams.errorClosed = true;
    }
    return streams;
}

// Writes all the bytes, waiting on a stream left non-blocking; the errno of a
// failure.
int WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = write(descriptor, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd writable{descriptor, POLLOUT, 0};
            poll(&writable, 1, -1);
            continue;
        }
        if (count <= 0) return count < 0 ? errno : ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return 0;
}

void Complain(const StandardStreams& streams, const std::string& text) {
    if (!streams.errorClosed) WriteAll(STDERR_FILENO, study::ForTheLocale("odecompare-study: " + text + "\n"));
}

// The report (or another text) on standard output; false, with the reason
// in `problem`, when it could not be written.
bool Say(const StandardStreams& streams, const std::string& text, std::string& problem) {
    const int error = streams.outputClosed ? EBADF : WriteAll(STDOUT_FILENO, study::ForTheLocale(text));
    if (error == 0) return true;
    problem = study::Fill(study::Tr("cannot write the report to standard output: %s"), std::strerror(error));
    return false;
}

// Each text picture as wide as the terminal and as high as it less a line,
// so that each one fits on the screen with the line after it (the pictures
// come after the report, the picture of the errors last).
study::PictureSetup TextPictureSetup() {
    study::PictureSetup setup;
    winsize size{};
    if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        setup.columns = std::clamp(static_cast<int>(size.ws_col), 40, 240);
        setup.lines = std::clamp(static_cast<int>(size.ws_row) - 1, 16, 60);
    }
    return setup;
}

}  // namespace

int main(int argc, char** argv) {
    const StandardStreams streams = GuardStandardStreams();
    study::SetUpMessages();
    study::InstallSignalCleanup();
    study::WaitForOwnChildren();
    study::StudyRequest request;
    std::string problem;
    if (!study::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), request, problem)) {
        Complain(streams, problem);
        if (!streams.errorClosed) WriteAll(STDERR_FILENO, study::ForTheLocale(study::Tr("Try 'odecompare-study --help'.\n")));
        return kStatusBadCommandLine;
    }
    if (request.help || request.version) {
        if (Say(streams, request.help ? study::HelpText() : study::VersionText(), problem)) return kStatusOk;
        Complain(streams, problem);
        return kStatusFailed;
    }
    if (request.plot == study::PlotTarget::File && !study::CheckPictureTarget(request.pictureFile, problem)) {
        Complain(streams, problem);
        return kStatusBadCommandLine;
    }

    const std::string program = request.program.empty() ? study::OdecompareBesideThisProgram() : request.program;
    study::StudyResult result;
    if (!study::RunStudy(request, program, result, problem)) {
        Complain(streams, problem);
        return kStatusFailed;
    }
    const std::string report = study::FormatReport(request, result.refinements);

    const bool text = request.plot == study::PlotTarget::Terminal ||
                      (request.plot == study::PlotTarget::Automatic && isatty(STDOUT_FILENO));
    if (request.plot == study::PlotTarget::None || (request.plot == study::PlotTarget::Automatic && !text)) {
        if (Say(streams, report, problem)) return kStatusOk;
        Complain(streams, problem);
        return kStatusFailed;
    }

    // The report first.  A report that cannot be written is a failure, but a
    // picture file is still drawn; text pictures would go the same way.
    std::string reportProblem;
    bool reportWritten = Say(streams, report, reportProblem);
    if (text && !reportWritten) {
        Complain(streams, reportProblem);
        return kStatusFailed;
    }
    study::PictureSetup setup;
    study::PictureFile pictureFile;
    std::string writeProblem;
    std::function<bool(std::string_view)> write;
    if (text) {
        setup = TextPictureSetup();
        bool first = true;  // an empty line between the report and the pictures
        write = [&, first](std::string_view bytes) mutable {
            int error = streams.outputClosed ? EBADF : 0;
            if (error == 0 && first) error = WriteAll(STDOUT_FILENO, "\n");
            first = false;
            if (error == 0) error = WriteAll(STDOUT_FILENO, bytes);
            if (error != 0) {
                writeProblem = study::Fill(study::Tr("cannot write the pictures to standard output: %s"), std::strerror(error));
            }
            return error == 0;
        };
    } else {
        setup.kind = request.pictureFormat == study::PictureFormat::Png ? study::PictureKind::Png : study::PictureKind::Svg;
        if (!pictureFile.Open(request.pictureFile, problem)) {
            Complain(streams, problem);
            if (!reportWritten) Complain(streams, reportProblem);
            return reportWritten ? kStatusNoPictures : kStatusFailed;
        }
        write = [&](std::string_view bytes) {
            if (pictureFile.Write(bytes)) return true;
            writeProblem = pictureFile.WriteProblem();
            return false;
        };
    }
    problem.clear();
    const study::DrawOutcome drawn =
        study::DrawPictures(request, result, setup, std::chrono::seconds(request.gnuplotTimeLimit), write, problem);
    int status = kStatusOk;
    if (drawn == study::DrawOutcome::GnuplotMissing) {
        Complain(streams, study::Tr("gnuplot is not in PATH (Debian's package gnuplot-nox has it): no pictures"));
        if (request.plot != study::PlotTarget::Automatic) status = kStatusNoPictures;
    } else if (drawn == study::DrawOutcome::Failed) {
        Complain(streams, writeProblem.empty() ? problem : writeProblem);
        status = kStatusNoPictures;
    } else if (!problem.empty()) {
        Complain(streams, problem);  // gnuplot's warnings
    }
    if (!text && drawn == study::DrawOutcome::Drawn) {
        if (pictureFile.Keep(request.pictureFormat, problem)) {
            std::string said;
            const std::string where = study::Fill(study::Tr("Pictures: %s"), request.pictureFile.c_str());
            if (reportWritten && !Say(streams, std::string(1, '\n').append(where).append(1, '\n'), said)) {
                reportWritten = false;
                reportProblem = said;
            }
        } else {
            Complain(streams, problem);
            status = kStatusNoPictures;
        }
    }
    pictureFile.Discard();
    if (!reportWritten) {
        Complain(streams, reportProblem);
        return kStatusFailed;
    }
    return status;
}
