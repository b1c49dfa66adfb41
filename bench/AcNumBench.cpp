// The cost of one money text: the HUD, the bottom panel and every income
// pop-up format amounts through ACNum, many times a second.

#include <benchmark/benchmark.h>

#include "economy/AcNumMgr.h"
#include "refdata/RefUnits.h"

namespace {
void FillUnits() {
    RefUnits::cacheMap.clear();
    for (int id = 0; id < 103; ++id) {
        RefUnits unit;
        unit.UnitsID = id;
        unit.Part = "u" + std::to_string(id);
        RefUnits::cacheMap.emplace(id, unit);
    }
}

// Amounts from a first dig to the largest double; state.range(0) picks one.
void BM_ACNum(benchmark::State& state) {
    static const double amounts[] = {65, 12345.678, 2.5e9, 1.7976931348623157e308};
    FillUnits();
    const double amount = amounts[state.range(0)];
    for (auto _ : state) benchmark::DoNotOptimize(AcNumMgr::ACNum(amount, AcNumCdt::Auto, 3));
    state.SetLabel(AcNumMgr::ACNum(amount, AcNumCdt::Auto, 3));
    RefUnits::cacheMap.clear();
}
BENCHMARK(BM_ACNum)->DenseRange(0, 3);
}  // namespace
