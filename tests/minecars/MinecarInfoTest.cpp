/*
 * Checks the car model without views: the waiting queue, the cars on the track, the owned list in
 * the save, and the income and merge counts drawn from them. A test stores a list, calls Start and
 * steps frames; an entry timer then moves cars from the queue to the track, and a finished lap
 * puts them back in the queue. The owned list changes on buying, merging or switching maps, not on
 * laps. Expected times follow from the route: 40 units at 8 units a second make a lap of 5
 * seconds.
 */
#include <gmock/gmock.h>

#include "CarsFixture.h"
#include "minecars/MinecarInfo.h"
#include "platform/services/Log.h"

namespace {
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MinecarInfoTest : public CarsFixture {};

TEST_F(MinecarInfoTest, AFirstStartQueuesOneSavedLevelZeroCarThatEntersOnceTheTimerReachesHalfASecond) {
    Start();
    EXPECT_THAT(Cars().createCarQueue, ElementsAre(0));
    EXPECT_THAT(Cars().mineCars, ElementsAre(0));
    EXPECT_THAT(SavedCars(0), ElementsAre(0));
    EXPECT_EQ(Cars().NewCarIndex(), 1);

    // At 1/60 s a frame the timer's float sum decides the frame; it must be the first one that starts at 0.5.
    for (int frame = 0; frame < 60; ++frame) {
        // Read before the frame runs, because the entry check sees the timer as the previous frame
        // left it.
        const bool reached = Cars().createTime >= Cars().createTimeMax;
        Frames(1, Engine::kFixedStep);
        EXPECT_EQ(Cars().ItemInfos().size(), reached ? 1u : 0u) << "frame " << frame;
        if (reached) break;
    }
    EXPECT_THAT(TrackLevels(), ElementsAre(0));
    EXPECT_THAT(Cars().createCarQueue, IsEmpty());
}

TEST_F(MinecarInfoTest, ASavedListLoadsIntoTheQueueInOrderWithoutAStarterCar) {
    SaveCars(0, {0, 0, 1});
    Start();
    EXPECT_THAT(Cars().createCarQueue, ElementsAre(0, 0, 1));
    EXPECT_THAT(Cars().mineCars, ElementsAre(0, 0, 1));
    // Loaded cars are not new, so none is marked for smoke.
    EXPECT_THAT(Cars().smokeCarQueue, IsEmpty());
    EXPECT_THAT(SavedCars(0), ElementsAre(0, 0, 1));
}

TEST_F(MinecarInfoTest, AnUnreadableListPlaysTheStarterCarButStaysStored) {
    LocalSave::SetString(CarsKey(0), "{\"target\":[0,");
    LogCapture log;
    Start();
    EXPECT_THAT(Cars().createCarQueue, ElementsAre(0));
    // The broken text must survive the start: the starter car is played but not written over it.
    EXPECT_EQ(LocalSave::GetString(CarsKey(0), ""), "{\"target\":[0,");
    EXPECT_FALSE(log.Texts(LogLevel::Error).empty());
}

// A list far longer than the route takes (the buy-car track stops at the route's limit, so the game
// never writes one) plays what the route takes, once noted; the text stays until the game writes the
// list, and then the store keeps the old one aside.
TEST_F(MinecarInfoTest, AListLongerThanTheRouteTakesPlaysTheRoutesLimitAndKeepsTheSavedText) {
    SaveCars(0, std::vector<int>(100000, 1));
    const std::string saved = LocalSave::GetString(CarsKey(0), "");
    LogCapture log;
    Start(0, 40);
    // One car is allowed per 5 units of route, so 40 units take 8.
    ASSERT_EQ(Cars().carMax, 8);
    EXPECT_EQ(Cars().mineCars, std::vector<int>(8, 1));
    EXPECT_EQ(Cars().createCarQueue, std::vector<int>(8, 1));
    EXPECT_EQ(LocalSave::GetString(CarsKey(0), ""), saved);
    EXPECT_THAT(log.Texts(LogLevel::Error),
                ElementsAre("MinecarInfo: \"MinecarInfo_0_mineCarIndex\" holds 100000 cars, more than the 8 the route "
                            "takes; playing the first 8, and the list is kept as it is"));

    // Loading the map again (a switch back) plays the same, without a second note.
    Cars().Init();
    EXPECT_EQ(Cars().createCarQueue.size(), 8u);
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    Frames(40, kStep);
    EXPECT_EQ(LocalSave::GetString(CarsKey(0), ""), saved);

    // The game's own first write of the list keeps what was there under a key of its own.
    Cars().Owe(0);
    // The write holds the 8 cars played plus the new one, not the 100000 of the old text.
    EXPECT_EQ(SavedCars(0).size(), 9u);
    std::vector<std::string> asides;
    // The key's ending is not fixed, so the kept copy is searched for by its prefix.
    for (const std::string& key : PreferenceStore::Current().Keys())
        if (key.starts_with(CarsKey(0) + ".unreadable-")) asides.push_back(key);
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_EQ(LocalSave::GetString(asides[0], ""), saved);
}

TEST_F(MinecarInfoTest, AListTheRouteTakesWholeLoadsWhole) {
    SaveCars(0, std::vector<int>(8, 2));
    LogCapture log;
    Start(0, 40);
    EXPECT_EQ(Cars().mineCars.size(), 8u);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(MinecarInfoTest, ALevelNoCarHasIsKeptAndNamed) {
    SaveCars(0, {0, 42});
    LogCapture log;
    Start();
    EXPECT_THAT(Cars().createCarQueue, ElementsAre(0, 42));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "MinecarInfo: \"MinecarInfo_0_mineCarIndex\" holds car level 42, which no car has"));
}

