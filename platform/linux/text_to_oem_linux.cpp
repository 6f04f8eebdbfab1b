// On Linux the console's code page is the character set of the
// user's locale.  Only LC_CTYPE is taken from the environment, through a
// locale object of its own, so nothing else in the process depends on it.
// The C/POSIX locale's set is ASCII, which has no Cyrillic letters at all:
// there the text is written in UTF-8, the encoding of today's terminals.
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cassert>
#include <cerrno>
#include <cstring>

#include "charset/text_to_oem.h"

namespace {

std::string ConsoleCharacterSet() {
    std::string set = "UTF-8";
    locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (locale != static_cast<locale_t>(0)) {
        const char* codeset = nl_langinfo_l(CODESET, locale);
        if (codeset != nullptr && *codeset != '\0' && std::strcmp(codeset, "ANSI_X3.4-1968") != 0) set = codeset;
        freelocale(locale);
    }
    return set;
}

}  // namespace

std::string TextToOem(std::string_view ansiText) {
    assert(ansiText.size() <= 255);
    iconv_t converter = iconv_open(ConsoleCharacterSet().c_str(), "CP1251");
    if (converter == reinterpret_cast<iconv_t>(-1)) converter = iconv_open("UTF-8", "CP1251");
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::string(ansiText);

    std::string result;
    char in[256];
    std::memcpy(in, ansiText.data(), ansiText.size());
    char* inPointer = in;
    std::size_t inLeft = ansiText.size();
    char out[256 * 8];
    while (inLeft > 0) {
        char* outPointer = out;
        std::size_t outLeft = sizeof out;
        const std::size_t converted = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
        result.append(out, static_cast<std::size_t>(outPointer - out));
        if (converted == static_cast<std::size_t>(-1) && errno != E2BIG) {
            result += '?';  // a character the console's set lacks
            ++inPointer;
            --inLeft;
        }
    }
    iconv_close(converter);
    return result;
}
