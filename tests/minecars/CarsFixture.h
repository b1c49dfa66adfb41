#pragma once
// A game with the cars on a straight test route: the money, the map and the
// upgrade tracks loaded from what the test saved, a level scene whose track
// is that one route, the car controller started, and a scene component that
// steps the controller every frame as the startup node does.

#include "Orvel/OrvelComponents.h"
#include "core/Singleton.h"
#include "economy/CurrencyMgr.h"
#include "economy/InfoMainMgr.h"
#include "fx/FxComponents.h"
#include "fx/ObjectPool.h"
#include "minecars/MinecarMgr.h"
#include "platform/Engine.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneTemplate.h"
#include "platform/spline/SplinePath.h"
#include "save/LocalSave.h"
#include "support/EngineFixture.h"
#include "track/BackgroundMgr.h"

class CarsFixture : public EngineFixture {
protected:
    // Exact in binary, so timers reach their marks on a known frame.
    static constexpr float kStep = 0.125f;

    SplinePath* route = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        RegisterEngineComponents();
        RegisterOrvelComponents();
        RegisterFxComponents();
        Resources::SetRoot(RAILMINE_SOURCE_ASSETS);
        SceneTemplate::ClearCache();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Resources::SetRoot({});
        SceneTemplate::ClearCache();
    }

    static void SaveCars(int map, const std::vector<int>& levels) { LocalSave::SetList(CarsKey(map), levels); }
    static std::string CarsKey(int map) { return "MinecarInfo_" + std::to_string(map) + "_mineCarIndex"; }
    static std::vector<int> SavedCars(int map) { return LocalSave::GetList<int>(CarsKey(map)); }

    // Boots the cars on `map` with a route of `length` track units.
    void Start(int map = 0, float length = 40) {
        LocalSave::SetInt("LEVEL", map);
        ObjectPool::Instance().Init();
        CurrencyMgr::Instance().Init();
        InfoMainMgr::Instance().Init();
        Node* line = Node::Create("Line");
        Node* route0 = Node::Create("Route0", line);
        Node::Create("Excavator", route0);
        route = route0->AddComponent<SplinePath>();
        route->set_points({{0, 0, 0}, {length, 0, 0}});
        BackgroundMgr& background = BackgroundMgr::Instance();
        background.lineCtrl = std::make_unique<LineCtrl>(line);
        background.transInitCar = Node::Create("InitCar");
        background.transInitCar->set_position({0, 1, -10});
        Node::Create("Step")->AddComponent<StepCars>();
        MinecarMgr::Instance().Init();
    }
    // A second run of the game on the same save.
    void Restart(int map = 0, float length = 40) {
        Engine::Reset();
        ISingleton::DestroyAll();
        Start(map, length);
    }

    static MinecarInfo& Cars() { return *MinecarMgr::Instance().minecarInfo; }
    static std::vector<int> TrackLevels() {
        std::vector<int> levels;
        for (const MinecarItemInfo* car : Cars().ItemInfos()) levels.push_back(car->Index);
        return levels;
    }
    // Steps frames until `done` holds, at most `limit` of them; false if it never did.
    template <class Pred>
    static bool FramesUntil(Pred done, int limit = 1000, float dt = kStep) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1, dt);
        }
        return done();
    }

private:
    class StepCars : public Component {
        void Update() override { MinecarMgr::Instance().Update(); }
    };
};