TEST_F(MinecarInfoTest, TheRouteFixesTheLimitsAndARouteWithoutLengthKeepsThem) {
    Start(0, 103);
    EXPECT_NEAR(Cars().maxLen, 103, 1e-3);
    // 103 / 5 is 20.6, cut down to 20 whole cars; a lap at 8 units a second takes 12.875 s.
    EXPECT_EQ(Cars().carMax, 20);
    EXPECT_NEAR(Cars().aroundTime, 103 / 8.0, 1e-3);
    EXPECT_NEAR(Cars().offsetRate, 5 / 103.0, 1e-5);

    // A path without points has no length to divide by. It and the null path each log one warning
    // and leave the former route and limits in place.
    SplinePath* point = Node::Create("Point")->AddComponent<SplinePath>();
    LogCapture log;
    Cars().ResetSpline(point);
    Cars().ResetSpline(nullptr);
    EXPECT_EQ(Cars().carMax, 20);
    EXPECT_EQ(Cars().spline.get(), route);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);
}

TEST_F(MinecarInfoTest, CarsEnterInAscendingOrderAndAFinishedLapQueuesTheCarAgainWithoutSaving) {
    SaveCars(0, {1, 0});
    Start();
    ASSERT_TRUE(FramesUntil([] { return Cars().ItemInfos().size() == 2; }));
    // The track lists cars by level, not by entry: level 1 stands first in the saved list and is
    // also the first to finish its lap below.
    EXPECT_THAT(TrackLevels(), ElementsAre(0, 1));
    const std::string stored = LocalSave::GetString(CarsKey(0), "");

    MinecarItemInfo* first = Cars().GetInfoformIndex(1);
    ASSERT_TRUE(FramesUntil([] { return Cars().ItemInfos().size() == 1; }));
    EXPECT_THAT(TrackLevels(), ElementsAre(0));
    EXPECT_THAT(Cars().createCarQueue, ElementsAre(1));
    EXPECT_EQ(first->itemState, Orvel::ItemState::None);
    EXPECT_EQ(first->moveLen, 0);
    // The owned list keeps its order and its stored text through the lap; only the queue and the
    // track change.
    EXPECT_THAT(Cars().mineCars, ElementsAre(1, 0));
    EXPECT_EQ(LocalSave::GetString(CarsKey(0), ""), stored);

    // The freed item carries the next entry.
    ASSERT_TRUE(FramesUntil([] { return Cars().ItemInfos().size() == 2; }));
    // Two cars never need a third item, since the one that finished its lap is used again.
    EXPECT_EQ(Cars().TotalItemInfos().size(), 2u);
}

