// The cars' side of a frame: a full track of cars entering, running and
// lapping, without views, so the figure is the model's own.

#include <benchmark/benchmark.h>

#include "core/Singleton.h"
#include "minecars/MinecarInfo.h"
#include "platform/Engine.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/scene/Node.h"
#include "platform/spline/SplinePath.h"
#include "save/LocalSave.h"

namespace {
// `state.range(0)` owned cars on a route long enough for 20.
void BM_CarModelFrame(benchmark::State& state) {
    Engine::Reset();
    ISingleton::DestroyAll();
    PreferenceStore::Install(std::make_unique<MemoryPreferenceStore>());
    LocalSave::SetList("MinecarInfo_0_mineCarIndex", std::vector<int>(static_cast<size_t>(state.range(0)), 2));
    SplinePath* route = Node::Create("Route")->AddComponent<SplinePath>();
    route->set_points({{0, 0, 0}, {50, 0, 0}, {50, 0, 53}});
    MinecarInfo cars;
    cars.Init();
    cars.ResetSpline(route);
    // Into the steady state: every car has entered and laps come and go.
    for (int i = 0; i < 3000; ++i) {
        Engine::Step(Engine::kFixedStep);
        cars.Update();
    }
    for (auto _ : state) {
        Engine::Step(Engine::kFixedStep);
        cars.Update();
    }
    state.counters["onTrack"] = static_cast<double>(cars.ItemInfos().size());
    Engine::Reset();
    ISingleton::DestroyAll();
}
BENCHMARK(BM_CarModelFrame)->Arg(1)->Arg(20);
}  // namespace
