// The program's texts, written in UTF-8 in the source, turned into code page
// 1251 at compile time.  Code page 1251 puts А..Я at 0xC0..0xDF and а..я at
// 0xE0..0xFF, in alphabetical order without Ё; Ё is 0xA8 and ё is 0xB8;
// ASCII is unchanged.
#include "charset/cp1251.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<unsigned char> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Cp1251Test, RepeatQuestionByteByByte) {
    constexpr auto text = Cp1251(u8"Сделать еще проверку (Y/N) ");
    // С  д  е  л  а  т  ь     е  щ  е     п  р  о  в  е  р  к  у     (  Y  /  N  )
    const std::vector<unsigned char> expected = {
        0xD1, 0xE4, 0xE5, 0xEB, 0xE0, 0xF2, 0xFC, 0x20,                    // "Сделать "
        0xE5, 0xF9, 0xE5, 0x20,                                            // "еще "
        0xEF, 0xF0, 0xEE, 0xE2, 0xE5, 0xF0, 0xEA, 0xF3, 0x20,              // "проверку "
        0x28, 0x59, 0x2F, 0x4E, 0x29, 0x20,                                // "(Y/N) "
    };
    EXPECT_EQ(Bytes(text.View()), expected);
}

TEST(Cp1251Test, WholeAlphabetInOrder) {
    constexpr auto upper = Cp1251(u8"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
    constexpr auto lower = Cp1251(u8"абвгдежзийклмнопрстуфхцчшщъыьэюя");
    std::vector<unsigned char> expectedUpper, expectedLower;
    for (int i = 0; i < 32; ++i) {
        expectedUpper.push_back(static_cast<unsigned char>(0xC0 + i));
        expectedLower.push_back(static_cast<unsigned char>(0xE0 + i));
    }
    EXPECT_EQ(Bytes(upper.View()), expectedUpper);
    EXPECT_EQ(Bytes(lower.View()), expectedLower);
}

TEST(Cp1251Test, YoAndAsciiAndLength) {
    constexpr auto yo = Cp1251(u8"ЁёЕеЖ");
    EXPECT_EQ(Bytes(yo.View()), (std::vector<unsigned char>{0xA8, 0xB8, 0xC5, 0xE5, 0xC6}));

    constexpr auto ascii = Cp1251(u8"y0 = y(a) = |-~\r\n");
    EXPECT_EQ(std::string(ascii.View()), "y0 = y(a) = |-~\r\n");

    constexpr auto empty = Cp1251(u8"");
    EXPECT_EQ(empty.View().size(), 0u);

    // One byte per character: the table's method line is 60 characters.
    constexpr auto header = Cp1251(u8"|       |  Метод Эйлера  |  Метод Э.-Коши | Метод Р.-Кутта |");
    EXPECT_EQ(header.View().size(), 60u);
    EXPECT_EQ(header.View().substr(0, 12), "|       |  \xCC");  // М
    EXPECT_EQ(header.View().substr(43), " \xCC\xE5\xF2\xEE\xE4 \xD0.-\xCA\xF3\xF2\xF2\xE0 |");  // " Метод Р.-Кутта |"
}

}  // namespace
