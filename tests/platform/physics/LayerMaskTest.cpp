/*
 * Checks the lookup between layer names and numbers and the building of bit masks from names.
 * Lookups that fail return a neutral value, -1 or an empty string, and log an error, which
 * LogCapture collects in call order. No engine fixture is needed, since the calls are static.
 */
#include <gtest/gtest.h>

#include "platform/services/LayerMask.h"
#include "platform/services/Log.h"

namespace {
TEST(LayerMask, NamesAndNumbersRoundTrip) {
    const struct {
        const char* name;
        int layer;
    } cases[] = {
        {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4},  {"UI", 5},
        {"mine", 8},    {"Dragon", 9},        {"Char", 10},          {"Enemy", 11},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
        EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name) << c.layer;
    }
    // Number 3 is within the valid range 0 to 31 but unnamed, unlike 32 below, which is reported
    // as no layer.
    EXPECT_EQ(LayerMask::LayerToName(3), "") << "a layer without a name";
}

TEST(LayerMask, UnknownNamesAndNumbersAreReported) {
    LogCapture log;
    EXPECT_EQ(LayerMask::NameToLayer("Mine"), -1) << "names are case-sensitive";
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"NameToLayer: no layer named \"Mine\"", "NameToLayer: no layer named \"\"",
                                        "LayerToName: 32 is not a layer (0 to 31)"}));
}

TEST(LayerMask, GetMaskCombinesKnownNames) {
    LogCapture log;
    EXPECT_EQ(LayerMask::GetMask("Dragon"), 1 << 9);
    // C strings and std::string can be mixed. The unknown name adds no bit, so the result is 1 +
    // 256 = 257, and the error is still logged.
    EXPECT_EQ(LayerMask::GetMask("Default", std::string("mine"), "Nope"), (1 << 0) | (1 << 8));
    EXPECT_EQ(LayerMask::GetMask(), 0);
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"NameToLayer: no layer named \"Nope\""});
    EXPECT_TRUE(LayerMask::Contains(LayerMask::kAllLayers, 31));
    EXPECT_FALSE(LayerMask::Contains(1 << 8, 9));
    // An unknown name gives -1, so that value must not count as part of even the full mask.
    EXPECT_FALSE(LayerMask::Contains(LayerMask::kAllLayers, -1));
}
}  // namespace
