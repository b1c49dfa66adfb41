// The engine holds no fact of the game: until an application hands over its
// settings, it knows only its own layers and keeps no data folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "game/GameSettings.h"
#include "platform/persist/SqlitePreferenceStore.h"
#include "platform/services/AppSettings.h"
#include "platform/services/LayerMask.h"
#include "platform/services/Log.h"

namespace {
class AppSettingsTest : public ::testing::Test {
protected:
    void TearDown() override { InstallGameSettings(); }
};

TEST_F(AppSettingsTest, WithoutAnApplicationsSettingsTheEngineKnowsOnlyItsOwn) {
    AppSettings::Install({});
    LogCapture log;
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("mine"), -1);
    EXPECT_EQ(LayerMask::LayerToName(8), "");
    if (std::getenv("HOME") || std::getenv("XDG_DATA_HOME")) {
        EXPECT_EQ(SqlitePreferenceStore::DefaultDirectory(), std::nullopt) << "no folder of its own to write in";
    }
}

TEST_F(AppSettingsTest, AnApplicationsLayersAreNamedByTheirNumbers) {
    AppSettings settings;
    settings.layerNames[20] = "Ghost";
    AppSettings::Install(settings);
    EXPECT_EQ(LayerMask::NameToLayer("Ghost"), 20);
    EXPECT_EQ(LayerMask::GetMask("Ghost", "Default"), (1 << 20) | 1);
    EXPECT_EQ(LayerMask::NameToLayer("Dragon"), -1) << "the game's layers are the game's";
}
}  // namespace
