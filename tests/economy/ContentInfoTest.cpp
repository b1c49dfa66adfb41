/*
 * Checks the upgrade tracks: their prices, level caps, saved levels and the messages a purchase
 * sends. The saved map number selects both the price multiplier and the key each track's level is
 * stored under. The tracks are reached through their manager and load their levels from the store
 * when it is initialised, and again when a level-change message arrives. The route track also
 * depends on the railway track, whose level sets its cap.
 */
#include <tuple>

#include "economy/ContentInfo.h"
#include "economy/CurrencyMgr.h"
#include "economy/InfoMainMgr.h"
#include "platform/services/Log.h"
#include "save/LocalSave.h"
#include "support/BusRecorder.h"
#include "support/EngineFixture.h"

namespace {
class ContentInfoTest : public EngineFixture {
protected:
    // The order matters: the currency manager reads the map from the store, and the tracks then
    // use that map for their keys and prices. Saved track levels must therefore be stored before
    // this call.
    void Start(int map = 0) {
        LocalSave::SetInt("LEVEL", map);
        CurrencyMgr::Instance().Init();
        InfoMainMgr::Instance().Init();
    }
    // The reference belongs to the manager, so it must not be kept across DestroyAll.
    ContentInfo& Track(BottomCdt cdt) { return *InfoMainMgr::Instance().Track(cdt); }
};

TEST_F(ContentInfoTest, PricesOfTheFirstLevelsOnMapZeroHoldToTheLastDigit) {
    Start();
    // Prices are compared exactly, without a tolerance. The odd digits come from a
    // single-precision factor: at route level 6 the price is 800 times RouteRate(7), and 800 *
    // 2.4000000953674316 = 1920.0000762939453.
    const struct {
        int level;
        double mineCar, mergeCar, addRoute, railway;
    } rows[] = {
        {0, 20, 50, 20, 10000},
        {1, 40, 125, 75, 60000},
        {2, 60, 200, 160, 150000},
        {3, 81, 280, 275, 660000},
        {4, 102, 360, 420, -1},
        {5, 123, 440, 595, -1},
        {6, 144, 520, 1920.0000762939453, -1},
        {7, 166, 605, 2897.999950647354, -1},
    };
    for (const auto& row : rows) {
        for (BottomCdt cdt : {BottomCdt::MineCar, BottomCdt::MergeCar, BottomCdt::AddRoute, BottomCdt::Railway}) {
            ContentInfo& track = Track(cdt);
            const double expected = cdt == BottomCdt::MineCar    ? row.mineCar
                                    : cdt == BottomCdt::MergeCar ? row.mergeCar
                                    : cdt == BottomCdt::AddRoute ? row.addRoute
                                                                 : row.railway;
            // A negative entry marks a level with no railway price to check, as the railway ends
            // at level 4.
            if (expected < 0) continue;
            track.set_Level(row.level);
            EXPECT_EQ(track.GetCost(), expected) << EnumName(cdt) << " at level " << row.level;
        }
    }
}

TEST_F(ContentInfoTest, OtherMapsScaleEveryPriceByTheMapMultiplier) {
    for (int map : {1, 2}) {
        Start(map);
        // One factor of 50000 for each map after the first: 50000 * 50000 = 2500000000 on map 2.
        const double m = map == 1 ? 50000.0 : 2500000000.0;
        EXPECT_EQ(Track(BottomCdt::MineCar).GetCost(), 20 * m);
        EXPECT_EQ(Track(BottomCdt::Railway).GetCost(), 10000 * m);
        // Lets the next round build its managers anew for the other map.
        ISingleton::DestroyAll();
    }
}

TEST_F(ContentInfoTest, ASavedLevelNoPurchaseReachesPlaysTheNearestLevelAndIsKept) {
    // The route's cap is its railway's: level 10 beside railway 0 (cap 6) once played 11 excavators.
    const struct {
        BottomCdt cdt;
        // The level in the store, the railway level stored beside it, and the level the track must
        // play after loading. Railway 0 caps the route at 6 and railway 4 at 21.
        int saved, railway, played;
        const char* error;
    } cases[] = {
        {BottomCdt::Railway, 2147483647, 2147483647, 4,
         "ContentInfo: \"CONTENTLEVEL_Railway_0\" holds 2147483647, which is not a level from 0 to 4; playing level 4"},
        {BottomCdt::Railway, 5, 5, 4,
         "ContentInfo: \"CONTENTLEVEL_Railway_0\" holds 5, which is not a level from 0 to 4; playing level 4"},
        {BottomCdt::AddRoute, -1, 0, 0,
         "ContentInfo: \"CONTENTLEVEL_AddRoute_0\" holds -1, which is not a level from 0 to 6; playing level 0"},
        {BottomCdt::AddRoute, 10, 0, 6,
         "ContentInfo: \"CONTENTLEVEL_AddRoute_0\" holds 10, which is not a level from 0 to 6; playing level 6"},
        {BottomCdt::AddRoute, 24, 4, 21,
         "ContentInfo: \"CONTENTLEVEL_AddRoute_0\" holds 24, which is not a level from 0 to 21; playing level 21"},
        {BottomCdt::MineCar, 2147483647, 0, 1000000,
         "ContentInfo: \"CONTENTLEVEL_MineCar_0\" holds 2147483647, which is not a level from 0 to 1000000; playing "
         "level 1000000"},
        {BottomCdt::MergeCar, -2147483647 - 1, 0, 0,
         "ContentInfo: \"CONTENTLEVEL_MergeCar_0\" holds -2147483648, which is not a level from 0 to 1000000; "
         "playing level 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        ISingleton::DestroyAll();
        // A fresh store per case, so no level saved by the case before is loaded again.
        PreferenceStore::Install(std::make_unique<MemoryPreferenceStore>());
        const std::string key = "CONTENTLEVEL_" + std::string(EnumName(c.cdt)) + "_0";
        LocalSave::SetInt("CONTENTLEVEL_Railway_0", c.railway);
        // For the railway cases this is the same key as the line above; saved and railway are
        // equal there, so the second write changes nothing.
        LocalSave::SetInt(key, c.saved);
        // Must be listening before Start, as the report is made while the levels load.
        LogCapture log;
        Start();
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{c.error});
        EXPECT_EQ(Track(c.cdt).Level(), c.played);
        // The price has to stay positive even at the cap of 1000000.
        EXPECT_GT(Track(c.cdt).GetCost(), 0);
        // The corrected level is used for play but not written back.
        EXPECT_EQ(LocalSave::GetInt(key, 0), c.saved);
        // Told once: a switch to another map and back reads it again, silently.
        LogCapture again;
        // Leaves map 0 and returns to it, which makes the track read the bad value a second time.
        for (int map : {1, 0}) {
            CurrencyMgr::Instance().set_Level(map);
            Send::SendMsg(SendType::LevelInfoChange);
        }
        EXPECT_EQ(Track(c.cdt).Level(), c.played);
        EXPECT_TRUE(again.Texts(LogLevel::Error).empty());
    }
    // The highest levels a player reaches are played as saved.
    for (const auto& [cdt, level, railway] : {std::tuple{BottomCdt::Railway, 4, 4}, {BottomCdt::AddRoute, 21, 4},
                                              {BottomCdt::AddRoute, 6, 0}, {BottomCdt::MineCar, 5000, 0}}) {
        ISingleton::DestroyAll();
        PreferenceStore::Install(std::make_unique<MemoryPreferenceStore>());
        LocalSave::SetInt("CONTENTLEVEL_Railway_0", railway);
        LocalSave::SetInt("CONTENTLEVEL_" + std::string(EnumName(cdt)) + "_0", level);
        LogCapture log;
        Start();
        // Levels 21 and 6 sit exactly on the route's caps for railway 4 and 0, so a limit that is
        // off by one would fail here.
        EXPECT_EQ(Track(cdt).Level(), level) << EnumName(cdt);
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    }
}

TEST(RouteRate, SinglePrecisionFactorsOfTheRouteSize) {
    EXPECT_EQ(RouteRate(6), 1.0f);
    // Widened to double to show the exact value of the float; comparing with 2.4 as a double would
    // fail.
    EXPECT_EQ(static_cast<double>(RouteRate(7)), 2.4000000953674316);
    EXPECT_EQ(RouteRate(21), 20.0f);
    EXPECT_EQ(RouteRate(22), 4.2f);
}

TEST_F(ContentInfoTest, BuyingRailwayOneRaisesTheRouteMaximumAndAnnouncesIt) {
    Start();
    EXPECT_EQ(Track(BottomCdt::AddRoute).LevelMax, 6);
    BusRecorder bus({SendType::MoneyChange, SendType::ContentInfoChange});
    // The level rises although a first start has 65 and the price is 10000, so AddLv itself does
    // not ask whether the money suffices.
    Track(BottomCdt::Railway).AddLv();
    EXPECT_EQ(Track(BottomCdt::AddRoute).LevelMax, 10);
    // The track's own message comes last, after both money messages.
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{"MoneyChange", "MoneyChange", "ContentInfoChange"}));
    EXPECT_EQ(bus.Firsts<BottomCdt>(SendType::ContentInfoChange), std::vector<BottomCdt>{BottomCdt::Railway});
    EXPECT_EQ(LocalSave::GetInt("CONTENTLEVEL_Railway_0", 0), 1);
}

