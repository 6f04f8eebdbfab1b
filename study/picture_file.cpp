/*
 * Collects a picture in a temporary file beside its target and renames it into place once its
 * structure has been checked. The order is CheckPictureTarget, Open, any number of Write calls,
 * then Keep or Discard. A write error is remembered in the object, so later writes do nothing and
 * Keep refuses the file. The descriptor and the temporary name record what is still to be
 * released, and Discard, which the destructor also calls, goes by them.
 */
#include "study/picture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "study/messages.h"
#include "study/signal_cleanup.h"

namespace study {
namespace {

// "p.png" gives ".", "/p.png" gives "/" and "out/p.png" gives "out".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string CannotWrite(const std::string& path, const char* why) {
    return Fill(Tr("cannot write the pictures to %s: %s"), path.c_str(), why);
}

// pread ignores the file offset, which stands at the end after writing. A short read counts as a
// failure.
bool ReadAt(int descriptor, off_t at, void* bytes, std::size_t size) {
    return pread(descriptor, bytes, size, at) == static_cast<ssize_t>(size);
}

// The bytes 00 00 00 0D give 13. They are widened first, since a shift by 24 could overflow an
// int.
unsigned long BigEndian32(const unsigned char* bytes) {
    return static_cast<unsigned long>(bytes[0]) << 24 | static_cast<unsigned long>(bytes[1]) << 16 |
           static_cast<unsigned long>(bytes[2]) << 8 | bytes[3];
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && std::strchr(" \t\r\n", text.front()) != nullptr) text.remove_prefix(1);
    while (!text.empty() && std::strchr(" \t\r\n", text.back()) != nullptr) text.remove_suffix(1);
    return text;
}

}  // namespace

bool CheckPictureTarget(const std::string& path, std::string& problem) {
    struct stat status {};
    // A target that does not exist yet passes; its folder is judged below.
    if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        problem = CannotWrite(path, Tr("it is a directory"));
        return false;
    }
    const std::string folder = FolderOf(path);
    if (stat(folder.c_str(), &status) != 0) {
        problem = CannotWrite(path, std::strerror(errno));
        return false;
    }
    if (!S_ISDIR(status.st_mode)) {
        // stat succeeded, so errno says nothing here and the reason is named directly.
        problem = CannotWrite(path, std::strerror(ENOTDIR));
        return false;
    }
    // The temporary file is made in the folder and renamed there.
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        problem = CannotWrite(path, std::strerror(errno));
        return false;
    }
    return true;
}

PictureFile::~PictureFile() { Discard(); }

// Call it with no file held, since it overwrites the descriptor and the name. They are set only on
// success, so after a failure there is nothing to discard.
bool PictureFile::Open(const std::string& path, std::string& problem) {
    std::string pattern = path + ".XXXXXX";
    int descriptor = -1;
    {
        // Made and registered with no signal in between.
        const CleanupSignalsBlocked blocked;
        // mkostemp replaces the X's in place, so `pattern` is the real file name from here on.
        descriptor = mkostemp(pattern.data(), O_CLOEXEC);
        if (descriptor >= 0 && !RegisterTemporaryFile(pattern)) {
            close(descriptor);
            unlink(pattern.c_str());
            descriptor = -1;
            // Set last, because close and unlink may change errno and the message below is made
            // from it.
            errno = ENAMETOOLONG;
        }
    }
    if (descriptor < 0) {
        problem = CannotWrite(path, std::strerror(errno));
        return false;
    }
    // mkstemp makes the file for its owner only; a picture is an ordinary file.
    const mode_t mask = umask(0);
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives the
    // file mode 0644.
    umask(mask);
    fchmod(descriptor, 0666 & ~mask);
    path_ = path;
    temporary_ = pattern;
    descriptor_ = descriptor;
    writeProblem_.clear();
    return true;
}

