#pragma once
// The whole game booted from the first scene on the shipped assets, with the
// dragon's view and egg controls at hand, stepped at 1/8 s so that timers
// reach their marks on a known frame.

#include "dragons/DragonMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/InfoMainMgr.h"
#include "game/Launch.h"
#include "minecars/MinecarMgr.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "save/LocalSave.h"
#include "support/EngineFixture.h"
#include "track/CameraMgr.h"

class DragonFixture : public EngineFixture {
protected:
    static constexpr float kStep = 0.125f;
    static constexpr float kTapStep = 1.0f / 64;

    void SetUp() override {
        EngineFixture::SetUp();
        UseAssets(RAILMINE_SOURCE_ASSETS);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        UseAssets({});
    }

    // Boots with `money` and a dragon of `level` on map 0.
    static void Boot(double money, int level = 0, int egg = 0) {
        LocalSave::SetDouble("MONEY", money);
        LocalSave::SetInt("DragonLv_0", level);
        LocalSave::SetInt("DragonNum_0", egg);
        LoadFirstScene();
        Frames(1, kStep);
    }
    static void Seconds(float seconds) { Frames(static_cast<int>(seconds / kStep), kStep); }

    static DragonView& View() { return *DragonMgr::Instance().dragonView; }
    static DragonsInfo& Dragon() { return *InfoMainMgr::Instance().dragonsInfo; }
    static BuyEggItem& EggControl(int i) { return *DragonMgr::Instance().buyEggItems.at(i); }

    // A finger's tap at the screen point where the camera sees `world`: down
    // one short frame, up the next, so that a flying target has barely moved.
    static void TapAt(const glm::vec3& world, float dt = kTapStep) {
        const glm::vec3 screen = CameraMgr::Instance().camera->WorldToScreenPoint(world);
        Input::FeedMouseMove({screen.x, screen.y});
        Input::FeedMouseButton(0, true);
        Frames(1, dt);
        Input::FeedMouseButton(0, false);
        Frames(1, dt);
    }
    // The middle of the dragon's body as it flies.
    static glm::vec3 DragonBody() {
        Node* fly = View().FlyingNode();
        for (Node* stage : fly->children())
            if (stage->activeSelf() && stage->Find("SeaDrago Simple"))
                return stage->Find("SeaDrago Simple")->position();
        return fly->position();
    }
};
