// Costs of pooled nodes and effects: a request and hand-back of a reused
// node, and a frame of a steady stream of effects once the pool is warm.

#include <benchmark/benchmark.h>

#include "core/Singleton.h"
#include "fx/FxComponents.h"
#include "fx/FxMgr.h"
#include "fx/ObjectPool.h"
#include "platform/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"

namespace {
void FreshPool() {
    Engine::Reset();
    ISingleton::DestroyAll();
    RegisterEngineComponents();
    RegisterFxComponents();
    ObjectPool::Instance().Init();
}

void BM_PoolGetAndRecycle(benchmark::State& state) {
    FreshPool();
    ObjectPool& pool = ObjectPool::Instance();
    pool.Recycle(pool.Get("Particle", "Effect_work01", false), false);
    for (auto _ : state) {
        Node* fx = pool.Get("Particle", "Effect_work01", false);
        benchmark::DoNotOptimize(fx);
        pool.Recycle(fx, false);
    }
    Engine::Reset();
}
BENCHMARK(BM_PoolGetAndRecycle);

// N effects spawned every frame, each living 0.25 s (15 frames): after the
// warm-up every spawn reuses a node, so the node count must not move.
void BM_EffectStreamFrame(benchmark::State& state) {
    FreshPool();
    const int perFrame = static_cast<int>(state.range(0));
    auto frame = [perFrame] {
        for (int i = 0; i < perFrame; ++i)
            Orvel::FxMgr::Instance().CreateFx("Particle", "Effect_work01", glm::vec3(static_cast<float>(i), 0, 0),
                                              0.25f);
        Engine::Step(Engine::kFixedStep);
    };
    for (int i = 0; i < 30; ++i) frame();
    const int warmNodes = Scene::Current().nodeCount();
    for (auto _ : state) frame();
    state.counters["nodes"] = Scene::Current().nodeCount();
    state.counters["new nodes"] = Scene::Current().nodeCount() - warmNodes;
    Engine::Reset();
}
BENCHMARK(BM_EffectStreamFrame)->Arg(1)->Arg(10);
}  // namespace