TEST_F(MinecarInfoTest, TheRateRunsFromOneAtEntryTowardsZero) {
    Start();
    ASSERT_TRUE(FramesUntil([] { return !Cars().ItemInfos().empty(); }));
    MinecarItemInfo* car = Cars().ItemInfos().front();
    Frames(10, kStep);  // 11 runs of one unit each, the entry frame included
    EXPECT_FLOAT_EQ(car->moveLen, 11);
    // A frame of 0.125 s at 8 units a second moves the car one unit, so 11 of the 40 units leave a
    // rate of 0.725.
    EXPECT_NEAR(car->GetSplineRate(), 1 - 11 / 40.0, 1e-5);
}

// The tap boost doubles the base speed of 8 and speedOffset multiplies it: 8 * 2 * 2 gives 32. The
// entry timer runs faster by the same factor, so the half second between entries shrinks to an
// eighth and the gap stays 4 units.
TEST_F(MinecarInfoTest, BoostsScaleRunAndEntryAlikeSoCarsStayFourUnitsApart) {
    const struct {
        bool tapBoost;
        float speedOffset;
        float unitsPerSecond;
    } cases[] = {
        {false, 1, 8},
        {true, 1, 16},
        {true, 2, 32},
        {false, 2, 16},
    };
    for (const auto& c : cases) {
        SaveCars(0, {0, 0});
        // The route is long enough that no car finishes while it is measured: 400 units take 12.5
        // s even at 32 units a second.
        Restart(0, 400);
        Cars().speedOffset = c.speedOffset;
        // Keeps the tap boost from running out before the second car is in and the speed is
        // measured.
        MinecarMgr::Instance().speedUpTimeMax = 1000;
        if (c.tapBoost) MinecarMgr::Instance().DoubleSpeed();
        ASSERT_TRUE(FramesUntil([] { return Cars().ItemInfos().size() == 2; }, 1000, Engine::kFixedStep));
        const float gap = Cars().ItemInfos()[0]->moveLen - Cars().ItemInfos()[1]->moveLen;
        // Cars enter on whole frames, so the gap may be off by one frame's run, which grows with
        // the speed.
        EXPECT_NEAR(std::abs(gap), 4, c.unitsPerSecond * Engine::kFixedStep + 1e-3) << c.unitsPerSecond;

        const float before = Cars().ItemInfos()[0]->moveLen;
        // Eight steps of 0.125 s make one second, so the distance covered equals the speed.
        Frames(8, kStep);
        EXPECT_FLOAT_EQ(Cars().ItemInfos()[0]->moveLen - before, c.unitsPerSecond) << c.unitsPerSecond;
    }
}

TEST_F(MinecarInfoTest, WaitHoldsTheQueueAndTheCars) {
    Start();
    Cars().Wait = true;
    // These 2.5 s would be enough for several entries, but the timer does not even start.
    Frames(20, kStep);
    EXPECT_THAT(Cars().createCarQueue, ElementsAre(0));
    EXPECT_EQ(Cars().createTime, 0);
}

