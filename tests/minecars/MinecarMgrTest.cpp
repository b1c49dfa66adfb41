/*
 * Plays the game frame by frame to test the show that runs when the buy or merge track gains a
 * level, plus the speed boost, the tutorial's side step and each track's isMax. AddLv raises
 * isMerge, a model flies to the route's entry, the new level goes into createCarQueue and
 * smokeCarQueue, and the car then enters the track. The state lives in singletons, so a test saves
 * the cars or money it needs before Start. kStep is an eighth of a second: 8 steps make one
 * second, 32 steps a four-second merge show.
 */
#include <gmock/gmock.h>

#include "CarsFixture.h"
#include "minecars/MinecarMgr.h"
#include "platform/persist/SqlitePreferenceStore.h"
#include "platform/scene/Scene.h"
#include "platform/services/Log.h"
#include "support/RunRailmine.h"
#include "tutorial/TutorialMgr.h"

namespace {
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The helpers look their singletons up on each call instead of keeping references, so they still
// reach the current objects after a Restart.
class MinecarMgrTest : public CarsFixture {
protected:
    static MinecarMgr& Mgr() { return MinecarMgr::Instance(); }
    // Dereferences the looked-up track unchecked, so the track has to exist by the time this is
    // called.
    static ContentInfo& Track(BottomCdt cdt) { return *InfoMainMgr::Instance().Track(cdt); }
    // Starts with `levels` owned, all of them on the track.
    void EnterAll(const std::vector<int>& levels, int map = 0) {
        // The save comes first because Start loads it. The wait is needed as the cars enter over
        // time and a merge takes only those already on the track. A failed ASSERT leaves just this
        // helper; the calling test carries on.
        SaveCars(map, levels);
        Start(map);
        ASSERT_TRUE(FramesUntil([&] { return Cars().ItemInfos().size() == levels.size(); }));
    }
    static bool InPool(const std::string& name) {
        // Uses find because operator[] would add an empty entry for an unknown name. A known name
        // whose list is empty counts as not pooled too.
        const auto it = ObjectPool::Instance().poolDic.find(name);
        return it != ObjectPool::Instance().poolDic.end() && !it->second.empty();
    }
};

TEST_F(MinecarMgrTest, TheUpgradeTracksAndTheRouteShowReachTheCarsOnceTheyLoad) {
    // Null before Start shows that the link is made while the cars load, not earlier. Afterwards
    // both pointers must name the same object, so the tracks judge the live fleet and not a copy.
    EXPECT_EQ(InfoMainMgr::Instance().carFleet, nullptr);
    Start();
    EXPECT_EQ(InfoMainMgr::Instance().carFleet, Mgr().minecarInfo.get());
    ASSERT_EQ(BackgroundMgr::Instance().purchaseShow, &Mgr());
    // Calls through the pointer BackgroundMgr holds, to prove that the route's purchase show
    // raises the same isMerge flag as a car show.
    BackgroundMgr::Instance().purchaseShow->SetShowing(true);
    EXPECT_TRUE(Mgr().isMerge);
}

TEST_F(MinecarMgrTest, BuyingACarQueuesASmokedLevelZeroCarAfterOneSecondOfAOneAndAHalfSecondShow) {
    EnterAll({1});
    Track(BottomCdt::MineCar).AddLv();
    EXPECT_TRUE(Mgr().isMerge);
    // 4 steps are 0.5 s, when the model first appears. The next 3 reach 0.875 s, the last step
    // before landing, so the queue must still be empty there.
    Frames(4, kStep);
    Node* model = Scene::Current().Find("Pool/Minecar_1_00(Clone)");
    ASSERT_NE(model, nullptr);
    // Cars enter at the route's end, (40, 0, 0): the model starts above the rails behind it.
    EXPECT_NEAR(glm::distance(model->position(), glm::vec3(49, 11, 0)), 0, 1e-4);
    Frames(3, kStep);
    EXPECT_THAT(Cars().createCarQueue, IsEmpty());

    Frames(1, kStep);  // 1.0 s
    EXPECT_NEAR(glm::distance(model->position(), glm::vec3(40, 0, 0)), 0, 1e-3) << "on the rails where cars enter";
    EXPECT_THAT(Cars().createCarQueue, ElementsAre(0));
    EXPECT_THAT(Cars().smokeCarQueue, ElementsAre(0));
    // The car is owned and saved as soon as it lands, half a second before the show ends.
    EXPECT_THAT(Cars().mineCars, ElementsAre(1, 0));
    EXPECT_THAT(SavedCars(0), ElementsAre(1, 0));
    Frames(3, kStep);
    EXPECT_TRUE(Mgr().isMerge);

    Frames(1, kStep);  // 1.5 s: the model has landed and goes back
    EXPECT_FALSE(Mgr().isMerge);
    // Going back to the pool does not destroy the node, so the pointer found earlier can still be
    // read.
    EXPECT_NEAR(glm::distance(model->position(), glm::vec3(40, 0, 0)), 0, 1e-3);
    EXPECT_TRUE(InPool("Minecar_1_00(Clone)"));
}

TEST_F(MinecarMgrTest, ABoughtCarComesDownOntoTheRailsAndGivesWayToTheCarItShows) {
    EnterAll({1});
    Track(BottomCdt::MineCar).AddLv();
    Frames(30, 1.0f / 60);  // the new-item box's half second
    Node* model = Scene::Current().Find("Pool/Minecar_1_00(Clone)");
    ASSERT_NE(model, nullptr);
    const glm::vec3 entry(40, 0, 0);
    glm::vec3 last = model->position();
    // Small frames catch a path that swings up or sideways between the two end points, which
    // eighth-second steps could miss. The 1e-4 slack allows for float rounding.
    for (int frame = 0; frame < 30; ++frame) {  // the flight's half second, a frame at a time
        Frames(1, 1.0f / 60);
        const glm::vec3 now = model->position();
        EXPECT_LE(now.y, last.y + 1e-4f) << "frame " << frame << ": only ever down";
        EXPECT_LE(glm::distance(now, entry), glm::distance(last, entry) + 1e-4f) << "frame " << frame;
        EXPECT_NEAR(now.z, 0, 1e-4f) << "above the line of the rails, not across the grass";
        last = now;
    }
    EXPECT_NEAR(glm::distance(last, entry), 0, 1e-3f);
    EXPECT_TRUE(model->activeSelf()) << "it waits on the rails for its car";

    // The flight ended at 1.0 s, and 40 more frames give the real car up to about 1.67 s to take
    // over. isMerge still being true below shows that it came before the show's end at 1.5 s.
    ASSERT_TRUE(FramesUntil([&] { return !model->activeSelf(); }, 40, 1.0f / 60));
    EXPECT_THAT(Cars().smokeCarQueue, IsEmpty());
    EXPECT_THAT(TrackLevels(), ElementsAre(0, 1)) << "hidden as the car takes its place";
    EXPECT_TRUE(Mgr().isMerge) << "the show itself runs its full time";
}

TEST_F(MinecarMgrTest, MergingThreeLevelTwoCarsTakesThemOffAtOnceAndQueuesALevelThreeCarAfterThreeAndAHalfSeconds) {
    // The level 0 car stands between the level 2 cars to show that a merge picks by level, not by
    // neighbours, and leaves the others alone.
    EnterAll({2, 0, 2, 2});
    Track(BottomCdt::MergeCar).AddLv();
    EXPECT_TRUE(Mgr().isMerge);
    EXPECT_THAT(TrackLevels(), ElementsAre(0));
    EXPECT_THAT(Cars().mineCars, ElementsAre(0));
    // For the length of the show the save runs ahead of memory: mineCars is {0} while the save
    // already holds {0, 3}. A restart in between therefore finds the merged car.
    EXPECT_THAT(SavedCars(0), ElementsAre(0, 3)) << "saved with the merge, played when the show lands it";

    // Capture starts before the frames run, since the line with the start position is logged
    // somewhere within these 3 seconds.
    LogCapture log;
    Frames(24, kStep);  // 3.0 s
    EXPECT_TRUE(log.Contains(LogLevel::Info, "(49.0, 11.0, 0.0)")) << "where its flight onto the rails starts";
    EXPECT_NE(Scene::Current().Find("Pool/Minecar_1_03(Clone)"), nullptr);
    // 24 + 3 steps are 3.375 s, one step short of the landing at 3.5 s.
    Frames(3, kStep);
    EXPECT_THAT(Cars().createCarQueue, IsEmpty());
    Frames(1, kStep);  // 3.5 s
    EXPECT_THAT(Cars().createCarQueue, ElementsAre(3));
    EXPECT_THAT(Cars().smokeCarQueue, ElementsAre(3));
    EXPECT_THAT(SavedCars(0), ElementsAre(0, 3));
    Frames(3, kStep);
    EXPECT_TRUE(Mgr().isMerge);
    Frames(1, kStep);  // 4.0 s
    EXPECT_FALSE(Mgr().isMerge);
    EXPECT_TRUE(InPool("Minecar_1_03(Clone)"));
}

// A game killed during the show once lost the car it had paid for: the save
// held the price and, for a merge, the three merged cars gone.
TEST_F(MinecarMgrTest, AGameKilledDuringAShowHasTheCarOnItsNextStart) {
    // next is what a restart must load: a bought car adds a level 0 to {1}, and three level 1 cars
    // turn into one level 2 behind the untouched 0.
    const struct {
        BottomCdt track;
        std::vector<int> owned, next;
    } cases[] = {
        {BottomCdt::MineCar, {1}, {1, 0}},
        {BottomCdt::MergeCar, {1, 1, 1, 0}, {0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EnumName(c.track));
        const TempDir dir;
        // A real database in a fresh folder for each case, because the test is about what has
        // reached the disk and not what memory holds.
        PreferenceStore::Install(std::make_unique<SqlitePreferenceStore>(dir.path()));
        SaveCars(0, c.owned);
        Restart();
        ASSERT_TRUE(FramesUntil([&] { return Cars().ItemInfos().size() == c.owned.size(); }));
        Track(c.track).AddLv();
        Frames(1, kStep);  // the purchase's frame ends, and its commit with it
        ASSERT_TRUE(Mgr().isMerge);
        std::string error;
        // Reads the files while the first store is still installed and the show still runs, as a
        // kill at this moment would leave them. Only what was committed can turn up in the copy.
        std::unique_ptr<PreferenceStore> onDisk = SqlitePreferenceStore::ReadCopy(dir.path(), error);
        ASSERT_TRUE(onDisk) << error;
        PreferenceStore::Install(std::move(onDisk));
        Restart();
        EXPECT_THAT(Cars().mineCars, ElementsAreArray(c.next));
        // Takes the store out while the temporary folder is still in scope, so the next case
        // starts without it.
        PreferenceStore::Install(nullptr);
    }
}

TEST_F(MinecarMgrTest, AMergeOnMapTwoFliesThatMapsModel) {
    // The model's name counts maps from 1 and carries the new level: map 2 with three level 4 cars
    // gives Minecar_3_05.
    EnterAll({4, 4, 4}, 2);
    Track(BottomCdt::MergeCar).AddLv();
    Frames(24, kStep);
    EXPECT_NE(Scene::Current().Find("Pool/Minecar_3_05(Clone)"), nullptr);
    Frames(8, kStep);
    EXPECT_THAT(SavedCars(2), ElementsAre(5));
}

TEST_F(MinecarMgrTest, AMergeOnStaleCountsMergesTheCarsStillOnTheTrack) {
    EnterAll({2, 2, 2});
    // Waits until one of the three has left the track, so the counts still speak of three while
    // only two can be taken. The merge takes those two, leaves the third in mineCars and still
    // yields a level 3 car.
    ASSERT_TRUE(FramesUntil([] { return Cars().ItemInfos().size() == 2; }));
    Track(BottomCdt::MergeCar).AddLv();
    EXPECT_THAT(Cars().mineCars, ElementsAre(2));
    Frames(32, kStep);
    EXPECT_FALSE(Mgr().isMerge);
    EXPECT_THAT(Cars().mineCars, ElementsAre(2, 3));
}

TEST_F(MinecarMgrTest, AMergeWithNoCarToTakeEndsAtOnce) {
    const struct {
        std::vector<std::pair<int, int>> counts;
        bool logsBc;
    } cases[] = {
        {{{2, 3}}, false},  // counted, but none of them is on the track any more
        {{}, true},         // nothing can merge at all
    };
    for (const auto& c : cases) {
        Restart();
        // Written by hand to force counts that do not match the track, where the one owned car is
        // level 0.
        Cars().DicMergeNum = c.counts;
        LogCapture log;
        Track(BottomCdt::MergeCar).AddLv();
        EXPECT_FALSE(Mgr().isMerge);
        EXPECT_EQ(log.Contains(LogLevel::Error, "bc"), c.logsBc);
        // 40 steps are 5 s, longer than a whole merge show, so a car queued late would be noticed.
        Frames(40, kStep);
        EXPECT_THAT(Cars().mineCars, ElementsAre(0));
    }
}

TEST_F(MinecarMgrTest, OtherTracksAndPayloadsStartNoShow) {
    Start();
    Track(BottomCdt::Railway).AddLv();
    EXPECT_FALSE(Mgr().isMerge);
    LogCapture log;
    // The first message carries an int instead of a BottomCdt, the second nothing at all. Each
    // must log the error once and start no show.
    Send::SendMsg(SendType::ContentInfoChange, Args{42});
    Send::SendMsg(SendType::ContentInfoChange);
    EXPECT_FALSE(Mgr().isMerge);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>(2, "MinecarMgr: ContentInfoChange without a BottomCdt")));
}

