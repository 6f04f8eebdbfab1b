// The program's texts are code page 1251 constants.  They are written here
// in UTF-8, so the source stays readable, and turned into code page 1251 at
// compile time; a character outside the code page stops the build.
#pragma once

#include <cstddef>
#include <string_view>

template <std::size_t N>
struct Cp1251Text {
    char bytes[N]{};
    std::size_t size = 0;
    constexpr std::string_view View() const { return {bytes, size}; }
};

namespace cp1251_detail {

constexpr unsigned char FromCodePoint(char32_t c) {
    if (c < 0x80) return static_cast<unsigned char>(c);
    if (c >= 0x410 && c <= 0x44F) return static_cast<unsigned char>(0xC0 + (c - 0x410));  // А..я
    if (c == 0x401) return 0xA8;                                                          // Ё
    if (c == 0x451) return 0xB8;                                                          // ё
    throw "a character outside code page 1251";
}

}  // namespace cp1251_detail

template <std::size_t N>
consteval Cp1251Text<N> Cp1251(const char8_t (&utf8)[N]) {
    Cp1251Text<N> text;
    for (std::size_t i = 0; i + 1 < N;) {
        char32_t c = utf8[i];
        std::size_t length = 1;
        if (c >= 0xE0) throw "only one- and two-byte UTF-8 sequences are expected";
        if (c >= 0xC0) {
            c = (c & 0x1F) << 6 | (utf8[i + 1] & 0x3F);
            length = 2;
        }
        text.bytes[text.size++] = static_cast<char>(cp1251_detail::FromCodePoint(c));
        i += length;
    }
    return text;
}
