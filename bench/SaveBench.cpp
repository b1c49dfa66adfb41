// Cost of saving money: every dig sets "MONEY" as text, so this is the price
// of one payout in the store, on disk and in memory.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/persist/SqlitePreferenceStore.h"
#include "platform/services/Log.h"
#include "save/LocalSave.h"

namespace {
void SetMoney(benchmark::State& state, PreferenceStore& store) {
    double money = 65;
    for (auto _ : state) {
        money += 3130.5;
        store.SetString("MONEY", DoubleToText(money));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SetMoneySqlite(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "railmine-bench-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(pattern.data());
    {
        SqlitePreferenceStore store(dir);
        if (!store.persistent()) state.SkipWithError("the store could not open its database");
        SetMoney(state, store);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SetMoneySqlite);

void BM_SetMoneyMemory(benchmark::State& state) {
    MemoryPreferenceStore store;
    SetMoney(state, store);
}
BENCHMARK(BM_SetMoneyMemory);
}  // namespace