TEST_F(MinecarMgrTest, ASecondTapRestartsTheOneSecondBoost) {
    Start();
    Mgr().DoubleSpeed();
    Frames(5, kStep);
    EXPECT_TRUE(Mgr().isSpeedUp);
    Mgr().DoubleSpeed();
    // 5 + 7 steps are 1.5 s after the first tap but 0.875 s after the second. The boost is still
    // on, so the second tap restarted the second instead of being ignored.
    Frames(7, kStep);
    EXPECT_TRUE(Mgr().isSpeedUp);
    Frames(1, kStep);  // one second after the second tap
    EXPECT_FALSE(Mgr().isSpeedUp);
    EXPECT_EQ(Mgr().speedUpTime, 0);
}

TEST_F(MinecarMgrTest, APlayerWhoCanAffordNothingIsPointedAtTheSpeedUpThreeTimesAMinuteApart) {
    LocalSave::SetString("MONEY", "0");
    Start();
    TutorialMgr& tutorial = TutorialMgr::Instance();
    tutorial.Init();
    // Each round takes one step for the side step to appear, a press that ends it, and 60 s in
    // which it must stay away. The first step of the next round brings it back.
    for (int press = 0; press < 3; ++press) {
        SCOPED_TRACE(press);
        Frames(1, kStep);
        EXPECT_EQ(tutorial.curTutorialType, TutorialType::Click);
        EXPECT_EQ(tutorial.TutorialID(), 0) << "the side step is never saved";
        Mgr().DoubleSpeed();
        EXPECT_EQ(tutorial.curTutorialType, TutorialType::BuyCar);
        Frames(480, kStep);  // the nudge rests for 60 s
        EXPECT_EQ(tutorial.curTutorialType, TutorialType::BuyCar);
    }
    Frames(10, kStep);
    EXPECT_EQ(tutorial.curTutorialType, TutorialType::BuyCar) << "after three presses the side step stays away";
    EXPECT_EQ(Mgr().SpeedUpTimes, 3);
}

