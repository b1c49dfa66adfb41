// The level scene: building it at start-up (five routes, 70 excavators, three
// map decorations: about 4,200 nodes), and one frame of the busiest route
// (22 excavators) with a full train of 20 cars going round it.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "economy/CurrencyMgr.h"
#include "economy/InfoMainMgr.h"
#include "fx/ObjectPool.h"
#include "game/GameComponents.h"
#include "platform/Engine.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/physics/SphereCollider.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/services/LayerMask.h"
#include "platform/spline/SplinePath.h"
#include "track/BackgroundMgr.h"
#include "track/CarDigTarget.h"

namespace {
// The least a car needs to be dug: a payout of 1 that goes through the real CurrencyMgr, so its
// cost counts in the frame, and no reaction to the hit.
class BenchCar : public Component, public CarDigTarget {
public:
    double AddMoney() override {
        CurrencyMgr::Instance().AddMoney(1);
        return 1;
    }
    void GetAttack() override {}
    int CarLevel() const override { return 0; }
};

// Lets Engine::Step drive the manager, which is otherwise updated by nobody in this benchmark.
class LevelStepper : public Component {
protected:
    void Update() override { BackgroundMgr::Instance().Update(); }
};

// A fresh game up to the managers the level scene reads.
void BootManagers() {
    Engine::Reset();
    ISingleton::DestroyAll();
    // Installed before any manager's Init, so the run starts from empty preferences held in memory
    // and not from a saved game.
    PreferenceStore::Install(std::make_unique<MemoryPreferenceStore>());
    RegisterGameComponents();
    Resources::SetRoot(RAILMINE_SOURCE_ASSETS);
    ObjectPool::Instance().Init();
    CurrencyMgr::Instance().Init();
    InfoMainMgr::Instance().Init();
}

void BM_BuildLevelScene(benchmark::State& state) {
    for (auto _ : state) {
        // Booting also clears the scene of the pass before, so neither that nor the managers'
        // start-up is timed.
        state.PauseTiming();
        BootManagers();
        state.ResumeTiming();
        BackgroundMgr::Instance().Init();
    }
    // Read before the reset, while the last built scene still stands.
    state.counters["nodes"] = Scene::Current().nodeCount();
    Engine::Reset();
    ISingleton::DestroyAll();
}
BENCHMARK(BM_BuildLevelScene)->Unit(benchmark::kMillisecond);

void BM_FrameOfTheBusiestRoute(benchmark::State& state) {
    BootManagers();
    BackgroundMgr::Instance().Init();
    InfoMainMgr::Instance().Track(BottomCdt::Railway)->set_Level(4);
    InfoMainMgr::Instance().Track(BottomCdt::AddRoute)->set_Level(21);
    // The levels were raised after Init, so the line is refreshed to match them before its spline
    // is read.
    BackgroundMgr::Instance().lineCtrl->Refresh();
    Node::Create("LevelStepper")->AddComponent<LevelStepper>();
    SplinePath* spline = BackgroundMgr::Instance().lineCtrl->GetSpline();
    const float length = spline->Length();
    std::vector<Node*> cars;
    for (int c = 0; c < 20; ++c) {
        Node* view = Node::Create("View");
        view->set_layer(LayerMask::NameToLayer("mine"));
        auto* sphere = view->AddComponent<SphereCollider>();
        sphere->radius = 1.5f;
        sphere->isTrigger = true;
        view->AddComponent<BenchCar>();
        cars.push_back(view);
    }
    float lead = 0;
    for (auto _ : state) {
        lead += 8.0f * Engine::kFixedStep;
        for (size_t c = 0; c < cars.size(); ++c) {
            // Cars sit 4 units apart and wrap at the route's end. The percent runs backwards, from
            // 1 towards 0: on a route of 100 units with lead 30, car 2 has moved 38 and stands at
            // 0.62.
            const float moved = std::fmod(lead + 4.0f * static_cast<float>(c), length);
            cars[c]->set_position(spline->EvaluatePosition(1 - moved / length));
        }
        // Steps after the cars have moved, so that the frame works with their new positions.
        Engine::Step(Engine::kFixedStep);
    }
    Engine::Reset();
    ISingleton::DestroyAll();
}
BENCHMARK(BM_FrameOfTheBusiestRoute)->Unit(benchmark::kMicrosecond);
}  // namespace
