// A late-game idle frame: the longest route with all 22 excavators, as many
// cars as it takes in mixed levels, the speed window's double speed on.
// Reports the cost of one frame, how many seconds of play one second of
// wall-clock time simulates, and the heap allocations of a steady frame,
// with what is only seen shown (the window) and skipped (headless).

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "core/Singleton.h"
#include "economy/CurrencyMgr.h"
#include "economy/InfoMainMgr.h"
#include "game/FastEconomy.h"
#include "game/Launch.h"
#include "minecars/MinecarMgr.h"
#include "platform/Engine.h"
#include "platform/FrameLoop.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Visuals.h"
#include "platform/services/Log.h"
#include "save/LocalSave.h"
#include "ui/base/WindowMgr.h"
#include "ui/screens/MainWindow.h"

namespace {
constexpr int kLongestRoute = 4;
constexpr int kExcavators = 22;

void Boot(const std::vector<int>& cars, int excavators = kExcavators) {
    ISingleton::DestroyAll();
    PreferenceStore::Install(std::make_unique<MemoryPreferenceStore>());
    LocalSave::SetInt("CONTENTLEVEL_Railway_0", kLongestRoute);
    LocalSave::SetInt("CONTENTLEVEL_AddRoute_0", excavators - 1);
    LocalSave::SetList("MinecarInfo_0_mineCarIndex", cars);
    LoadFirstScene();
    Engine::Step(Engine::kFixedStep);
}

// The route's fill of cars, levels 0 to 6 in turn.
std::vector<int> FullSetOfCars() {
    Engine::Reset();
    Boot({0});
    std::vector<int> cars;
    for (int i = 0; i < MinecarMgr::Instance().minecarInfo->carMax; ++i) cars.push_back(i % 7);
    return cars;
}

void BM_IdleLateGameFrame(benchmark::State& state) {
    Resources::SetRoot(RAILMINE_SOURCE_ASSETS);
    Log::SetPrintLevel(LogLevel::Error);
    const std::vector<int> cars = FullSetOfCars();
    Engine::Reset();
    Visuals::set_shown(state.range(0) != 0);
    Boot(cars);
    MinecarMgr::Instance().minecarInfo->speedOffset = 2.0f;
    // Ten minutes of play: every car on the track, every pooled model and effect made.
    Engine::RunFor(600);
    const long allocationsBefore = AllocationCount();
    for (auto _ : state) Engine::Step(Engine::kFixedStep);
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationCount() - allocationsBefore) / frames;
    state.counters["sim_s_per_s"] = benchmark::Counter(frames * Engine::kFixedStep, benchmark::Counter::kIsRate);
    state.counters["cars"] = static_cast<double>(MinecarMgr::Instance().minecarInfo->ItemInfos().size());
    state.counters["nodes"] = Scene::Current().nodeCount();
    Engine::Reset();
    ISingleton::DestroyAll();
    Resources::SetRoot({});
}
BENCHMARK(BM_IdleLateGameFrame)->ArgName("visuals")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// One drawn frame of the window after a stall: the whole second it catches
// up (60 steps) on the late-game save, with what is only seen shown.
void BM_CatchUpFrame(benchmark::State& state) {
    Resources::SetRoot(RAILMINE_SOURCE_ASSETS);
    Log::SetPrintLevel(LogLevel::Error);
    const std::vector<int> cars = FullSetOfCars();
    Engine::Reset();
    Boot(cars);
    MinecarMgr::Instance().minecarInfo->speedOffset = 2.0f;
    Engine::RunFor(600);
    FrameLoop loop(Engine::kFixedStep);
    for (auto _ : state) benchmark::DoNotOptimize(loop.Advance(FrameLoop::kMaxCatchUp));
    state.counters["steps"] = static_cast<double>(loop.stepsRun()) / static_cast<double>(state.iterations());
    Engine::Reset();
    ISingleton::DestroyAll();
    Resources::SetRoot({});
}
BENCHMARK(BM_CatchUpFrame)->Unit(benchmark::kMillisecond);

// The same frame on the balancing tool's fast path, headless: with every
// excavator of the route shown or fewer (the rest hidden until bought), and
// with the boosts an advertisement gives running (their countdowns shown) or not.
void BM_FastLateGameFrame(benchmark::State& state) {
    Resources::SetRoot(RAILMINE_SOURCE_ASSETS);
    Log::SetPrintLevel(LogLevel::Error);
    const std::vector<int> cars = FullSetOfCars();
    Engine::Reset();
    Visuals::set_shown(false);
    Boot(cars, static_cast<int>(state.range(0)));
    MinecarMgr::Instance().minecarInfo->speedOffset = 2.0f;
    Engine::RunFor(600);
    // Money with a fraction, as any save has after its first offline pay: its
    // text (seventeen digits) outgrows the room a string has without the heap.
    CurrencyMgr::Instance().set_Money(CurrencyMgr::Instance().Money() + 1.0 / 3);
    if (state.range(1) != 0) {
        auto* window = dynamic_cast<MainWindow*>(WindowMgr::Instance().FindWindow("MainWindow"));
        if (!window) {
            state.SkipWithError("no main window to run the boosts' countdowns on");
            return;
        }
        for (CountDownCdt boost : {CountDownCdt::Speed, CountDownCdt::Double})
            window->DicCountDown.at(boost).StartCount(3600, [] {});
    }
    {
        FastEconomy fast;
        for (int i = 0; i < 600; ++i) fast.Step(Engine::kFixedStep);  // its buffers grown
        const long allocationsBefore = AllocationCount();
        for (auto _ : state) fast.Step(Engine::kFixedStep);
        const double frames = static_cast<double>(state.iterations());
        state.counters["allocs_per_frame"] = static_cast<double>(AllocationCount() - allocationsBefore) / frames;
        state.counters["sim_s_per_s"] = benchmark::Counter(frames * Engine::kFixedStep, benchmark::Counter::kIsRate);
    }
    Engine::Reset();
    ISingleton::DestroyAll();
    Resources::SetRoot({});
}
BENCHMARK(BM_FastLateGameFrame)
    ->ArgNames({"excavators", "boosts"})
    ->Args({kExcavators, 0})
    ->Args({6, 0})
    ->Args({kExcavators, 1})
    ->Unit(benchmark::kMicrosecond);
}  // namespace
