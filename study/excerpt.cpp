/*
 * Turns raw bytes into printable ASCII, writing other bytes as hexadecimal escapes and marking a
 * cut with "...".
 */
#include "study/excerpt.h"

#include <cstdio>

namespace study {

std::string Excerpt(std::string_view bytes, std::size_t most) {
    std::string text;
    for (std::size_t at = 0; at < bytes.size() && at < most; ++at) {
        const unsigned char byte = static_cast<unsigned char>(bytes[at]);
        if ((byte >= ' ' && byte <= '~') || byte == '\n' || byte == '\t') {
            text += static_cast<char>(byte);
        } else if (byte == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') {
            // CR LF reads as a line end.
        } else {
            // Room for a backslash, "x", two digits and the terminating zero. `most` counts input
            // bytes, so the text can grow to four times that.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            text += escaped;
        }
    }
    if (bytes.size() > most) text += "...";
    return text;
}

std::string ExcerptOfEnd(std::string_view bytes, std::size_t most) {
    if (bytes.size() <= most) return Excerpt(bytes, most);
    // The part passed on has exactly `most` bytes, so Excerpt adds no second "..." behind it.
    return "..." + Excerpt(bytes.substr(bytes.size() - most), most);
}

}  // namespace study
