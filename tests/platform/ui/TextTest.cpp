/*
 * Feeds rich text strings to the two parsing functions, one that strips the tags and one that
 * splits the text into styled runs. No engine fixture is needed, since both work on plain strings.
 */
#include <gtest/gtest.h>

#include "platform/ui/Text.h"

namespace {
// Only tags that are known and well formed disappear. A colour tag without a value stays as text,
// though its closing tag is still dropped.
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

TEST(Text, RichTextRunsCarryTheirLook) {
    // The bold and colour tags overlap instead of nesting, so closing bold must leave the colour
    // open: d is plain but still green.
    const auto runs =
        ParseRichText("a<b>b<color=#00ff0080>c</b>d</color><size=40><alpha=#80>e</size>f<color=nope>g</color>h");
    ASSERT_EQ(runs.size(), 8u);
    const std::string texts[] = {"a", "b", "c", "d", "e", "f", "g", "h"};
    for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].text, texts[i]);
    EXPECT_FALSE(runs[0].bold);
    EXPECT_TRUE(runs[1].bold && runs[2].bold);
    EXPECT_FALSE(runs[3].bold);
    // The last two digits are the alpha: hex 80 is 128 of 255.
    EXPECT_EQ(runs[2].color, glm::vec4(0, 1, 0, 128 / 255.0f));
    EXPECT_EQ(runs[3].color, runs[2].color);
    EXPECT_EQ(runs[4].size, 40.0f);
    // An unset value means that the label's own setting applies; the colour was closed before this
    // run.
    EXPECT_FALSE(runs[4].color.has_value());
    EXPECT_NEAR(*runs[4].alpha, 128 / 255.0f, 1e-6f);
    EXPECT_FALSE(runs[5].size.has_value());
    EXPECT_FALSE(runs[6].color.has_value());  // a colour that cannot be read keeps the label's
    EXPECT_FALSE(runs[7].color.has_value());
}
}  // namespace
