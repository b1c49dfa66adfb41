/*
 * Follows the dragon's view from the egg stand through hatching and growth to its timed flights
 * and the gold a tap collects. The tests boot the whole game with a chosen balance and dragon
 * level, step it in fixed 1/8 s frames and read the view's public state. Flight runs as a cycle:
 * Wait for 20 s, Fly for a 20 s lap, then Wait again, or Back first when a tap takes the gold.
 * Tests that loop over rows call TearDown and SetUp between boots, since saved values and
 * singletons would otherwise carry over.
 */
#include "core/CoDelegator.h"
#include "dragons/DragonFixture.h"
#include "dragons/DragonView.h"
#include "platform/anim/Animator.h"
#include "platform/persist/SqlitePreferenceStore.h"
#include "platform/render/Renderer.h"
#include "platform/services/DeviceClock.h"
#include "platform/spline/SplineFollower.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/RunRailmine.h"

namespace {
class DragonViewTest : public DragonFixture {
protected:
    // Reports each stage node's own active flag in stage order: the egg, then the three dragon
    // sizes. It reads activeSelf, so a hidden parent does not change the answer.
    static std::vector<bool> StagesShown() {
        std::vector<bool> shown;
        for (const Ref<Node>& stage : View().transDragons) shown.push_back(stage->activeSelf());
        return shown;
    }
};

const std::string& MaterialOf(SkinnedMeshRenderer* renderer) { return renderer->sharedMaterial()->name(); }

TEST_F(DragonViewTest, WithoutAnEggOnlyTheStandShowsAndTimeStandsStill) {
    Boot(65);
    EXPECT_TRUE(View().transEgg->activeInHierarchy());
    EXPECT_FALSE(View().transDragon->activeInHierarchy());
    ASSERT_EQ(View().transEggs.size(), 3u);
    // Longer than the 20 s of rest before a flight, so a timer that ran without an egg would have
    // started a lap by now.
    Seconds(30);
    EXPECT_EQ(View().nowtime, 0);
    EXPECT_EQ(View().dragonCdt, DragonCdt::Wait);
}

TEST_F(DragonViewTest, EachLevelShowsItsStageAndTheEggGrows) {
    // The rows sit on both sides of the stage limits at 10, 25 and 50. The egg grows by 0.6 a
    // level from 6: level 1 gives 6.6 and level 9 gives 6 + 5.4 = 11.4.
    const struct {
        int level;
        std::vector<bool> shown;
        float eggScale;
    } rows[] = {
        {1, {true, false, false, false}, 6.6f},  {9, {true, false, false, false}, 11.4f},
        {10, {false, true, false, false}, 6.0f}, {24, {false, true, false, false}, 6.0f},
        {25, {false, false, true, false}, 6.0f}, {49, {false, false, true, false}, 6.0f},
        {50, {false, false, false, true}, 6.0f},
    };
    for (const auto& row : rows) {
        Boot(65, row.level, 2);
        EXPECT_FALSE(View().transEgg->activeSelf()) << row.level;
        EXPECT_TRUE(View().transDragon->activeSelf()) << row.level;
        EXPECT_EQ(StagesShown(), row.shown) << row.level;
        // From level 10 the egg is hidden, so the 6.0 in the later rows is not compared.
        if (row.level <= 9) {
            EXPECT_FLOAT_EQ(View().transDragons[0]->localScale().x, row.eggScale) << row.level;
        }
        EXPECT_EQ(MaterialOf(View().skinnedMeshRenderers[0].get()), "Material/Egg/Egg Green");
        // The colour goes to the renderers of all stages, hidden ones included, so a later stage
        // already has it when it appears.
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(MaterialOf(View().skinnedMeshRenderers[i].get()), "Material/Dragon/Dragon_Green");
        TearDown();
        SetUp();
    }
}

TEST_F(DragonViewTest, EggButtonsEnableOnlyWhenTheEggIsAffordable) {
    // One short of the price of 500, so that adding 1 below tests the exact limit: a balance equal
    // to the price is enough.
    Boot(499);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(EggControl(i).btnBuy->IsInteractable()) << i;
        EXPECT_TRUE(EggControl(i).transGrey->activeSelf()) << i;
        EXPECT_EQ(EggControl(i).txt->text(), "500");
        EXPECT_EQ(EggControl(i).index, i);
    }
    CurrencyMgr::Instance().AddMoney(1);
    // No frame runs after AddMoney, so the buttons must be refreshed by the message it sends, not
    // by a per-frame update.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(EggControl(i).btnBuy->IsInteractable()) << i;
        EXPECT_FALSE(EggControl(i).transGrey->activeSelf()) << i;
    }
}

