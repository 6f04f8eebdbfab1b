// The file the pictures go to.
//
// The target is checked before anything runs (CheckPictureTarget): not a
// directory, in a folder that exists and may be written.  The pictures are
// written into a temporary file made in the target's folder (mkstemp, so no
// other file can be taken over) only when gnuplot is about to draw; it is
// registered for the signal cleanup at once.  It replaces the target, by a
// rename in the same file system, only once it is a complete, non-empty PNG
// (signature, IHDR first, chunks end to end, IEND last) or SVG (an XML
// document whose root is <svg> and whose last tag closes it); otherwise it is
// removed and the target is left as it was.
#pragma once

#include <string>
#include <string_view>

#include "study/command_line.h"

namespace study {

bool CheckPictureTarget(const std::string& path, std::string& problem);

class PictureFile {
public:
    PictureFile() = default;
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    // False, with `problem` saying why, when no file can be made there.
    bool Open(const std::string& path, std::string& problem);
    // False once a write has failed; `problem` then says why.
    bool Write(std::string_view bytes);
    const std::string& WriteProblem() const { return writeProblem_; }
    // Puts the finished pictures in place of the target.
    bool Keep(PictureFormat format, std::string& problem);
    void Discard();

private:
    std::string path_;
    std::string temporary_;
    int descriptor_ = -1;
    std::string writeProblem_;
};

// Whether the file open at `descriptor` is a complete picture of the format.
bool IsCompletePng(int descriptor);
bool IsCompleteSvg(int descriptor);

}  // namespace study