// The bonus is added before the map multiplies: dragon 10 on map 1 gives (1 + 10) * 50000 =
// 550000. On map 0, dragon 21 turns the 5 of level 1 into 40. Level 7 pays like level 1 on a fresh
// start, and 8 and -1 pay nothing.
TEST_F(MinecarInfoTest, OneDigPaysTheLevelsBasePlusTheDragonsBonusTimesTheMapMultiplier) {
    const struct {
        int map;
        int dragon;
        int level;
        double money;
    } cases[] = {
        {0, 0, 0, 1},
        {0, 0, 1, 5},
        {0, 0, 5, 3130},
        {0, 0, 6, 15600},
        {0, 0, 7, 5},
        {0, 0, 8, 0},
        {0, 0, -1, 0},
        {1, 0, 0, 50000},
        {1, 0, 6, 15600 * 50000.0},
        {2, 0, 0, 2500000000.0},
        {2, 0, 2, 25 * 2500000000.0},
        {0, 1, 0, 2},
        {0, 21, 1, 40},
        {0, 50, 6, 17200},
        {1, 10, 0, 11 * 50000.0},
    };
    for (const auto& c : cases) {
        // The dragon level is stored per map and has to be in the save before Restart builds the
        // managers anew.
        LocalSave::SetInt("DragonLv_" + std::to_string(c.map), c.dragon);
        Restart(c.map);
        MinecarItemInfo* car = Cars().GetInfo();
        car->SetData(c.level);
        EXPECT_EQ(car->GetMoney(), c.money) << "map " << c.map << " dragon " << c.dragon << " level " << c.level;
    }
}

TEST_F(MinecarInfoTest, TheVipCarEarnsLikeTheNextInterstitialLevel) {
    SaveCars(0, {1});
    Start();
    // An item taken this way is not on the track, so the wait below ends with the saved car's
    // entry.
    MinecarItemInfo* vip = Cars().GetInfo();
    vip->SetData(MinecarItemInfo::kVipLevel);
    EXPECT_EQ(vip->GetMoney(), 5);
    ASSERT_TRUE(FramesUntil([] { return !Cars().ItemInfos().empty(); }));
    EXPECT_EQ(Cars().NewCarIndex(), 2);
    // The pay is worked out when asked: the same item rises from level 1's 5 to level 2's 25 once
    // NewCarIndex moves on.
    EXPECT_EQ(vip->GetMoney(), 25);
}

TEST_F(MinecarInfoTest, IncomePerSecondSumsTheTrackOverOneLapAndTheTrueOneLeavesTheVipCarOut) {
    SaveCars(0, {0, 1});
    Start();
    EXPECT_EQ(Cars().secondIncome, 0);
    ASSERT_TRUE(FramesUntil([] { return Cars().ItemInfos().size() == 2; }));
    EXPECT_NEAR(Cars().aroundTime, 5, 1e-5);
    // Levels 0 and 1 pay 1 + 5 = 6 for a lap of 5 s, which makes 1.2 a second.
    EXPECT_NEAR(Cars().secondIncome, 1.2, 1e-6);
    EXPECT_NEAR(Cars().trueSecondIncome, 1.2, 1e-6);

    // The VIP car earns like level 2 now: NewCarIndex went past level 1.
    Cars().AddToCarList(MinecarItemInfo::kVipLevel, true, false);
    ASSERT_TRUE(FramesUntil([] { return Cars().ItemInfos().size() == 3; }));
    EXPECT_NEAR(Cars().secondIncome, (1 + 5 + 25) / 5.0, 1e-6);
    EXPECT_NEAR(Cars().trueSecondIncome, 1.2, 1e-6);
    // The last argument was false, so the VIP car runs without joining the owned list.
    EXPECT_THAT(Cars().mineCars, ElementsAre(0, 1));
}

TEST_F(MinecarInfoTest, TheInterstitialLevelAdvancesOnEntriesAndStartsAgainAfterARestart) {
    SaveCars(0, {1, 2, 1});
    Start();
    ASSERT_TRUE(FramesUntil([] { return Cars().ItemInfos().size() == 3; }));
    // Level 1 entered first, then 2: both milestones passed; the second level-1 car passes none.
    EXPECT_EQ(Cars().NewCarIndex(), 3);
    // Advancing on entry leaves this key unwritten, so the restart below begins at 1 again and the
    // entries count up anew.
    EXPECT_EQ(LocalSave::HasKey("MinecarInfo_0_newCarIndex"), false);

    Restart();
    EXPECT_EQ(Cars().NewCarIndex(), 1);
    ASSERT_TRUE(FramesUntil([] { return !Cars().ItemInfos().empty(); }));
    EXPECT_EQ(Cars().NewCarIndex(), 2);
}

