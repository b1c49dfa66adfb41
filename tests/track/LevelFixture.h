#pragma once
// The level scene from the game's own templates, with the managers it reads
// (money and map, the upgrade tracks) and a stand-in for the car view.

#include <string>

#include "economy/CurrencyMgr.h"
#include "economy/InfoMainMgr.h"
#include "fx/ObjectPool.h"
#include "game/GameComponents.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneTemplate.h"
#include "platform/services/LayerMask.h"
#include "save/LocalSave.h"
#include "support/EngineFixture.h"
#include "track/BackgroundMgr.h"
#include "track/CarDigTarget.h"
#include "track/Excavator.h"

// A car as the excavators see it: a trigger sphere of radius 1.5 on layer
// "mine" whose view pays `pay` per dig.
class FakeCar : public Component, public CarDigTarget {
public:
    double pay = 1;
    int level = 0;
    int digs = 0;
    int attacks = 0;

    double AddMoney() override {
        ++digs;
        CurrencyMgr::Instance().AddMoney(pay);
        return pay;
    }
    void GetAttack() override { ++attacks; }
    int CarLevel() const override { return level; }

    static FakeCar* Create(const glm::vec3& position) {
        Node* view = Node::Create("View");
        view->set_layer(LayerMask::NameToLayer("mine"));
        view->set_position(position);
        auto* sphere = view->AddComponent<SphereCollider>();
        sphere->radius = 1.5f;
        sphere->isTrigger = true;
        return view->AddComponent<FakeCar>();
    }
};

// Steps the level scene each frame, as Launch does in the game.
class LevelStepper : public Component {
protected:
    void Update() override { BackgroundMgr::Instance().Update(); }
};

// Steps one excavator each frame, as its route does, for a test without the route.
class ExcavatorStepper : public Component {
public:
    Excavator* excavator = nullptr;

protected:
    void Update() override { excavator->Update(); }
};

class LevelFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterGameComponents();
        Resources::SetRoot(RAILMINE_SOURCE_ASSETS);
        SceneTemplate::ClearCache();
        Material::ClearCache();
        ObjectPool::Instance().Init();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Resources::SetRoot({});
        SceneTemplate::ClearCache();
        Material::ClearCache();
    }

    // Saved levels of the upgrade tracks on a map, as a returning player has them.
    static void SaveLevels(int map, int railway, int addRoute) {
        LocalSave::SetInt("CONTENTLEVEL_Railway_" + std::to_string(map), railway);
        LocalSave::SetInt("CONTENTLEVEL_AddRoute_" + std::to_string(map), addRoute);
    }

    // Start-up up to the level scene, in the game's order.
    static BackgroundMgr& Boot() {
        CurrencyMgr::Instance().Init();
        InfoMainMgr::Instance().Init();
        BackgroundMgr::Instance().Init();
        Node::Create("LevelStepper")->AddComponent<LevelStepper>();
        return BackgroundMgr::Instance();
    }

    static ContentInfo& TrackOf(BottomCdt cdt) { return *InfoMainMgr::Instance().Track(cdt); }
    static LineCtrl& Line() { return *BackgroundMgr::Instance().lineCtrl; }
};
