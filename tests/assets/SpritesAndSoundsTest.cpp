// The pictures and sounds the build makes: every sprite the templates and
// screens name is there at its size, and every clip the game plays is a
// short, unclipped mono WAV.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fx/AudioSource.h"
#include "platform/resources/Resources.h"

// Static, so that it cannot clash with the renderer's own copy of the decoder.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {
uint32_t ReadBE32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}
uint32_t ReadLE(const std::string& bytes, size_t at, size_t count) {
    uint32_t v = 0;
    for (size_t i = count; i-- > 0;) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

struct SpriteCase {
    std::string path;
    int width, height;
    int border = 0;  // a nine-slice frame's border on each side
};

const std::vector<SpriteCase> kSprites = [] {
    std::vector<SpriteCase> cases = {
        {"Atlas/UI/coin", 128, 128},
        {"Atlas/UI/money_bag", 128, 128},
        {"Atlas/UI/car_vip", 256, 256},
        {"Atlas/UI/excavator", 256, 256},
        {"Atlas/UI/rail", 128, 128},
        {"Atlas/UI/egg", 256, 256},
        {"Atlas/UI/dragon_min", 256, 256},
        {"Atlas/UI/dragon_mid", 256, 256},
        {"Atlas/UI/dragon_max", 256, 256},
        {"Atlas/UI/map_0", 288, 192},
        {"Atlas/UI/map_1", 288, 192},
        {"Atlas/UI/map_2", 288, 192},
        {"Atlas/UI/btn_buycar", 160, 160},
        {"Atlas/UI/btn_merge", 160, 160},
        {"Atlas/UI/btn_route", 160, 160},
        {"Atlas/UI/btn_railway", 160, 160},
        {"Atlas/UI/boost_speed", 128, 128},
        {"Atlas/UI/boost_income", 128, 128},
        {"Atlas/UI/boost_vip", 128, 128},
        {"Atlas/UI/ad_badge", 96, 64},
        {"Atlas/UI/hand", 128, 128},
        {"Atlas/UI/btn_close", 96, 96},
        {"Atlas/UI/btn_settings", 96, 96},
        {"Atlas/UI/sound_on", 96, 96},
        {"Atlas/UI/sound_off", 96, 96},
        {"Atlas/UI/star", 128, 128},
        {"Atlas/UI/star_empty", 128, 128},
        {"Atlas/UI/lock", 128, 128},
        {"Atlas/UI/white", 8, 8},
        {"Atlas/UI/panel", 128, 128, 32},
        {"Atlas/UI/button", 96, 96, 24},
        {"Atlas/UI/button_green", 96, 96, 24},
        {"Atlas/UI/button_grey", 96, 96, 24},
        {"Atlas/UI/bar_bg", 48, 24, 12},
        {"Atlas/UI/bar_fill", 48, 24, 12},
        {"Atlas/UI/toast", 96, 64, 24},
        // Beyond the fixed set: the coin-fly icon the effect names, the map window's mark, the
        // bottom panel's upgrade arrow and a reward shine.
        {"Atlas/UI/Icon_coin", 96, 96},
        {"Atlas/UI/check", 96, 96},
        {"Atlas/UI/arrow", 64, 64},
        {"Atlas/UI/glow", 256, 256},
        // The eggs on the dragon's stand, the ring round the flying dragon, the music switch.
        {"Atlas/UI/egg_blue", 256, 256},
        {"Atlas/UI/egg_pink", 256, 256},
        {"Atlas/UI/egg_green", 256, 256},
        {"Atlas/UI/tap_ring", 256, 256},
        {"Atlas/UI/music_on", 96, 96},
        {"Atlas/UI/music_off", 96, 96},
        // The keyboard focus's ring, nine-sliced.
        {"Atlas/UI/focus_ring", 64, 64},
        // The demonstration arena's floating joystick.
        {"Atlas/UI/joystick_base", 220, 220},
        {"Atlas/UI/joystick_knob", 104, 104},
    };
    for (int level = 0; level <= 6; ++level) cases.push_back({"Atlas/UI/car_" + std::to_string(level), 256, 256});
    return cases;
}();

TEST(SpritesTest, EverySpriteIsAPngOfItsSizeAndFramesLeaveAMiddle) {
    for (const auto& c : kSprites) {
        SCOPED_TRACE(c.path);
        const auto sprite = Resources::LoadSprite(c.path);
        ASSERT_TRUE(sprite);
        ASSERT_GE(sprite->png.size(), 24u);
        ASSERT_EQ(sprite->png.substr(12, 4), "IHDR");
        EXPECT_EQ(ReadBE32(sprite->png, 16), static_cast<uint32_t>(c.width));
        EXPECT_EQ(ReadBE32(sprite->png, 20), static_cast<uint32_t>(c.height));
        EXPECT_GE(c.width, 2 * c.border);
        EXPECT_GE(c.height, 2 * c.border);
    }
}

// The RGBA pixels of a PNG, row by row.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> rgba;
    uint32_t at(int x, int y) const { return rgba[static_cast<size_t>(y) * width + x]; }
};
Pixels Decode(const std::string& png) {
    Pixels out;
    int channels = 0;
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()), static_cast<int>(png.size()),
                                          &out.width, &out.height, &channels, 4);
    if (!data) return {};
    out.rgba.resize(static_cast<size_t>(out.width) * out.height);
    std::memcpy(out.rgba.data(), data, out.rgba.size() * 4);
    stbi_image_free(data);
    return out;
}