TEST_F(MinecarInfoTest, ASavedInterstitialLevelIsTheStartValue) {
    LocalSave::SetInt("MinecarInfo_0_newCarIndex", 4);
    Start();
    EXPECT_EQ(Cars().NewCarIndex(), 4);
    Cars().set_NewCarIndex(6);
    EXPECT_EQ(LocalSave::GetInt("NEWCARINDEX", 0), 6);
}

class MergeCountTest : public CarsFixture {
protected:
    // Stores the levels, starts and waits until every car is on the track at once. Entries come
    // half a second apart and a lap takes 5 s, so the lists must be short enough for the last car
    // to enter before the first leaves; six cars need about 3 s. The ASSERT here returns from this
    // helper only.
    void Enter(const std::vector<int>& levels) {
        SaveCars(0, levels);
        Start();
        ASSERT_TRUE(FramesUntil([&] { return Cars().ItemInfos().size() == levels.size(); }));
    }
};

TEST_F(MergeCountTest, ThreeCarsOfALevelUpToFiveMerge) {
    Enter({2, 0, 2, 2});
    EXPECT_TRUE(Cars().JudgeCanMerge());
    const std::vector<MinecarItemInfo*> cars = Cars().MergeInfo();
    ASSERT_EQ(cars.size(), 3u);
    // MergeInfo hands out pointers to the items on the track and removes nothing; taking the cars
    // off is a separate step.
    for (const MinecarItemInfo* car : cars) EXPECT_EQ(car->Index, 2);
    EXPECT_EQ(Cars().ItemInfos().size(), 4u);  // the cars stay on the track
}

TEST_F(MergeCountTest, TheFirstLevelCountedIsTheOneThatMerges) {
    Enter({3, 3, 3, 0, 0, 0});
    // The counts keep the order in which levels were first met, not the numeric order, so level 3
    // is chosen although level 0 also has three cars.
    EXPECT_THAT(Cars().DicMergeNum, ElementsAre(std::pair{3, 3}, std::pair{0, 3}));
    EXPECT_EQ(Cars().MergeInfo().front()->Index, 3);
}

TEST_F(MergeCountTest, TopLevelCarsDoNotMerge) {
    Enter({6, 6, 6});
    // Level 6 has no next level to merge into, so three of them do not count, and asking all the
    // same logs an error and yields an empty list.
    EXPECT_FALSE(Cars().JudgeCanMerge());
    LogCapture log;
    EXPECT_THAT(Cars().MergeInfo(), IsEmpty());
    EXPECT_EQ(log.Lines(), (std::vector<LogLine>{{LogLevel::Error, "bc"}}));
}

TEST_F(MergeCountTest, ACarStillInTheQueueCountsOnlyOnceItEnters) {
    SaveCars(0, {3, 3, 3});
    Start();
    ASSERT_TRUE(FramesUntil([] { return Cars().ItemInfos().size() == 2; }));
    EXPECT_FALSE(Cars().JudgeCanMerge());
    ASSERT_TRUE(FramesUntil([] { return Cars().ItemInfos().size() == 3; }));
    EXPECT_TRUE(Cars().JudgeCanMerge());
}

// The counts are renewed when a car enters, not when one leaves. After the first lap ends they
// still say three while MergeInfo finds two, so a caller can get fewer cars than JudgeCanMerge
// promised.
TEST_F(MergeCountTest, ACarThatLeftCountsUntilTheNextEntry) {
    Enter({2, 2, 2});
    ASSERT_TRUE(FramesUntil([] { return Cars().ItemInfos().size() == 2; }));
    EXPECT_TRUE(Cars().JudgeCanMerge());
    EXPECT_EQ(Cars().MergeInfo().size(), 2u);
    ASSERT_TRUE(FramesUntil([] { return Cars().ItemInfos().size() == 3; }));
    EXPECT_EQ(Cars().MergeInfo().size(), 3u);
}

TEST_F(MergeCountTest, AWaitingCarIsNotFoundOnTheTrack) {
    Enter({0, 1});
    EXPECT_EQ(Cars().GetInfoformIndex(1)->Index, 1);
    Cars().AddToCarList(MinecarItemInfo::kVipLevel, true, false);
    // The lookup searches the track, not the queue, and answers null for a car still waiting.
    EXPECT_EQ(Cars().GetInfoformIndex(MinecarItemInfo::kVipLevel), nullptr);
}

