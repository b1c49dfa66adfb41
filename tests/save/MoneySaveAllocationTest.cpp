#include <cmath>
#include <string>

#include "economy/CurrencyMgr.h"
#include "platform/compat/Charconv.h"
#include "platform/persist/PreferenceStore.h"
#include "save/LocalSave.h"
#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"

namespace {
using MoneySaveAllocationTest = EngineFixture;

std::string SavedMoney() { return PreferenceStore::Current().GetString("MONEY", "(absent)"); }

// Every dig pays into the wallet, which writes the money's text into the
// store: once the money has a fraction that text is longer than a string
// holds without the heap, and it must still cost no allocation.
TEST_F(MoneySaveAllocationTest, DigsPayingFractionsWriteTheMoneyWithoutAllocating) {
    if (!AllocationsCounted()) GTEST_SKIP() << "the sanitizers' build counts no allocations";
    // The browser's standard library has no floating-point <charconv>; our own
    // conversions, which stand in for it there, still build their text in strings.
    if (!compat::UsesStandardFloatCharconv()) GTEST_SKIP() << "the portable number text allocates";
    const struct {
        double start;
        double pay;  // per dig
    } cases[] = {
        {65, 0.12799965625092316},                 // a first start's car
        {1234567.891, 18.75},                      // after an offline pay
        {987654321012.5, 3.3e7},                   // late game, plain digits throughout
        {2e15, 0.5},                               // past plain digits: an exponent
    };
    for (const auto& c : cases) {
        PreferenceStore::Install(std::make_unique<MemoryPreferenceStore>());
        CurrencyMgr& wallet = CurrencyMgr::Instance();
        wallet.Init();
        constexpr int kDigs = 300;
        // The longest text these digs write (seventeen digits where they end) leaves the room they need.
        wallet.set_Money(std::nextafter(c.start + kDigs * c.pay, INFINITY));
        wallet.set_Money(c.start);
        wallet.AddMoney(0);  // the bus's first message of a kind makes room for it
        const long before = AllocationCount();
        for (int dig = 0; dig < kDigs; ++dig) wallet.AddMoney(c.pay);
        EXPECT_EQ(AllocationCount() - before, 0) << c.start;
        EXPECT_EQ(SavedMoney(), DoubleToText(wallet.Money())) << c.start;
        EXPECT_EQ(LocalSave::GetDouble("MONEY", 0), wallet.Money()) << c.start;
    }
}
}  // namespace
