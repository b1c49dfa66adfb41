#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace {
TEST(Text, PlainTextDropsSimpleRichTextTagsOnly) {
    const struct {
        const char* text;
        const char* plain;
    } cases[] = {
        {"<color=#ff0000>+1.5K</color>", "+1.5K"},
        {"<size=40><b>Level</b> 5</size>", "Level 5"},
        {"<B>bold</B><i>it</i>", "boldit"},
        {"12.5K\u00d72", "12.5K\u00d72"},
        {"a < b > c", "a < b > c"},
        {"<color>no value</color>", "<color>no value"},
        {"<unknown>x</unknown>", "<unknown>x</unknown>"},
        {"<b", "<b"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(StripRichText(c.text), c.plain) << c.text;
}
}  // namespace
