#include "study/picture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace study {

PictureFile::~PictureFile() { Discard(); }

bool PictureFile::Open(const std::string& path, std::string& problem) {
    std::string pattern = path + ".XXXXXX";
    const int descriptor = mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0) {
        problem = "cannot write the pictures to " + path + ": " + std::strerror(errno);
        return false;
    }
    // mkstemp makes the file for its owner only; a picture is an ordinary file.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(descriptor, 0666 & ~mask);
    path_ = path;
    temporary_ = pattern;
    descriptor_ = descriptor;
    return true;
}

bool PictureFile::Keep(std::string& problem) {
    const bool closed = close(descriptor_) == 0;
    descriptor_ = -1;
    if (!closed || std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        problem = "cannot write the pictures to " + path_ + ": " + std::strerror(errno);
        unlink(temporary_.c_str());
        temporary_.clear();
        return false;
    }
    temporary_.clear();
    return true;
}

void PictureFile::Discard() {
    if (descriptor_ >= 0) close(descriptor_);
    descriptor_ = -1;
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
}

}  // namespace study