// The view and the egg buttons listen for the whole game; freed, they take
// their listeners with them rather than leave them to be dropped.
TEST_F(DragonViewTest, TheViewAndTheEggButtonsLeaveTheBusAndTheirButtonsWhenFreed) {
    Boot(600);
    Send& bus = Send::Instance();
    // The counts are taken as a baseline because other parts of the booted game listen to the same
    // kinds.
    const int moneyViews = bus.viewTable[SendType::MoneyChange].Count();
    const int eggListeners = bus.broadcastTable[SendType::DragonIndex].Count();
    const int levelListeners = bus.broadcastTable[SendType::LevelViewChange].Count();
    const int eggs = static_cast<int>(DragonMgr::Instance().buyEggItems.size());
    // Taken before the items are cleared. The button belongs to the scene and outlives its
    // BuyEggItem, so its listener count can still be read afterwards.
    Button* buy = EggControl(0).btnBuy.get();
    ASSERT_EQ(buy->onClick().listenerCount(), 1);

    DragonMgr::Instance().buyEggItems.clear();
    EXPECT_EQ(buy->onClick().listenerCount(), 0);
    // Each egg item held one money view, so the count falls by the number of items.
    EXPECT_EQ(bus.viewTable[SendType::MoneyChange].Count(), moneyViews - eggs);
    // A view of its own on the same dragon: its listeners go with it.
    auto second = std::make_unique<DragonView>(View().ObjGo.get());
    EXPECT_EQ(bus.broadcastTable[SendType::DragonIndex].Count(), eggListeners + 1);
    second.reset();
    EXPECT_EQ(bus.broadcastTable[SendType::DragonIndex].Count(), eggListeners);
    EXPECT_EQ(bus.broadcastTable[SendType::LevelViewChange].Count(), levelListeners);
    LogCapture log;
    // A listener left behind by a freed object would be dropped with a warning during this send;
    // an empty log shows that all of them had been removed.
    Send::SendMsg(SendType::MoneyChange);
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
}

TEST_F(DragonViewTest, BuyingThePinkEggSlidesItToTheNestAndHatchesItAtLevelOne) {
    Boot(600);
    struct Recorder : Lifetime {
        std::vector<int> eggs;
        void Index(const Args& objs) { eggs.push_back(std::any_cast<int>(objs.at(0))); }
    } bus;
    Send::RegisterMsg(SendType::DragonIndex, Listener(&bus, &Recorder::Index));
    // Both positions are read before the purchase, because buying sets the eggs moving.
    const glm::vec3 nest = View().transDragons[0]->position();
    const glm::vec3 other = View().transEggs[0]->position();
    EggControl(1).btnBuy->onClick().Invoke();
    EXPECT_EQ(CurrencyMgr::Instance().Money(), 100);
    EXPECT_EQ(Dragon().Level(), 1);
    // The default of -1 tells an index that was not saved from a saved 0, the blue egg.
    EXPECT_EQ(LocalSave::GetInt("DragonNum_0", -1), 1);
    EXPECT_EQ(bus.eggs, std::vector<int>{1});
    // The slide is nearly done: the pink egg is within one unit of the nest and the unbought blue
    // one has sunk by more than 8. A quarter of a second later the stand is hidden and the egg
    // stage has taken over.
    Seconds(0.875f);
    EXPECT_LT(glm::distance(View().transEggs[1]->position(), nest), 1.0f);
    EXPECT_LT(View().transEggs[0]->position().y, other.y - 8);
    Seconds(0.25f);
    EXPECT_FALSE(View().transEgg->activeSelf());
    EXPECT_EQ(View().transEggs[0]->position(), other) << "the stand is put back for another map";
    EXPECT_EQ(StagesShown(), (std::vector<bool>{true, false, false, false}));
    EXPECT_FLOAT_EQ(View().transDragons[0]->localScale().x, 6.6f);
    EXPECT_EQ(MaterialOf(View().skinnedMeshRenderers[0].get()), "Material/Egg/Egg Pink");
    EXPECT_FALSE(EggControl(0).btnBuy->IsInteractable()) << "the next egg would cost 500 again";
}