// Stretching a frame repeats its middle row and column: each must be the same
// all along, or a corner reaching past the border would smear when stretched.
TEST(SpritesTest, FramesStretchCleanlyBetweenTheirBorders) {
    for (const auto& c : kSprites) {
        if (!c.border) continue;
        SCOPED_TRACE(c.path);
        const auto sprite = Resources::LoadSprite(c.path);
        ASSERT_TRUE(sprite);
        const Pixels image = Decode(sprite->png);
        ASSERT_EQ(image.width, c.width);
        const int b = c.border;
        for (int y = 0; y < image.height; ++y)
            for (int x = b; x < image.width - b; ++x)
                ASSERT_EQ(image.at(x, y), image.at(b, y)) << "row " << y << " changes at x " << x;
        for (int x = 0; x < image.width; ++x)
            for (int y = b; y < image.height - b; ++y)
                ASSERT_EQ(image.at(x, y), image.at(x, b)) << "column " << x << " changes at y " << y;
    }
}

TEST(SoundsTest, EveryClipIsAShortUnclippedMonoWav) {
    for (const char* name : {"dig", "coin", "button", "merge", "purchase", "dragon", "nope", "reward"}) {
        SCOPED_TRACE(name);
        const auto audio = Resources::LoadAudio(std::string("Sound/") + name);
        ASSERT_TRUE(audio);
        const std::string& wav = audio->wav;
        // The canonical 44-byte header the synthesis script writes.
        ASSERT_GE(wav.size(), 44u);
        ASSERT_EQ(wav.substr(12, 4), "fmt ");
        ASSERT_EQ(wav.substr(36, 4), "data");
        EXPECT_EQ(ReadLE(wav, 20, 2), 1u);      // PCM
        EXPECT_EQ(ReadLE(wav, 22, 2), 1u);      // mono
        EXPECT_EQ(ReadLE(wav, 24, 4), 44100u);  // Hz
        EXPECT_EQ(ReadLE(wav, 34, 2), 16u);     // bits
        const float seconds = AudioClip::FromAsset(*audio).length;
        EXPECT_GE(seconds, 0.03f);
        EXPECT_LE(seconds, 2.0f);

        int peak = 0;
        for (size_t at = 44; at + 1 < wav.size(); at += 2)
            peak = std::max(peak, std::abs(static_cast<int16_t>(ReadLE(wav, at, 2))));
        EXPECT_GT(peak, 32767 / 4) << "too quiet";
        EXPECT_LT(peak, 32767) << "clips";
    }
}
// The music is a loop: long enough not to tire at once, quieter than the
// effects, and its last sample runs on into its first without a click.
TEST(SoundsTest, TheMusicIsAQuietSeamlessLoop) {
    const auto audio = Resources::LoadAudio("Sound/music");
    ASSERT_TRUE(audio);
    const std::string& wav = audio->wav;
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(ReadLE(wav, 22, 2), 1u);  // mono
    EXPECT_EQ(ReadLE(wav, 34, 2), 16u);
    const float seconds = AudioClip::FromAsset(*audio).length;
    EXPECT_GE(seconds, 6.0f);
    EXPECT_LE(seconds, 30.0f);
    std::vector<int> samples;
    for (size_t at = 44; at + 1 < wav.size(); at += 2) samples.push_back(static_cast<int16_t>(ReadLE(wav, at, 2)));
    int peak = 0, widestStep = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        peak = std::max(peak, std::abs(samples[i]));
        if (i) widestStep = std::max(widestStep, std::abs(samples[i] - samples[i - 1]));
    }
    EXPECT_GT(peak, 32767 / 8) << "heard at all";
    EXPECT_LT(peak, 32767 / 2) << "under the effects";
    EXPECT_LE(std::abs(samples.front() - samples.back()), widestStep) << "the seam is no wider than any step within";
}
}  // namespace
