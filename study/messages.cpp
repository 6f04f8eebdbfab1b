/*
 * Sets up gettext so that messages arrive in UTF-8, and converts text to the locale's charset with
 * iconv. SetUpMessages must run before the other functions, which depend on the locale and the
 * bound catalogue. Text is looked up with Tr, filled in with Fill and converted last, by
 * ForTheLocale; LocaleHolds tests the same conversion without keeping its result.
 */
#include "study/messages.h"

#include <iconv.h>
#include <langinfo.h>
#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace study {
namespace {

constexpr const char* kDomain = "odecompare-study";

bool IsDirectory(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string CatalogueDirectory() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ODECOMPARE_STUDY_LOCALEDIR_FROM_BINDIR;
    const std::string self(path, static_cast<std::size_t>(length));
    // The slash is kept, so "/opt/bin/x" gives "/opt/bin/" and names can be appended directly.
    const std::string directory = self.substr(0, self.rfind('/') + 1);
    if (IsDirectory(directory + "locale")) return directory + "locale";
    return directory + ODECOMPARE_STUDY_LOCALEDIR_FROM_BINDIR;
}

// UTF-8 needs no conversion; nor does the C/POSIX locale's ASCII, where,
// as odecompare does, text beyond ASCII is written in UTF-8, the encoding of
// today's terminals.
bool NeedsNoConversion() {
    const char* codeset = nl_langinfo(CODESET);
    return std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "ANSI_X3.4-1968") == 0;
}

}  // namespace

void SetUpMessages() {
    std::setlocale(LC_ALL, "");
    // Must follow the LC_ALL call, which would otherwise set the numeric category from the
    // environment again.
    std::setlocale(LC_NUMERIC, "C");
    bindtextdomain(kDomain, CatalogueDirectory().c_str());
    // Without this gettext would hand out text in the locale's charset, and ForTheLocale would
    // then convert it a second time.
    bind_textdomain_codeset(kDomain, "UTF-8");
    textdomain(kDomain);
}

const char* Tr(const char* english) { return dgettext(kDomain, english); }

const char* Tr(const char* singular, const char* plural, unsigned long n) {
    return dngettext(kDomain, singular, plural, n);
}

std::string Fill(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    // The measuring call uses up its argument list, so it gets a copy and the second call reads
    // the original.
    std::va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    // The extra byte is for the NUL that vsnprintf writes, which lands on the string's own
    // terminator.
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    return text;
}

std::size_t TextWidth(std::string_view utf8) {
    std::size_t width = 0;
    for (const char byte : utf8) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: C2 B0 43, a degree
        // sign and C, gives 2.
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++width;
    }
    return width;
}

std::string ForTheLocale(std::string_view utf8) {
    if (NeedsNoConversion()) return std::string(utf8);
    const std::string target = std::string(nl_langinfo(CODESET)) + "//TRANSLIT";
    const iconv_t converter = iconv_open(target.c_str(), "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::string(utf8);
    std::string converted;
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
        // Output made before an error counts too. E2BIG only means that the buffer is full, and
        // the next round goes on from `in`.
        converted.append(buffer, static_cast<std::size_t>(out - buffer));
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // Not UTF-8, or cut short: the byte as it is.
            converted += *in;
            // iconv leaves `in` at the byte it could not take, so stepping over it lets the
            // conversion go on and the loop end.
            ++in;
            --inLeft;
        }
    }
    iconv_close(converter);
    return converted;
}

bool LocaleHolds(std::string_view utf8) {
    const char* codeset = nl_langinfo(CODESET);
    if (std::strcmp(codeset, "UTF-8") == 0) return true;
    // No //TRANSLIT here: a replacement character would hide that the charset lacks the real one.
    const iconv_t converter = iconv_open(codeset, "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char buffer[256];
    bool held = true;
    while (held && inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        held = iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1) || errno == E2BIG;
    }
    iconv_close(converter);
    return held;
}

}  // namespace study
