/*
 * Checks how maps are priced, unlocked, chosen and switched, first with the managers alone and
 * then in the running game. MapInfo's Num is the chosen map, saved as MAPNUM; CurrencyMgr's Level
 * is the map being played, saved as LEVEL. Go sets the first at once and the second some frames
 * later, under a cover, so tests step frames between calling Go and checking. Saved values are
 * written before the managers start, since that is when they are read.
 */
#include "economy/CurrencyMgr.h"
#include "economy/InfoMainMgr.h"
#include "economy/MapInfo.h"
#include "game/GameComponents.h"
#include "game/Launch.h"
#include "minecars/MinecarMgr.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneTemplate.h"
#include "platform/services/Log.h"
#include "platform/services/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "save/LocalSave.h"
#include "support/BusRecorder.h"
#include "support/EngineFixture.h"
#include "ui/screens/BlackWindow.h"

namespace {
class MapInfoTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        UseAssets(RAILMINE_SOURCE_ASSETS);
        RegisterGameComponents();
        SceneTemplate::Instantiate("ui/UIRoot");  // a switch opens the cover
    }
    void TearDown() override {
        EngineFixture::TearDown();
        UseAssets({});
    }
    void Start(double money = 0) {
        LocalSave::SetDouble("MONEY", money);
        CurrencyMgr::Instance().Init();
        InfoMainMgr::Instance().Init();
    }
    static MapInfo& Maps() { return *InfoMainMgr::Instance().mapInfo; }
    static CurrencyMgr& Currency() { return CurrencyMgr::Instance(); }
};

TEST_F(MapInfoTest, AFirstStartHasOnlyMapZeroOpenAndFixedPrices) {
    Start();
    // An ASSERT, because the loop below indexes three entries.
    ASSERT_EQ(Maps().mapOnceInfos.size(), 3u);
    const bool locked[] = {false, true, true};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Maps().mapOnceInfos[i].index, i);
        EXPECT_EQ(Maps().mapOnceInfos[i].LOCK, "LOCK" + std::to_string(i));
        EXPECT_EQ(Maps().mapOnceInfos[i].Lock(), locked[i]) << i;
    }
    EXPECT_EQ(Maps().Num(), 0);
    // 399999991808 is 400000000000 rounded to a float, whose neighbours are 32768 apart at that
    // size. Map 3 doesn't exist and gets the last map's price.
    const struct {
        int map;
        double price;
    } prices[] = {{0, 0}, {1, 8000000}, {2, 399999991808}, {3, 399999991808}};
    for (const auto& p : prices) EXPECT_EQ(MapInfo::GetCost(p.map), p.price) << p.map;
}

TEST_F(MapInfoTest, AChosenMapThatIsNoMapPlaysTheNearestAndIsKept) {
    // The first element names std::pair so that the list's type can be deduced; the bare braces
    // after it then convert.
    for (const auto& [saved, played] : {std::pair{-1, 0}, {3, 2}, {-2147483647 - 1, 0}}) {
        SCOPED_TRACE(saved);
        ISingleton::DestroyAll();
        LocalSave::SetInt("MAPNUM", saved);
        LogCapture log;
        Start();
        EXPECT_EQ(Maps().Num(), played);
        EXPECT_EQ(log.Texts(LogLevel::Error),
                  std::vector<std::string>{"MapInfo: \"MAPNUM\" holds " + std::to_string(saved) +
                                           ", which is no map from 0 to 2; playing map " + std::to_string(played)});
        EXPECT_EQ(LocalSave::GetInt("MAPNUM", 0), saved);
    }
}

TEST_F(MapInfoTest, BuyingSpendsExactlyThePriceAndStaysOnTheMap) {
    // The first case has exactly the price and ends at 0; the third ends at 400000000000 -
    // 399999991808 = 8192.
    const struct {
        int map;
        double money;
    } cases[] = {{1, 8000000}, {1, 9000000}, {2, 400000000000}};
    for (const auto& c : cases) {
        Start(c.money);
        Currency().DoubleGold = 2;  // a spend is never doubled
        Maps().Buy(c.map);
        EXPECT_EQ(Currency().Money(), c.money - MapInfo::GetCost(c.map)) << c.map;
        EXPECT_FALSE(Maps().mapOnceInfos[c.map].Lock());
        EXPECT_EQ(LocalSave::GetInt("LOCK" + std::to_string(c.map), -1), 0);
        // Ninety frames would be enough for a switch to finish, so buying alone is shown not to
        // start one.
        Frames(90);
        EXPECT_EQ(Currency().Level(), 0);
        EXPECT_EQ(Maps().Num(), 0);
        ISingleton::DestroyAll();
        // Otherwise the second case would find map 1 already unlocked by the first.
        LocalSave::DeleteAll();
    }
}

TEST_F(MapInfoTest, GoingToTheCurrentMapOnlyRefreshesPrices) {
    Start();
    // Recording begins once the managers are up, so messages sent while loading don't count.
    BusRecorder bus({SendType::MoneyChange, SendType::LevelInfoChange});
    Maps().Go(0);
    Frames(90);
    EXPECT_EQ(bus.Names(), std::vector<std::string>{"MoneyChange"});
    EXPECT_FALSE(Currency().IsSwitching());
    EXPECT_EQ(RoutineRunner::Current().runningCount(), 0u);
}

