// Fill writes its format with the values given, and nothing more: a text
// that comes out empty is empty, with no byte of the formatting's own.
#include <string>

#include <gtest/gtest.h>

#include "study/messages.h"

namespace {

TEST(Fill, TheFormattedTextAndNothingMore) {
    EXPECT_EQ(study::Fill("%s", ""), std::string());
    EXPECT_EQ(study::Fill("%s", "").size(), 0u);
    EXPECT_EQ(study::Fill("%s=%d", "m", 32), "m=32");
    EXPECT_EQ(study::Fill("%s", std::string(300, 'x').c_str()), std::string(300, 'x'));
}

}  // namespace
