// Cost of instantiating a scene template the size of the level background:
// 20 excavator placements of a 10-node slot under one root (201 nodes), with
// renderers and an animator on every slot.

#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneTemplate.h"

namespace {
// One slot of 10 nodes: itself, "Arm" and "Part1" to "Part8". A brace list becomes a JSON object
// when all its elements are pairs that start with a string, and an array otherwise; the pairs in
// "keys" start with numbers, so they stay arrays.
nlohmann::json Slot() {
    nlohmann::json slot = {{"name", "Excavator"},
                           {"components",
                            {{{"type", "Animator"},
                              {"layers",
                               {{{"states",
                                  {{{"name", "Idle"},
                                    {"loop", true},
                                    {"tracks",
                                     {{{"path", "Arm"},
                                       {"property", "localEulerAngles"},
                                       {"keys", {{0, {60, 180, 0}}, {1, {140, 180, 0}}}}}}}}}}}}}}}},
                           {"children", nlohmann::json::array()}};
    // The first child must keep the name "Arm", as the animator's track finds its target by that
    // path.
    for (int i = 0; i < 9; ++i)
        slot["children"].push_back({{"name", i == 0 ? "Arm" : "Part" + std::to_string(i)},
                                    {"position", {0, i, 0}},
                                    {"components", {{{"type", "MeshRenderer"}, {"mesh", "Box"}}}}});
    return slot;
}

void BM_InstantiateTemplate200Nodes(benchmark::State& state) {
    Engine::Reset();
    RegisterEngineComponents();
    nlohmann::json route = {{"name", "Route"}, {"children", nlohmann::json::array()}};
    for (int i = 0; i < 20; ++i) {
        nlohmann::json placed = Slot();
        placed["name"] = "Excavator (" + std::to_string(i) + ")";
        placed["position"] = {i * 2, 0, 0};
        route["children"].push_back(placed);
    }
    // Parsed once, outside the loop, so the figure is for instantiating alone.
    const auto tpl = SceneTemplate::FromJson(route, "bench");
    for (auto _ : state) {
        Node* root = tpl->Instantiate();
        benchmark::DoNotOptimize(root);
        // Tearing down is not timed. Flushing on every pass keeps destroyed copies from piling up,
        // so each iteration starts from the same scene.
        state.PauseTiming();
        root->Destroy();
        Scene::Current().FlushDestroyed();
        state.ResumeTiming();
    }
    // Written by hand as 1 + 20 * 10; change it along with the loop counts.
    state.counters["nodes"] = 201;
    Engine::Reset();
}
BENCHMARK(BM_InstantiateTemplate200Nodes)->Unit(benchmark::kMicrosecond);
}  // namespace
