// Costs of the core spine: bus dispatch, waiting routines, an empty frame.

#include <benchmark/benchmark.h>

#include "core/Send.h"
#include "platform/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/Routine.h"

namespace {
struct Sink : Lifetime {
    int calls = 0;
    void Handle(const Args&) { ++calls; }
};

void BM_BusDispatch(benchmark::State& state) {
    // Sized once and never resized, so the sink addresses held by the listeners stay valid until
    // they are unregistered.
    std::vector<Sink> sinks(static_cast<size_t>(state.range(0)));
    for (Sink& s : sinks) Send::RegisterMsg(SendType::MoneyChange, Listener(&s, &Sink::Handle));
    for (auto _ : state) Send::SendMsg(SendType::MoneyChange);
    // Must come before the vector goes out of scope, or the next run's messages could reach
    // destroyed sinks.
    for (Sink& s : sinks) Send::UnregisterMsg(SendType::MoneyChange, Listener(&s, &Sink::Handle));
    benchmark::DoNotOptimize(sinks.front().calls);
}
BENCHMARK(BM_BusDispatch)->Arg(1)->Arg(10)->Arg(100);

// At 60 steps a second this wait spans about 60 billion frames, so no routine finishes while
// frames are timed.
Routine WaitLong() { co_await WaitForSeconds{1e9f}; }

// Frame cost with N routines waiting, minus nothing: compare with N = 0.
void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    Engine::Reset();
    for (int i = 0; i < state.range(0); ++i) RoutineRunner::Current().Start(WaitLong());
    for (auto _ : state) Engine::Step(Engine::kFixedStep);
    state.counters["routines"] = static_cast<double>(state.range(0));
    Engine::Reset();
}
// The time at 100 less the time at 0, divided by 100, gives the cost of one waiting routine per
// frame.
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(0)->Arg(1)->Arg(100);

void BM_EmptyFrame(benchmark::State& state) {
    Engine::Reset();
    for (auto _ : state) Engine::Step(Engine::kFixedStep);
}
BENCHMARK(BM_EmptyFrame);
}  // namespace
