// Excerpts of another program's bytes for a message: printable, short.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "study/excerpt.h"

namespace {

TEST(Excerpt, PrintableAndShort) {
    const struct {
        std::string bytes;
        std::size_t most;
        std::string excerpt;
        std::string ofEnd;
    } cases[] = {
        {"line 3: undefined\n", 100, "line 3: undefined\n", "line 3: undefined\n"},
        {"crlf\r\nend", 100, "crlf\nend", "crlf\nend"},
        {std::string("\x00\x1b[2J\xff\tok", 9), 100, "\\x00\\x1B[2J\\xFF\tok", "\\x00\\x1B[2J\\xFF\tok"},
        {"abcdefghij", 4, "abcd...", "...ghij"},
        // Only CR before LF is a line end; another CR, or another control
        // byte before a LF, is shown.
        {"a\rb\r", 100, "a\\x0Db\\x0D", "a\\x0Db\\x0D"},
        {"\x01\n", 100, "\\x01\n", "\\x01\n"},
        {"", 4, "", ""},
        // A CR LF at the very start is a line end too.
        {"\r\nstart", 100, "\nstart", "\nstart"},
        // And one that ends the bytes.
        {"end\r\n", 100, "end\n", "end\n"},
        // The ends of printable ASCII are shown as they are.
        {" a~", 100, " a~", " a~"},
        // Exactly `most` bytes are the whole: nothing is left out.
        {"abcd", 4, "abcd", "abcd"},
    };
    for (const auto& excerpt : cases) {
        EXPECT_EQ(study::Excerpt(excerpt.bytes, excerpt.most), excerpt.excerpt);
        EXPECT_EQ(study::ExcerptOfEnd(excerpt.bytes, excerpt.most), excerpt.ofEnd);
    }
    // The bytes end where their view ends: a LF just past it does not make
    // the CR before it a line end.
    EXPECT_EQ(study::Excerpt(std::string_view("end\r\n").substr(0, 4)), "end\\x0D");
}

}  // namespace
