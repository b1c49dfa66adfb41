// Every test starts with the game's settings (its layers, its design size, its
// data folder), as the game does; EngineFixture installs them again for each
// of its tests, so that one test's own settings never reach the next.

#include <gtest/gtest.h>

#include "game/GameSettings.h"

namespace {
class GameSettingsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallGameSettings(); }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new GameSettingsEnvironment);
}  // namespace
