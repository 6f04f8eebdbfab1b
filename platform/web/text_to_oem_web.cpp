// In the web build the console is the page's terminal (or, under node, the
// terminal or file behind the command-line host), which takes UTF-8: each
// code page 1251 byte above ASCII is replaced by its character's UTF-8 bytes
// from a table, instead of a conversion library compiled into the module.
#include <cassert>

#include "charset/cp1251_to_utf8.h"
#include "charset/text_to_oem.h"

std::string TextToOem(std::string_view ansiText) {
    assert(ansiText.size() <= 255);
    std::string result;
    result.reserve(2 * ansiText.size());
    for (const char c : ansiText) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            result += c;
        } else {
            result += kCp1251UpperToUtf8[byte - 0x80];
        }
    }
    return result;
}