TEST_F(MapInfoTest, ASecondGoDuringASwitchIsIgnoredSoTheChosenMapIsThePlayedOne) {
    LocalSave::SetBool("LOCK1", false);
    LocalSave::SetBool("LOCK2", false);
    Start();
    Maps().Go(2);
    EXPECT_EQ(Maps().Num(), 2) << "the choice shows at once";
    Frames(30);
    // Thirty frames in, the switch to map 2 is still running. If this Go were taken, MAPNUM would
    // end as 1 or the played map would not be 2.
    Maps().Go(1);
    Frames(60);
    EXPECT_EQ(Currency().Level(), 2);
    EXPECT_EQ(Maps().Num(), 2);
    EXPECT_EQ(LocalSave::GetInt("MAPNUM", -1), 2);
    EXPECT_EQ(LocalSave::GetInt("LEVEL", -1), 2);
    Maps().Go(1);
    Frames(60);
    EXPECT_EQ(Currency().Level(), 1) << "a go after the switch runs";
}

// The whole game: every per-map model reloads on the way there and back.
class MapSwitchPlay : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Resources::SetRoot(RAILMINE_SOURCE_ASSETS);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Resources::SetRoot({});
    }
};

TEST_F(MapSwitchPlay, MapTwoLoadsFreshTracksAndMapZeroComesBackAsItWas) {
    std::map<BottomCdt, double> mapZeroPrices;
    CurrencyMgr::Instance().Init();
    InfoMainMgr::Instance().Init();
    // Taken before any track level is saved, so these are map 0's prices at level 0, the ones map
    // 2's are later compared with. The models are then destroyed so that the scene loads the
    // levels saved below.
    for (const auto& [cdt, track] : InfoMainMgr::Instance().DicContent) mapZeroPrices[cdt] = track->GetCost();
    ISingleton::DestroyAll();

    LocalSave::SetBool("LOCK2", false);
    LocalSave::SetInt("CONTENTLEVEL_MineCar_0", 3);
    LocalSave::SetInt("CONTENTLEVEL_Railway_0", 1);
    LocalSave::SetInt("DragonLv_0", 12);
    LocalSave::SetInt("DragonNum_0", 2);
    LocalSave::SetList("MinecarInfo_0_mineCarIndex", std::vector<int>{0, 0, 1, 2});
    LoadFirstScene();
    Frames(1);
    InfoMainMgr& info = InfoMainMgr::Instance();
    Frames(60);  // some cars are on the track, others still wait to enter

    info.mapInfo->Go(2);
    Frames(60);
    ASSERT_EQ(CurrencyMgr::Instance().Level(), 2);
    for (const auto& [cdt, track] : info.DicContent) {
        EXPECT_EQ(track->Level(), 0) << EnumName(cdt);
        EXPECT_EQ(track->GetCost(), mapZeroPrices[cdt] * 2500000000.0) << EnumName(cdt);
    }
    EXPECT_EQ(info.dragonsInfo->Level(), 0);
    // This reference is used again after the switch back, so the test relies on MinecarInfo being
    // reloaded in place, not replaced.
    MinecarInfo& cars = *MinecarMgr::Instance().minecarInfo;
    Frames(120);
    for (const MinecarItemInfo* car : cars.ItemInfos()) EXPECT_EQ(car->Index, 0) << "only map 2's free car runs";
    EXPECT_EQ(cars.mineCars, std::vector<int>{0});

    info.mapInfo->Go(0);
    Frames(60);
    ASSERT_EQ(CurrencyMgr::Instance().Level(), 0);
    EXPECT_EQ(info.Track(BottomCdt::MineCar)->Level(), 3);
    EXPECT_EQ(info.Track(BottomCdt::Railway)->Level(), 1);
    EXPECT_EQ(info.dragonsInfo->Level(), 12);
    EXPECT_EQ(info.dragonsInfo->Num(), 2);
    EXPECT_EQ(cars.mineCars, (std::vector<int>{0, 0, 1, 2}));
    // The list is already back, but cars enter the track over time. Their indices are sorted
    // because the order on the track is not what is tested.
    Frames(300);
    std::vector<int> running;
    for (const MinecarItemInfo* car : cars.ItemInfos()) running.push_back(car->Index);
    std::sort(running.begin(), running.end());
    EXPECT_EQ(running, (std::vector<int>{0, 0, 1, 2})) << "the cars that waited at the switch run again";
}
TEST_F(MapSwitchPlay, TheCoverTakesEveryTapUntilTheMapHasSwitched) {
    LocalSave::SetBool("LOCK1", false);
    LoadFirstScene();
    Frames(1);
    InfoMainMgr::Instance().mapInfo->Go(1);
    const glm::vec2 middle(Screen::width() / 2.0f, Screen::height() / 2.0f);
    BlackWindow* cover = BlackWindow::Instance();
    ASSERT_NE(cover, nullptr);
    int covered = 0;
    // The checks run before each step, so the frame right after Go counts as well. The limit of
    // 600 ends the loop if the switch never does.
    for (; CurrencyMgr::Instance().IsSwitching() && covered < 600; ++covered) {
        ASSERT_TRUE(cover->node()->activeSelf()) << "frame " << covered;
        const Graphic* front = EventSystem::Raycast(middle);
        ASSERT_TRUE(front && front->node()->Path().find("BlackWindow") != std::string::npos) << "frame " << covered;
        Frames(1);
    }
    EXPECT_EQ(CurrencyMgr::Instance().Level(), 1);
    // At least 60 frames must have been checked, so a switch that ended at once can't pass with an
    // empty loop.
    EXPECT_GE(covered, 60);
    Frames(2);
    EXPECT_FALSE(cover->node()->activeSelf()) << "and then it goes";
}
}  // namespace