TEST_F(ContentInfoTest, RailwayMaxesOutAtFour) {
    Start();
    ContentInfo& railway = Track(BottomCdt::Railway);
    // Stops one level short of the cap, where the last price of 660000 still applies; the fourth
    // purchase reaches level 4 and lifts the route's cap to 21.
    for (int i = 0; i < 3; ++i) railway.AddLv();
    EXPECT_FALSE(railway.isMax());
    EXPECT_EQ(railway.GetCost(), 660000);
    railway.AddLv();
    EXPECT_TRUE(railway.isMax());
    EXPECT_EQ(Track(BottomCdt::AddRoute).LevelMax, 21);
}

TEST_F(ContentInfoTest, EachMapKeepsItsOwnLevels) {
    Start();
    Track(BottomCdt::MergeCar).AddLv();
    EXPECT_EQ(Track(BottomCdt::MergeCar).LEVEL, "CONTENTLEVEL_MergeCar_0");
    CurrencyMgr::Instance().set_Level(1);
    // The tracks switch to the new map's key when this message arrives, so it has to follow the
    // change of map.
    Send::SendMsg(SendType::LevelInfoChange);
    EXPECT_EQ(Track(BottomCdt::MergeCar).LEVEL, "CONTENTLEVEL_MergeCar_1");
    EXPECT_EQ(Track(BottomCdt::MergeCar).Level(), 0);
    EXPECT_EQ(Track(BottomCdt::MergeCar).GetCost(), 50 * 50000.0);
    CurrencyMgr::Instance().set_Level(0);
    Send::SendMsg(SendType::LevelInfoChange);
    EXPECT_EQ(Track(BottomCdt::MergeCar).Level(), 1);
}

TEST_F(ContentInfoTest, CanCostLooksAtEveryTrackMaxedOrNot) {
    Start();
    // The cheapest first price is 20, shared by the excavator and the route, so 19 buys nothing.
    CurrencyMgr::Instance().set_Money(19);
    EXPECT_FALSE(InfoMainMgr::Instance().CanCost());
    CurrencyMgr::Instance().set_Money(20);
    EXPECT_TRUE(InfoMainMgr::Instance().CanCost());
    ContentInfo& route = Track(BottomCdt::AddRoute);
    route.LevelMax = 0;  // maxed at its first price of 20
    // Raises this track's price to 123. With the others at 50 and 10000, the route's 20 is the one
    // price the balance still covers.
    Track(BottomCdt::MineCar).set_Level(5);
    EXPECT_TRUE(route.isMax());
    EXPECT_TRUE(InfoMainMgr::Instance().CanCost()) << "the maxed route's price of 20 still counts";
}
}  // namespace