TEST_F(MinecarInfoTest, AMapSwitchSavesTheOldListLoadsTheNewOneAndEmptiesBothQueues) {
    SaveCars(1, {3, 4});
    SaveCars(0, {0, 1});
    Start();
    ASSERT_TRUE(FramesUntil([] { return Cars().ItemInfos().size() == 2; }));
    Cars().AddToCarList(0, true, true);  // bought, still waiting with its smoke
    Cars().AddToCarList(MinecarItemInfo::kVipLevel, true, false);

    CurrencyMgr::Instance().SetLevel(1);
    Frames(8, kStep);  // the switch's covered second
    ASSERT_EQ(CurrencyMgr::Instance().Level(), 1);
    // The bought car is saved with the old map though it never entered; the VIP car, added with
    // false, is not.
    EXPECT_THAT(SavedCars(0), ElementsAre(0, 1, 0));
    EXPECT_THAT(Cars().mineCars, ElementsAre(3, 4));
    EXPECT_THAT(Cars().createCarQueue, ElementsAre(3, 4));
    EXPECT_THAT(Cars().smokeCarQueue, IsEmpty());
    EXPECT_THAT(Cars().ItemInfos(), IsEmpty());

    ASSERT_TRUE(FramesUntil([] { return Cars().ItemInfos().size() == 2; }));
    EXPECT_THAT(TrackLevels(), ElementsAre(3, 4));
    // Level 3's base of 125 is multiplied by the new map's 50000, so the cars earn at the new rate
    // from their first entry.
    EXPECT_EQ(Cars().ItemInfos().front()->GetMoney(), 125 * 50000.0);

    CurrencyMgr::Instance().SetLevel(0);
    Frames(8, kStep);
    // Coming back queues the whole saved list again, the bought car included.
    EXPECT_THAT(Cars().createCarQueue, ElementsAre(0, 1, 0));
    EXPECT_THAT(SavedCars(1), ElementsAre(3, 4));
}

TEST_F(MinecarInfoTest, ANewMapGetsItsOwnStarterCar) {
    Start();
    CurrencyMgr::Instance().SetLevel(2);
    Frames(8, kStep);
    EXPECT_THAT(Cars().createCarQueue, ElementsAre(0));
    EXPECT_THAT(SavedCars(2), ElementsAre(0));
    // The starter car is written under the new map's key, and map 0 keeps its own list.
    EXPECT_THAT(SavedCars(0), ElementsAre(0));
}

TEST_F(MinecarInfoTest, TheOwnedListLimitsTheBuyCarTrack) {
    SaveCars(0, std::vector<int>(7, 0));
    Start(0, 40);
    EXPECT_EQ(Cars().carMax, 8);
    // No frame has run, so the track is empty: the limit counts the 7 owned cars, and the eighth
    // reaches it.
    EXPECT_FALSE(Cars().isCarMax());
    Cars().AddToCarList(0, true, true);
    EXPECT_TRUE(Cars().isCarMax());
}

TEST_F(MinecarInfoTest, MergedCarsLeaveTheOwnedListOneAtATime) {
    SaveCars(0, {2, 0, 2});
    Start();
    ASSERT_TRUE(FramesUntil([] { return Cars().ItemInfos().size() == 3; }));
    MinecarItemInfo* car = Cars().GetInfoformIndex(2);
    // The item is cleared first and then handed back; true also takes its level out of the owned
    // list.
    car->ClearData();
    Cars().ClearInfo(car, true);
    // One entry goes, the first 2 of {2, 0, 2}, and the shorter list is saved at once.
    EXPECT_THAT(Cars().mineCars, ElementsAre(0, 2));
    EXPECT_THAT(SavedCars(0), ElementsAre(0, 2));
    EXPECT_THAT(TrackLevels(), ElementsAre(0, 2));
}
}  // namespace
