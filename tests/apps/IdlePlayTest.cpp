// The idle loop as a player leaves it running: the whole game booted from the
// first scene, cars entering and lapping, excavators digging, money saved.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "economy/CurrencyMgr.h"
#include "economy/InfoMainMgr.h"
#include "game/Launch.h"
#include "minecars/MinecarItemView.h"
#include "minecars/MinecarMgr.h"
#include "platform/persist/SqlitePreferenceStore.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Visuals.h"
#include "platform/services/Log.h"
#include "platform/services/Time.h"
#include "save/LocalSave.h"
#include "support/EngineFixture.h"
#include "support/RunRailmine.h"
#include "track/BackgroundMgr.h"

namespace {
class IdlePlay : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Resources::SetRoot(RAILMINE_SOURCE_ASSETS);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Resources::SetRoot({});
    }

    static void Boot() {
        LoadFirstScene();
        Frames(1);
    }
    static MinecarInfo& Cars() { return *MinecarMgr::Instance().minecarInfo; }
    static LineItemCtrl& Route() { return *BackgroundMgr::Instance().lineCtrl->curLineItemCtrl; }
    static void SeedTrack(const char* track, int level) {
        LocalSave::SetInt(fmt::format("CONTENTLEVEL_{0}_0", track), level);
    }
};

TEST_F(IdlePlay, TheFirstCarEntersAtHalfASecond) {
    Boot();
    ASSERT_TRUE(MinecarMgr::Instance().minecarInfo);
    EXPECT_EQ(Cars().createCarQueue, std::vector<int>{0}) << "a fresh start queues the free car";
    long entered = 0;
    while (Cars().ItemInfos().empty() && Time::frameCount() < 120) Frames(1);
    entered = Time::frameCount();
    // Entry waits until the queue's clock has reached 0.5 s: the frame after the 30th step.
    EXPECT_GE(entered, 31);
    EXPECT_LE(entered, 32);
    ASSERT_EQ(Cars().ItemInfos().size(), 1u);
    EXPECT_EQ(Cars().ItemInfos().front()->Index, 0);
}

// Which excavator dug for which lap of which car, read at every dig: the
// digging excavator is the one whose pass has just been spent.
class DigLedger : public Lifetime {
public:
    struct Lap {
        const MinecarItemInfo* car;
        int lap;
        bool operator<(const Lap& o) const { return std::tie(car, lap) < std::tie(o.car, o.lap); }
    };
    std::map<Lap, std::vector<int>> digs;  // excavator indices, in dig order

    explicit DigLedger(LineItemCtrl& route) : m_route(route) {
        Send::RegisterMsg(SendType::MoneyAdd, Listener(this, &DigLedger::MoneyAdd), m_subscriptions);
    }

    // Before each frame: which passes are still to dig, and where each car is on its lap.
    void BeforeFrame() {
        m_armed.clear();
        for (const auto& excavator : m_route.excavators) m_armed.push_back(excavator->Once);
        for (const MinecarItemInfo* car : MinecarMgr::Instance().minecarInfo->ItemInfos()) Observe(car);
    }
    // Laps that have run to their end: a later lap of the same car began, or it left the track.
    std::vector<Lap> FinishedLaps() const {
        std::vector<Lap> finished;
        for (const Lap& lap : m_seen)
            if (lap.lap < m_laps.at(lap.car).lap || lap.car->itemState == Orvel::ItemState::None)
                finished.push_back(lap);
        return finished;
    }

private:
    struct CarLap {
        int lap = 0;
        float moveLen = 0;
    };
    void Observe(const MinecarItemInfo* car) {
        CarLap& seen = m_laps[car];
        if (car->moveLen < seen.moveLen) ++seen.lap;
        seen.moveLen = car->moveLen;
        m_seen.insert({car, seen.lap});
    }
    void MoneyAdd(const Args&) {
        for (size_t k = 0; k < m_route.excavators.size(); ++k) {
            const Excavator& excavator = *m_route.excavators[k];
            if (!m_armed[k] || excavator.Once) continue;
            m_armed[k] = false;
            const auto* view = excavator.transTemp ? excavator.transTemp->GetComponent<MinecarItemView>() : nullptr;
            ASSERT_TRUE(view && view->itemInfo) << "excavator " << k << " dug without a car";
            Observe(view->itemInfo);
            digs[{view->itemInfo, m_laps[view->itemInfo].lap}].push_back(static_cast<int>(k));
            return;
        }
        ADD_FAILURE() << "money was added by no excavator's dig";
    }