TEST_F(MinecarMgrTest, TheSideStepGivesWayAsSoonAsSomethingIsAffordable) {
    LocalSave::SetString("MONEY", "0");
    Start();
    TutorialMgr::Instance().Init();
    Frames(1, kStep);
    ASSERT_EQ(TutorialMgr::Instance().curTutorialType, TutorialType::Click);
    // 20 is enough to afford something, which ends the side step without a press.
    CurrencyMgr::Instance().AddMoney(20);
    Frames(1, kStep);
    EXPECT_EQ(TutorialMgr::Instance().curTutorialType, TutorialType::BuyCar);
    EXPECT_TRUE(Mgr().TutorWait);
}

TEST_F(MinecarMgrTest, TheBuyCarTrackMaxesOutWithTheOwnedCarsAndTheMergeTrackWhileNoMergeIsPossible) {
    SaveCars(0, std::vector<int>(7, 0));
    // At this point the cars have not all entered, so no merge is possible and the merge track
    // reads as maxed although three equal cars are owned.
    Start();  // a 40-unit route takes 8 cars
    EXPECT_FALSE(Track(BottomCdt::MineCar).isMax());
    EXPECT_TRUE(Track(BottomCdt::MergeCar).isMax());

    Track(BottomCdt::MineCar).AddLv();
    // 1.5 s, the full buy show. The new car makes 8, which fills the route.
    Frames(12, kStep);
    EXPECT_TRUE(Track(BottomCdt::MineCar).isMax());
    ASSERT_TRUE(FramesUntil([] { return Cars().JudgeCanMerge(); }));
    EXPECT_FALSE(Track(BottomCdt::MergeCar).isMax());

    // The level limit holds by itself: the track is maxed here even though a merge is possible.
    Track(BottomCdt::MergeCar).set_Level(Track(BottomCdt::MergeCar).LevelMax);
    EXPECT_TRUE(Track(BottomCdt::MergeCar).isMax());
}