bool PictureFile::Write(std::string_view bytes) {
    while (!bytes.empty() && writeProblem_.empty()) {
        const ssize_t count = write(descriptor_, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            // A write that returns 0 sets no errno, so it is reported as a full disk.
            writeProblem_ = CannotWrite(path_, std::strerror(count < 0 ? errno : ENOSPC));
            break;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return writeProblem_.empty();
}

bool PictureFile::Keep(PictureFormat format, std::string& problem) {
    if (!writeProblem_.empty()) {
        problem = writeProblem_;
        Discard();
        return false;
    }
    const bool complete = format == PictureFormat::Png ? IsCompletePng(descriptor_) : IsCompleteSvg(descriptor_);
    if (!complete) {
        problem = Fill(Tr("gnuplot did not write a complete %s picture; %s is left as it was"),
                       format == PictureFormat::Png ? "PNG" : "SVG", path_.c_str());
        Discard();
        return false;
    }
    // Closed before the rename because close may still report a write error. The descriptor is
    // cleared either way, so that Discard does not close it twice.
    const bool closed = close(descriptor_) == 0;
    descriptor_ = -1;
    if (!closed || std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        problem = CannotWrite(path_, std::strerror(errno));
        Discard();
        return false;
    }
    // The temporary name is gone after the rename; forgetting it keeps later cleanup from
    // unlinking anything under that name.
    ForgetTemporaryFile();
    temporary_.clear();
    return true;
}

// May be called repeatedly, and does nothing after a successful Keep. The file is unlinked before
// it is forgotten, so a signal in between still finds it registered.
void PictureFile::Discard() {
    if (descriptor_ >= 0) close(descriptor_);
    descriptor_ = -1;
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        ForgetTemporaryFile();
    }
    temporary_.clear();
}

bool IsCompletePng(int descriptor) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    struct stat status {};
    if (fstat(descriptor, &status) != 0) return false;
    const off_t size = status.st_size;
    unsigned char header[8];
    if (!ReadAt(descriptor, 0, header, 8) || std::memcmp(header, kSignature, 8) != 0) return false;
    // Each chunk: length, type, data, CRC; IHDR (13 bytes) first, IEND (empty) last.
    off_t at = 8;
    bool first = true;
    // 12 bytes are a chunk's length, type and CRC, the least it can take. After the signature,
    // IHDR moves `at` from 8 to 8 + 12 + 13 = 33.
    while (at + 12 <= size) {
        unsigned char chunk[8];
        if (!ReadAt(descriptor, at, chunk, 8)) return false;
        const unsigned long length = BigEndian32(chunk);
        const std::string_view type(reinterpret_cast<const char*>(chunk) + 4, 4);
        if (first && (type != "IHDR" || length != 13)) return false;
        first = false;
        // Compared with the room left before anything is added, so a huge length cannot carry `at`
        // past the end. The loop's condition keeps the difference from being negative.
        if (length > static_cast<unsigned long>(size - at - 12)) return false;
        at += 12 + static_cast<off_t>(length);
        // Bytes after IEND make the file incomplete, as does running out of chunks without one.
        if (type == "IEND") return length == 0 && at == size;
    }
    return false;
}

bool IsCompleteSvg(int descriptor) {
    constexpr std::size_t kLook = 4096;
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || status.st_size == 0) return false;
    const std::size_t size = static_cast<std::size_t>(status.st_size);
    // In a file shorter than these limits head and tail overlap: 40 bytes are read whole into
    // both.
    std::string head(std::min(size, kLook), '\0');
    std::string tail(std::min(size, std::size_t{64}), '\0');
    if (!ReadAt(descriptor, 0, head.data(), head.size()) ||
        !ReadAt(descriptor, static_cast<off_t>(size - tail.size()), tail.data(), tail.size())) {
        return false;
    }
    std::string_view start = TrimBlanks(head);
    // An XML declaration, then (after comments or a doctype) the root <svg>.
    if (!start.starts_with("<?xml") && !start.starts_with("<svg") && !start.starts_with("<!")) return false;
    const std::size_t root = start.find("<svg");
    if (root == std::string_view::npos) return false;
    // Each "<" before the root must open a declaration, comment or doctype, so "<!-- x
    // --><html><svg" is refused at "<html". The search stops at the root, itself a "<".
    for (std::size_t at = start.find('<'); at < root; at = start.find('<', at + 1)) {
        const std::string_view tag = start.substr(at);
        if (!tag.starts_with("<?") && !tag.starts_with("<!")) return false;
    }
    // Blanks are trimmed first, so a line end after the closing tag is accepted.
    return TrimBlanks(tail).ends_with("</svg>");
}

}  // namespace study