    LineItemCtrl& m_route;
    std::vector<bool> m_armed;
    std::map<const MinecarItemInfo*, CarLap> m_laps;
    std::set<Lap> m_seen;
    Subscriptions m_subscriptions;
};

TEST_F(IdlePlay, EveryLapOnEveryRouteDigsOnceAtEachExcavator) {
    for (int railway = 0; railway <= 4; ++railway) {
        SetUp();
        SeedTrack("Railway", railway);
        SeedTrack("AddRoute", 99);  // clamped to the route's maximum below
        LocalSave::SetList<int>("MinecarInfo_0_mineCarIndex", {0, 1, 2, 3, 4, 5, 6, 0, 1, 2});
        Boot();
        ContentInfo* addRoute = InfoMainMgr::Instance().Track(BottomCdt::AddRoute);
        addRoute->set_Level(addRoute->LevelMax);
        BackgroundMgr::Instance().lineCtrl->Refresh();
        std::vector<int> visible;
        for (size_t k = 0; k < Route().excavators.size(); ++k)
            if (Route().excavators[k]->ObjGo->activeSelf()) visible.push_back(static_cast<int>(k));
        ASSERT_EQ(visible.size(), static_cast<size_t>(addRoute->LevelMax + 1)) << "route " << railway;

        {
            DigLedger ledger(Route());
            const long frames = std::lround((2.2 * Cars().aroundTime + 5) * 60);  // every car round once, at least
            for (long f = 0; f < frames; ++f) {
                ledger.BeforeFrame();
                Frames(1);
            }
            const auto finished = ledger.FinishedLaps();
            EXPECT_GE(finished.size(), 10u) << "route " << railway;
            for (const auto& lap : finished) {
                std::vector<int> dug = ledger.digs[lap];
                std::sort(dug.begin(), dug.end());
                EXPECT_EQ(dug, visible) << "route " << railway << ", a car of level " << lap.car->Index << ", lap "
                                        << lap.lap;
            }
        }
        TearDown();
    }
}

TEST_F(IdlePlay, CarsLevelsAndMoneySurviveARestart) {
    TempDir data;
    PreferenceStore::Install(std::make_unique<SqlitePreferenceStore>(data.path()));
    SeedTrack("Railway", 1);
    LocalSave::SetList<int>("MinecarInfo_0_mineCarIndex", {0, 2});
    Boot();
    CurrencyMgr::Instance().AddMoney(1000);
    InfoMainMgr::Instance().Track(BottomCdt::MineCar)->AddLv();  // a bought car, queued by the add-car show
    InfoMainMgr::Instance().Track(BottomCdt::AddRoute)->AddLv();
    Frames(60 * 30);
    const std::vector<int> cars = Cars().mineCars;
    ASSERT_EQ(cars, (std::vector<int>{0, 2, 0}));
    std::map<BottomCdt, int> levels;
    for (const auto& [cdt, track] : InfoMainMgr::Instance().DicContent) levels[cdt] = track->Level();
    const double money = CurrencyMgr::Instance().Money();

    Engine::Reset();
    ISingleton::DestroyAll();
    PreferenceStore::Install(nullptr);  // the first run ends, committing what it holds
    PreferenceStore::Install(std::make_unique<SqlitePreferenceStore>(data.path()));
    Boot();
    EXPECT_EQ(Cars().mineCars, cars);
    for (const auto& [cdt, track] : InfoMainMgr::Instance().DicContent)
        EXPECT_EQ(track->Level(), levels[cdt]) << EnumName(cdt);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Money(), money);
}

