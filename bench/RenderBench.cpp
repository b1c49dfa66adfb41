// A late-game frame of the window on the main thread: the longest route with
// all 22 excavators and a full set of cars, in a 450 x 975 window. Per drawn
// frame it reports the time the frame builder takes to read the scene
// (build_us), the time the device takes to hand it to OpenGL (submit_us, the
// calls alone: the rasterizing that follows is left out by waiting for it
// outside the timing), the draw calls, and the heap allocations of each part.
// Needs a display (xvfb-run); without one it reports why and skips.

#include <benchmark/benchmark.h>

#include <chrono>

#include "AllocationCounter.h"
#include "core/Singleton.h"
#include "game/Launch.h"
#include "minecars/MinecarMgr.h"
#include "platform/Engine.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/TextureAtlas.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Visuals.h"
#include "platform/sdl/GameWindow.h"
#include "platform/services/Log.h"
#include "save/LocalSave.h"

namespace {
using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void BootLateGame() {
    ISingleton::DestroyAll();
    PreferenceStore::Install(std::make_unique<MemoryPreferenceStore>());
    LocalSave::SetInt("CONTENTLEVEL_Railway_0", 4);
    LocalSave::SetInt("CONTENTLEVEL_AddRoute_0", 21);
    // The route's fill of cars, levels 0 to 6 in turn, as bench/late-game-save.txt has them.
    LocalSave::SetList("MinecarInfo_0_mineCarIndex",
                       std::vector<int>{0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5});
    LoadFirstScene();
    Engine::Step(Engine::kFixedStep);
}

void BM_LateGameWindowFrame(benchmark::State& state) {
    Resources::SetRoot(RAILMINE_SOURCE_ASSETS);
    Log::SetPrintLevel(LogLevel::Error);
    Engine::Reset();
    std::string error;
    std::unique_ptr<GameWindow> window = GameWindow::Open({.size = glm::ivec2(450, 975), .vsync = false}, error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    window->onScreenChanged = &Launch::RefitToScreen;
    Visuals::set_shown(true);
    BootLateGame();
    MinecarMgr::Instance().minecarInfo->speedOffset = 2.0f;
    // A minute of play: every car on the track, the pools and the glyphs made.
    FrameBuilder builder;
    for (int i = 0; i < 3600; ++i) {
        Engine::Step(Engine::kFixedStep);
        if (i % 60 == 0) window->Present(builder.Build());
    }
    TextureAtlas& atlas = TextureAtlas::Instance();
    double buildUs = 0, submitUs = 0;
    long buildAllocations = 0, submitAllocations = 0;
    for (auto _ : state) {
        Engine::Step(Engine::kFixedStep);
        const long before = AllocationCount();
        const Clock::time_point start = Clock::now();
        const RenderFrame& frame = builder.Build();
        const Clock::time_point built = Clock::now();
        const long afterBuild = AllocationCount();
        window->device().Draw(frame, atlas.pages());
        const Clock::time_point submitted = Clock::now();
        submitAllocations += AllocationCount() - afterBuild;
        buildAllocations += afterBuild - before;
        atlas.MarkUploaded();
        buildUs += Micros(built - start);
        submitUs += Micros(submitted - built);
        state.SetIterationTime(std::chrono::duration<double>(submitted - start).count());
        // Waits for the pixels, so that no frame's rasterizing is timed in the next.
        benchmark::DoNotOptimize(window->device().ReadBackBuffer());
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["build_us"] = buildUs / frames;
    state.counters["submit_us"] = submitUs / frames;
    state.counters["draw_calls"] = window->device().lastStats().drawCalls;
    state.counters["triangles"] = static_cast<double>(window->device().lastStats().triangles);
    state.counters["allocs_build"] = static_cast<double>(buildAllocations) / frames;
    state.counters["allocs_submit"] = static_cast<double>(submitAllocations) / frames;
    window.reset();
    Engine::Reset();
    ISingleton::DestroyAll();
    Resources::SetRoot({});
}
BENCHMARK(BM_LateGameWindowFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);
}  // namespace