TEST_F(DragonViewTest, TheHatchShowsEggAndSmallDragonTogetherWhileTheEggCracks) {
    Boot(65, 9);
    // Level 9 to 10 crosses from egg to small dragon, the change that makes AniToRefresh play the
    // cracking instead of swapping the stages at once.
    Dragon().AddLevel();
    View().AniToRefresh();
    EXPECT_EQ(StagesShown(), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(View().aniEgg->currentState(), "EggCracking");
    // The egg is still there after 2.375 s and gone after 2.625 s, so the swap is pinned to within
    // two frames.
    Seconds(2.375f);
    EXPECT_EQ(StagesShown(), (std::vector<bool>{true, true, false, false}));
    Seconds(0.25f);
    EXPECT_EQ(StagesShown(), (std::vector<bool>{false, true, false, false}));
}

TEST_F(DragonViewTest, LevelUpShowsPlayTheirStateAndLastAsLongAsTheStageAsks) {
    const struct {
        int level;
        bool flying;
        const char* state;
        const char* parent;
        float scale;
        float seconds;
    } rows[] = {
        {5, false, nullptr, "Dragon", 3, 0.5f},
        {12, false, "SLevel Up", "Dragon/Dragon", 5, 2.5f},
        {12, true, nullptr, "Dragon/Dragon", 5, 0.5f},
        {30, false, "Happy", "Dragon/Dragon", 7, 3.0f},
    };
    for (const auto& row : rows) {
        // Boots one level below the row's, so that AddLevel is what reaches it.
        Boot(65, row.level - 1);
        // Passes the 20 s of rest to put the dragon in the air. At level 12 the flying row then
        // expects no animator state and a 0.5 s show, against 2.5 s on the perch.
        if (row.flying) Seconds(20.5f);
        ASSERT_EQ(View().dragonCdt == DragonCdt::Fly, row.flying);
        Dragon().AddLevel();
        // The effect and the animator state are checked before another frame runs, so the
        // coroutine has to create both in its first step, as soon as it is started.
        const RoutineHandle show = CoDelegator::Coroutine(View().AniShow());
        Node* fx = View().ObjGo->Find(std::string(row.parent) + "/Effect_Upgrade(Clone)");
        ASSERT_NE(fx, nullptr) << row.level;
        EXPECT_FLOAT_EQ(fx->localScale().x, row.scale) << row.level;
        if (row.state) {
            Animator* ani = row.level <= 25 ? View().aniDragonMin.get() : View().aniDragonMid.get();
            EXPECT_EQ(ani->currentState(), row.state) << row.level;
        }
        // One frame before the stated length the coroutine must still run, and the next frame must
        // end it. For 0.5 s that is three frames, then the fourth.
        Seconds(row.seconds - kStep);
        EXPECT_TRUE(RoutineRunner::Current().IsRunning(show)) << row.level;
        Seconds(kStep);
        EXPECT_FALSE(RoutineRunner::Current().IsRunning(show)) << row.level;
        TearDown();
        SetUp();
    }
}

TEST_F(DragonViewTest, ALapFollowsTwentySecondsOfRestAndShrinksTheDragonInItsMiddle) {
    const struct {
        int level;
        float shrunk;
    } rows[] = {{10, 0.75f}, {25, 0.45f}, {50, 0.36f}};
    for (const auto& row : rows) {
        Boot(65, row.level);
        Node* fly = View().FlyingNode();
        const glm::vec3 perch = fly->position();
        Frames(159, kStep);  // 20 s of rest, the boot frame's included
        EXPECT_EQ(View().dragonCdt, DragonCdt::Wait) << row.level;
        Frames(1, kStep);
        EXPECT_EQ(View().dragonCdt, DragonCdt::Fly) << row.level;
        EXPECT_TRUE(View().haveMoney);
        EXPECT_TRUE(View().transGold->activeSelf());
        // Counted from the frame that starts the lap, the dragon is full size for 33 frames,
        // shrunk from the 34th to the 129th and full size again on the 130th. Those 96 frames are
        // 12 s, the stretch from 0.2 to 0.8 of a 20 s lap.
        Frames(33, kStep);  // rate 0.2 reached, not passed
        EXPECT_EQ(fly->localScale().x, 1) << row.level;
        Frames(1, kStep);
        EXPECT_FLOAT_EQ(fly->localScale().x, row.shrunk) << row.level;
        EXPECT_GT(glm::distance(fly->position(), perch), 20) << "out over the track";
        Frames(95, kStep);
        EXPECT_FLOAT_EQ(fly->localScale().x, row.shrunk) << row.level;
        Frames(1, kStep);
        EXPECT_EQ(fly->localScale().x, 1) << row.level;
        Frames(30, kStep);  // 20 s of flight
        EXPECT_EQ(View().dragonCdt, DragonCdt::Fly);
        Frames(1, kStep);
        EXPECT_EQ(View().dragonCdt, DragonCdt::Wait);
        EXPECT_EQ(View().rate, 0);
        EXPECT_LT(glm::distance(fly->position(), perch), 1e-3f) << "back on the perch";
        EXPECT_TRUE(View().haveMoney) << "uncollected gold is offered again";
        TearDown();
        SetUp();
    }
}

TEST_F(DragonViewTest, ATapOnTheFlyingDragonPaysOnceAndSendsItHome) {
    // Gives map 0 some mine cars. The gold is worth 200 seconds of their income, so without them
    // there would be nothing to measure.
    LocalSave::SetList("MinecarInfo_0_mineCarIndex", std::vector<int>{2, 3});
    Boot(0, 12);
    Seconds(20.125f + 10);  // half the lap
    ASSERT_EQ(View().dragonCdt, DragonCdt::Fly);
    const double income = MinecarMgr::Instance().minecarInfo->trueSecondIncome;
    ASSERT_GT(income, 0);
    const double before = CurrencyMgr::Instance().Money();
    // Kept from before the tap, as the return first climbs 40 units above the place where the
    // dragon was caught.
    const glm::vec3 at = View().FlyingNode()->position();
    TapAt(DragonBody());
    EXPECT_EQ(View().dragonCdt, DragonCdt::Back);
    EXPECT_FALSE(View().haveMoney);
    EXPECT_FALSE(View().transGold->activeSelf());
    const double paid = CurrencyMgr::Instance().Money() - before;
    EXPECT_NEAR(paid, income * 200, 40) << "the cars dig meanwhile";
    const double afterTap = CurrencyMgr::Instance().Money();
    TapAt(DragonBody());
    EXPECT_LT(CurrencyMgr::Instance().Money() - afterTap, 40) << "the gold is gone";
    Seconds(2.75f);
    EXPECT_NEAR(View().FlyingNode()->position().y, at.y + 40, 1.0f);
    // The whole return takes at most 6.5 s. The dragon then sits at its local origin and the rest
    // timer starts again from zero.
    Seconds(3.75f);
    EXPECT_EQ(View().dragonCdt, DragonCdt::Wait);
    EXPECT_EQ(View().FlyingNode()->localPosition(), glm::vec3(0));
    EXPECT_EQ(View().nowtime, 0);
}

// The gold waited for the store's second like a dig's pay, so a kill right
// after the tap lost it; it is on disk when the tap's frame ends. The device
// clock stands still, so nothing else commits.
TEST_F(DragonViewTest, TheGoldIsOnDiskWhenTheTapsFrameEnds) {
    TempDir dir;
    // Both services go in before the first save and the boot, so that everything the game writes
    // lands in this store under the stopped clock.
    DeviceClock::Install(std::make_unique<ManualDeviceClock>(DeviceClock::TimePoint{}));
    PreferenceStore::Install(std::make_unique<SqlitePreferenceStore>(dir.path()));
    LocalSave::SetList("MinecarInfo_0_mineCarIndex", std::vector<int>{2, 3});
    Boot(0, 12);
    Seconds(20.125f + 10);
    ASSERT_EQ(View().dragonCdt, DragonCdt::Fly);
    TapAt(DragonBody());
    // Proves that the tap hit. After a miss the two balances below could match without any gold
    // having been written.
    ASSERT_FALSE(View().haveMoney);
    // A second store opened on the same directory sees what has been committed, while the current
    // one also knows values not yet written. Equal strings mean that the new balance has reached
    // the disk.
    EXPECT_EQ(SqlitePreferenceStore(dir.path()).GetString("MONEY"), PreferenceStore::Current().GetString("MONEY"));
    // The store works inside dir, which is removed at the end of this scope, so it is uninstalled
    // first. Both installs are global and would otherwise reach later tests.
    PreferenceStore::Install(nullptr);
    DeviceClock::Install(nullptr);
}

TEST_F(DragonViewTest, TapsOutsideTheMiddleOfTheLapOrBesideTheDragonCollectNothing) {
    Boot(0, 12);
    Frames(159 + 31, kStep);     // the lap's frame before 0.2
    // Passing kStep in place of the short default keeps the press and the release on the 1/8 s
    // grid that the frame count relies on.
    TapAt(DragonBody(), kStep);  // its press lands when the rate is exactly 0.2
    EXPECT_TRUE(View().haveMoney);
    Seconds(6);  // the middle of the lap, over the track and clear of the HUD
    TapAt(DragonBody() + glm::vec3(0, 0, 30));
    EXPECT_TRUE(View().haveMoney);
    EXPECT_EQ(View().dragonCdt, DragonCdt::Fly);
    TapAt(DragonBody());
    EXPECT_FALSE(View().haveMoney) << "the same aim collects in the middle of the lap";
}

TEST_F(DragonViewTest, AMapChangeDuringTheReturnSnapsItHomeAndRestsWithTheNewMapsDragon) {
    // Map 1 is unlocked and given a level 30 dragon before the boot, so arriving there must show
    // the third stage instead of the small dragon of level 12.
    LocalSave::SetBool("LOCK1", false);
    LocalSave::SetInt("DragonLv_1", 30);
    Boot(0, 12);
    Seconds(20.125f + 10);
    TapAt(DragonBody());
    ASSERT_EQ(View().dragonCdt, DragonCdt::Back);
    InfoMainMgr::Instance().mapInfo->Go(1);
    // Much shorter than the normal flight home, so a dragon found on its perch now was put there
    // by the map change.
    Seconds(1.125f);
    ASSERT_EQ(CurrencyMgr::Instance().Level(), 1);
    EXPECT_EQ(View().dragonCdt, DragonCdt::Wait);
    EXPECT_EQ(View().FlyingNode()->localPosition(), glm::vec3(0));
    EXPECT_EQ(StagesShown(), (std::vector<bool>{false, false, true, false}));
    EXPECT_FALSE(View().haveMoney);
    // The rest timer starts over on arrival and does not carry on from the old map's cycle.
    EXPECT_LT(View().nowtime, 0.25f);
}
}  // namespace
