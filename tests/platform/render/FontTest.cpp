// The faces labels are drawn in: the rounded display face, with DejaVu Sans
// behind it for what it lacks.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/render/Font.h"
#include "support/EngineFixture.h"

namespace {
namespace fs = std::filesystem;

// Every character of the game's own text files (labels, tables, tutorial
// hints, money suffixes), decoded from UTF-8; ASCII controls left out.
std::set<char32_t> GameCharacters() {
    // A set, so a character used in many files is checked once.
    std::set<char32_t> out;
    for (const auto& entry : fs::recursive_directory_iterator(RAILMINE_SOURCE_ASSETS)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        // Files without an extension count as text too; the rest, such as pictures, would decode
        // to meaningless characters.
        if (ext != ".json" && ext != "") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        for (size_t i = 0; i < s.size();) {
            const auto c = static_cast<unsigned char>(s[i]);
            // The lead byte gives the length of the sequence, and the mask 0x7F >> n keeps its
            // payload bits. For the bytes C3 97, n is 2, C3 & 1F is 3, and (3 << 6) | 17 gives D7,
            // the multiplication sign.
            const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            char32_t cp = n == 1 ? c : c & (0x7F >> n);
            // The bound on i + k keeps a sequence cut off at the end of the file from reading past
            // the string.
            for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
            if (cp >= 0x20 && cp != 0x7F) out.insert(cp);
            i += n;
        }
    }
    // What the code writes into labels besides: money, rates, times, the boosts.
    for (char32_t c : std::u32string(U"$0123456789.,:/%+-KMBTabcdefghijklmnopqrstuvwxyz\u00D7")) out.insert(c);
    return out;
}

class FontTest : public EngineFixture {};

TEST_F(FontTest, EveryCharacterTheGameShowsHasAGlyphInEveryStyle) {
    Font& font = Font::Instance();
    ASSERT_TRUE(font.available());
    EXPECT_TRUE(font.rounded()) << "fonts-comfortaa is one of the build's packages";
    for (const char32_t c : GameCharacters()) {
        EXPECT_TRUE(font.Covers(c)) << "U+" << std::hex << static_cast<unsigned>(c) << " draws as a blank box";
        // A space has nothing to draw, so only its coverage is checked. The no-break space,
        // U+00A0, does go through the styles: it must advance the pen but may lack a picture.
        if (c == U' ') continue;
        for (FontStyle style : {FontStyle::Normal, FontStyle::Bold, FontStyle::Italic, FontStyle::BoldAndItalic}) {
            const GlyphInfo& glyph = font.Glyph(style, 40, c);
            EXPECT_GT(glyph.advance, 0) << "U+" << std::hex << static_cast<unsigned>(c);
            EXPECT_TRUE(glyph.region || c == 0xA0) << "U+" << std::hex << static_cast<unsigned>(c);
        }
    }
}

TEST_F(FontTest, BoldIsHeavierAndWiderAndWhatTheRoundedFaceLacksComesFromDejaVu) {
    Font& font = Font::Instance();
    ASSERT_TRUE(font.rounded());
    // Both glyphs are copied, so the comparison does not depend on the first reference outliving
    // the second lookup.
    const GlyphInfo normal = font.Glyph(FontStyle::Normal, 40, U'M');
    const GlyphInfo bold = font.Glyph(FontStyle::Bold, 40, U'M');
    // The region pointers are dereferenced below, so a missing picture has to end the test here.
    ASSERT_TRUE(normal.region && bold.region);
    EXPECT_GT(bold.advance, normal.advance);
    EXPECT_GT(bold.region->size.x, normal.region->size.x);

    // A black star: DejaVu has it, Comfortaa does not.
    EXPECT_TRUE(font.Covers(U'\u2605'));
    const GlyphInfo& star = font.Glyph(FontStyle::Bold, 40, U'\u2605');
    ASSERT_TRUE(star.region);
    EXPECT_GT(star.region->size.x, 20) << "a star, not the rounded face's blank box";
}

TEST_F(FontTest, WithoutTheRoundedFaceLabelsStillDrawInDejaVu) {
    // A font of its own rather than the shared instance, so that the missing rounded face affects
    // this test alone. With that path leading nowhere, the font must still be available and draw
    // digits, and must still answer honestly about characters it lacks.
    Font font(Font::kDefaultFolder, "/nonexistent/comfortaa");
    EXPECT_TRUE(font.available());
    EXPECT_FALSE(font.rounded());
    EXPECT_TRUE(font.Glyph(FontStyle::Normal, 30, U'5').region);
    EXPECT_FALSE(font.Covers(U'\u4E00')) << "neither face has Chinese";
}
}  // namespace
