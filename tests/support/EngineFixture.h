#pragma once
// A fresh engine, fresh singletons, the game's settings (its layers, design
// size...), its services (the ad network in the frame), the design's screen
// size, full motion and an empty in-memory preference store for every test.

#include <gtest/gtest.h>

#include "core/Singleton.h"
#include "game/GameComponents.h"
#include "game/GameSettings.h"
#include "platform/Engine.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneTemplate.h"
#include "platform/services/Motion.h"
#include "platform/services/Screen.h"

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    // Looks resources up under `root` (a fixture folder or the shipped assets)
    // for the rest of the test, with no template cached from another root.
    static void UseAssets(const std::filesystem::path& root) {
        Resources::SetRoot(root);
        SceneTemplate::ClearCache();
    }

    static void Frames(int count, float dt = Engine::kFixedStep) {
        for (int i = 0; i < count; ++i) Engine::Step(dt);
    }

private:
    static void Reset() {
        Engine::Reset();
        // A test that sized the screen leaves the next one the design size, as a fresh start has.
        Screen::SetSize(0, 0);
        Motion::set_reduced(false);
        ISingleton::DestroyAll();
        InstallGameSettings();
        InstallGameServices();
        PreferenceStore::Install(std::make_unique<MemoryPreferenceStore>());
        UseAssets({});
    }
};
