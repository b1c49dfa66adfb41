// G catches the flying dragon's gold from the keyboard: a tap on the dragon,
// fed as the mouse's, only while the ring round it shows.

#include "dragons/DragonFixture.h"
#include "dragons/DragonView.h"
#include "economy/CurrencyMgr.h"
#include "platform/input/Input.h"

namespace {
using DragonGoldKeyTest = DragonFixture;

TEST_F(DragonGoldKeyTest, GCatchesTheGoldInTheMiddleOfTheLapAndNotBefore) {
    Boot(0, 12);
    Seconds(20.125f + 1);  // flying, before the part of the lap where a tap takes the gold
    ASSERT_EQ(View().dragonCdt, DragonCdt::Fly);
    Input::FeedKey(Key::G);
    Frames(2);
    EXPECT_TRUE(View().haveMoney);

    Seconds(9);
    const double before = CurrencyMgr::Instance().Money();
    Input::FeedKey(Key::G);
    Frames(2);
    EXPECT_FALSE(View().haveMoney);
    EXPECT_GT(CurrencyMgr::Instance().Money(), before);
    EXPECT_EQ(View().dragonCdt, DragonCdt::Back);
}
}  // namespace
