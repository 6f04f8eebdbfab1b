// The file the pictures go to.  gnuplot writes into a temporary file made
// beside it (mkstemp, so no other file can be taken over), which replaces
// the named file only once the pictures are complete; otherwise it is
// removed and the named file is left as it was.  Made before odecompare
// runs, so that a file that cannot be written is known at once.
#pragma once

#include <string>

namespace study {

class PictureFile {
public:
    PictureFile() = default;
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    // False, with `problem` saying why, when no file can be made there.
    bool Open(const std::string& path, std::string& problem);
    int Descriptor() const { return descriptor_; }
    // Puts the finished pictures in place of the named file.
    bool Keep(std::string& problem);
    void Discard();

private:
    std::string path_;
    std::string temporary_;
    int descriptor_ = -1;
};

}  // namespace study
