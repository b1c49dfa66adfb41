// Costs of the tween library and the spline kit: a frame with many running
// tweens, and one evaluation of a route-sized spline.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/Engine.h"
#include "platform/scene/Node.h"
#include "platform/spline/SplinePath.h"
#include "platform/tween/Tweens.h"

namespace {
// Frame cost with N node tweens running (never ending within the run); compare with N = 0.
void BM_FrameWithRunningTweens(benchmark::State& state) {
    Engine::Reset();
    for (int i = 0; i < state.range(0); ++i) {
        Node* node = Node::Create("Coin");
        Tweens::Move(node, {100, 50, 0}, 1e6f).SetEase(Ease::InOutQuad);
    }
    Engine::Step(Engine::kFixedStep);  // they begin
    for (auto _ : state) Engine::Step(Engine::kFixedStep);
    state.counters["tweens"] = static_cast<double>(state.range(0));
    Engine::Reset();
}
BENCHMARK(BM_FrameWithRunningTweens)->Arg(0)->Arg(1000);

// A closed route of 20 points, like the track, evaluated at a new percent each time.
void BM_SplineEvaluate(benchmark::State& state) {
    Engine::Reset();
    std::vector<glm::vec3> points;
    for (int i = 0; i < 20; ++i) {
        const float a = static_cast<float>(i) / 20.0f * 6.2831853f;
        points.push_back({16 * std::cos(a), 0, 10 * std::sin(a) + (i % 2 ? 1.0f : -1.0f)});
    }
    SplinePath* route = Node::Create("Route")->AddComponent<SplinePath>();
    route->set_points(points);
    route->set_closed(true);
    route->Evaluate(0);  // builds the length table once
    float percent = 0;
    for (auto _ : state) {
        percent += 0.0137f;
        if (percent > 1) percent -= 1;
        benchmark::DoNotOptimize(route->Evaluate(percent));
    }
    Engine::Reset();
}
BENCHMARK(BM_SplineEvaluate);
}  // namespace