// What an hour of play leaves: everything that money and time decide.
struct Outcome {
    double money;
    std::vector<int> owned, queued;
    std::vector<std::pair<int, float>> onTrack;  // level and lap rate
    std::map<BottomCdt, int> levels;
    bool operator==(const Outcome&) const = default;
};

// The late-game save: the longest route with all 22 excavators and 20 cars of levels 0 to 6.
Outcome AnHourOfLateGamePlay(bool visualsShown) {
    Engine::Reset();
    ISingleton::DestroyAll();
    PreferenceStore::Install(std::make_unique<MemoryPreferenceStore>());
    Visuals::set_shown(visualsShown);
    LocalSave::SetInt("CONTENTLEVEL_Railway_0", 4);
    LocalSave::SetInt("CONTENTLEVEL_AddRoute_0", 21);
    std::vector<int> cars;
    for (int i = 0; i < 20; ++i) cars.push_back(i % 7);
    LocalSave::SetList("MinecarInfo_0_mineCarIndex", cars);
    LoadFirstScene();
    Engine::RunFor(3600);
    MinecarInfo& info = *MinecarMgr::Instance().minecarInfo;
    Outcome outcome{CurrencyMgr::Instance().Money(), info.mineCars, info.createCarQueue, {}, {}};
    for (const MinecarItemInfo* car : info.ItemInfos()) outcome.onTrack.emplace_back(car->Index, car->rate);
    for (const auto& [cdt, track] : InfoMainMgr::Instance().DicContent) outcome.levels[cdt] = track->Level();
    return outcome;
}

// Skipping what is only seen must leave the economy exactly as the window plays it.
TEST_F(IdlePlay, AnHourWithoutVisualsEndsExactlyAsOneWithThem) {
    const Outcome headless = AnHourOfLateGamePlay(false);
    const Outcome shown = AnHourOfLateGamePlay(true);
    EXPECT_EQ(headless.money, 252744830.0) << "an hour of this save has always earned this";
    EXPECT_TRUE(headless == shown) << "money " << DoubleToText(headless.money) << " against "
                                   << DoubleToText(shown.money);
    EXPECT_EQ(headless.onTrack.size(), 20u);
}

// The executable, from an empty data folder: ten minutes of idle play earn
// money from digs alone (nobody buys anything), and the next run finds it saved.
TEST(IdlePlayCommandLine, TenMinutesEarnMoneyThatTheNextRunFinds) {
    TempDir data;
    const RunResult run = RunRailmine("--headless --seconds 600 --data-dir " + data.path());
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const auto summary = run.out.find("railmine: ran 600.00 s of game time in 36000 frames; game state Main; money ");
    ASSERT_NE(summary, std::string::npos) << run.out;
    const std::string money = run.out.substr(summary).substr(run.out.substr(summary).find("money ") + 6);
    const double earned = std::stod(money.substr(0, money.find(' ')));
    // A fresh start has 65 and one level-0 car, which earns 1 at each dig of the one excavator.
    EXPECT_EQ(earned, std::floor(earned)) << money;
    EXPECT_GE(earned - 65, 60) << "at least a dig every ten seconds";

    // One progress line per ten seconds, each with at least the money before it.
    size_t lines = 0;
    double last = 0;
    for (size_t at = run.out.find(" s  money "); at != std::string::npos; at = run.out.find(" s  money ", at + 1)) {
        const double shown = std::stod(run.out.substr(at + 10));
        EXPECT_GE(shown, last);
        last = shown;
        ++lines;
    }
    EXPECT_EQ(lines, 60u);

    const RunResult next = RunRailmine("--script - --data-dir " + data.path(), "get MONEY\n");
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(next.out, "{\"key\":\"MONEY\",\"string\":\"" + money.substr(0, money.find(' ')) + "\"}\n");
}
}  // namespace