TEST(CarTracksBeforeTheCars, ReadAsMaxedUntilTheCarModelIsThere) {
    // Runs without the fixture so that no car model is ever loaded. Here only the merge track
    // reads as maxed; the buy track does not. Destroying the singletons before and after keeps
    // other tests' state out and this one's from leaking.
    ISingleton::DestroyAll();
    PreferenceStore::Install(std::make_unique<MemoryPreferenceStore>());
    InfoMainMgr::Instance().Init();
    EXPECT_FALSE(InfoMainMgr::Instance().Track(BottomCdt::MineCar)->isMax());
    EXPECT_TRUE(InfoMainMgr::Instance().Track(BottomCdt::MergeCar)->isMax());
    ISingleton::DestroyAll();
}

TEST_F(MinecarMgrTest, AMapSwitchRebindsTheViewsToTheNewMapsCars) {
    EnterAll({0, 1});
    CurrencyMgr::Instance().SetLevel(1);
    // One second after the switch the old map's views must be gone and no new car has entered yet.
    // A view left behind would point at a car of the old map.
    Frames(8, kStep);
    EXPECT_TRUE(Mgr().mineInfoViewCtrl.DicItem.empty());
    ASSERT_TRUE(FramesUntil([] { return !Cars().ItemInfos().empty(); }));
    EXPECT_EQ(Mgr().mineInfoViewCtrl.DicItem.size(), 1u);
}
}  // namespace
