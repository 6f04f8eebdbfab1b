// The web build's TextToOem, built for the host: its table of code page
// 1251's upper half against the host's iconv, and the program's texts
// against their UTF-8 source.
#include <iconv.h>

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "charset/cp1251.h"
#include "charset/text_to_oem.h"

namespace {

// iconv's UTF-8 for one code page 1251 byte; "?" where iconv has no
// character for it.
std::string IconvUtf8(unsigned char byte) {
    iconv_t converter = iconv_open("UTF-8", "CP1251");
    if (converter == reinterpret_cast<iconv_t>(-1)) return "(no converter)";
    char in[1] = {static_cast<char>(byte)};
    char out[8];
    char* inPointer = in;
    char* outPointer = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    const std::size_t converted = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    if (converted == static_cast<std::size_t>(-1)) return "?";
    return std::string(out, static_cast<std::size_t>(outPointer - out));
}

TEST(WebTextToOem, EveryUpperByteAsIconvHasIt) {
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        SCOPED_TRACE(byte);
        EXPECT_EQ(TextToOem(std::string(1, static_cast<char>(byte))), IconvUtf8(static_cast<unsigned char>(byte)));
    }
}

TEST(WebTextToOem, AsciiUnchanged) {
    std::string ascii;
    for (int byte = 0; byte < 0x80; ++byte) ascii += static_cast<char>(byte);
    EXPECT_EQ(TextToOem(ascii), ascii);
}

// The text in code page 1251 (made at compile time), converted, against the
// UTF-8 it was written in.
#define EXPECT_ROUND_TRIP(utf8)                                                         \
    do {                                                                                \
        constexpr auto cp1251 = Cp1251(utf8);                                           \
        EXPECT_EQ(TextToOem(cp1251.View()), std::string(reinterpret_cast<const char*>(utf8))); \
    } while (false)

TEST(WebTextToOem, ProgramTextsComeBackAsTheirSource) {
    EXPECT_ROUND_TRIP(u8"Введите граничные точки:");
    EXPECT_ROUND_TRIP(u8"Введите число значений функции на промежутке [a,b]:");
    EXPECT_ROUND_TRIP(u8"Сделать еще проверку (Y/N) ");
    EXPECT_ROUND_TRIP(u8"|       |  Метод Эйлера  |  Метод Э.-Коши | Метод Р.-Кутта |");
    EXPECT_ROUND_TRIP(u8"ЁёАаЯя");
}

}  // namespace
