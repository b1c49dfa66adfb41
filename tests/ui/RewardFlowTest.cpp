// The offers of the main screen through the whole game: the fly reward, the
// three offer windows, the VIP car and the offline window, each paid (or not)
// by the local ad network.

#include <functional>
#include <optional>

#include "ads/AdManager.h"
#include "economy/AutoRewardMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/OfflineMgr.h"
#include "game/Launch.h"
#include "minecars/MinecarMgr.h"
#include "platform/ads/AdNetwork.h"
#include "platform/persist/SqlitePreferenceStore.h"
#include "platform/services/DeviceClock.h"
#include "platform/ui/Text.h"
#include "save/LocalSave.h"
#include "support/EngineFixture.h"
#include "support/RunRailmine.h"
#include "ui/base/WindowMgr.h"
#include "ui/screens/BottomProxy.h"
#include "ui/screens/MainWindow.h"
#include "ui/screens/OfflineWindow.h"
#include "ui/screens/RewardWindows.h"
#include "ui/screens/ZetMsgTipWindow.h"

namespace {
// The fixed "now" of the device clock, in seconds since its epoch. Saved times are written
// relative to it, so the time away comes out exact.
constexpr int64_t kNow = 1767225600;

// Plays the real first scene on simulated frames. Two clocks are at work: frames move the
// countdowns and advertisements on, while the installed device clock stays at kNow. Anything the
// game reads at its start must be saved before Boot.
class RewardFlowTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        UseAssets(RAILMINE_SOURCE_ASSETS);
        DeviceClock::Install(std::make_unique<ManualDeviceClock>(DeviceClock::TimePoint(std::chrono::seconds(kNow))));
    }
    void TearDown() override {
        DeviceClock::Install(nullptr);
        EngineFixture::TearDown();
    }
    void Boot(bool adsReady = true) {
        LoadFirstScene();
        // Set after the scene has loaded but before its first frame, so no frame runs with the
        // wrong answer to whether an advertisement is ready.
        AdNetwork::Current().SetFill(adsReady);
        Frames(1);
    }
    // Sixty frames make a second, and the added 0.5 rounds to the nearest frame: 1.1 s gives 66
    // frames.
    static void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
    static bool IsOpen(const std::string& window) {
        const auto& open = WindowMgr::Instance().openList;
        return std::find(open.begin(), open.end(), window) != open.end();
    }
    static MinecarInfo& Cars() { return *MinecarMgr::Instance().minecarInfo; }
    // Looks both at the cars that have an info and at the queue of those waiting to enter. A car
    // moves between the two, so looking at one alone would lose it for a while.
    static int CarsOfLevel(int level) {
        int count = 0;
        for (const MinecarItemInfo* car : Cars().ItemInfos()) count += car->Index == level;
        for (int queued : Cars().createCarQueue) count += queued == level;
        return count;
    }
    // Until the rewarded advertisement has run its countdown and paid.
    static void WatchToTheEnd() { Seconds(AdNetwork::Current().settings().rewardedSeconds + 0.5); }
};

TEST_F(RewardFlowTest, TheFlyRewardComesAfterAMinuteAndOffersNoRunningBoost) {
    Boot();
    Node* fly = MainWindow::Instance()->node()->Find("bg/FlyReward");
    ASSERT_NE(fly, nullptr);
    Seconds(59);
    EXPECT_FALSE(fly->activeSelf());
    // Set before the minute is up, because the type of the offer is chosen when it appears. With
    // both boosts marked as running, only the coins are left to offer.
    AutoRewardMgr::Instance().IsBoost = AutoRewardMgr::Instance().IsDouble = true;
    Seconds(1.1);
    ASSERT_TRUE(fly->activeSelf());
    FlyRewardProxy& proxy = *MainWindow::Instance()->flyRewardProxy;
    EXPECT_EQ(proxy.curRewardType, FlyRewardType::Coin) << "both boosts run";
    // The income of one second, for one excavator, over the 180 seconds of three minutes.
    EXPECT_DOUBLE_EQ(proxy.reward, Cars().trueSecondIncome * 1 * 180);
    EXPECT_TRUE(fly->Find("Button/fly/Bonus_3")->activeSelf());
    EXPECT_FALSE(fly->Find("Button/fly/Bonus_1")->activeSelf());

    // Untapped, it leaves after 30 s and a 2 s flight out; the next comes a minute later.
    Seconds(32.2);
    EXPECT_FALSE(fly->activeSelf());
    EXPECT_FALSE(AutoRewardMgr::Instance().IsShowFly());
    Seconds(60.1);
    EXPECT_TRUE(fly->activeSelf());
}

TEST_F(RewardFlowTest, TheCoinOfferPaysThreeMinutesOfIncomePerExcavator) {
    Boot();
    Cars().Wait = true;  // no car enters, so no dig adds to the money meanwhile
    // The offer is filled in by hand instead of waiting a minute for it. OnRewardClick opens the
    // window that belongs to curRewardType and hands it the reward, shown shortened as 2.7K.
    MainWindow::Instance()->flyRewardProxy->reward = 2700;
    MainWindow::Instance()->flyRewardProxy->curRewardType = FlyRewardType::Coin;
    MainWindow::Instance()->flyRewardProxy->OnRewardClick();
    ASSERT_TRUE(IsOpen("IncomeWindow"));
    IncomeWindow* window = IncomeWindow::Instance();
    EXPECT_EQ(window->txtMoney->text(), "2.7K");
    const double before = CurrencyMgr::Instance().Money();
    window->ADClick();
    WatchToTheEnd();
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Money(), before + 2700);
    EXPECT_FALSE(IsOpen("IncomeWindow"));
}

TEST_F(RewardFlowTest, ABoostRunsItsCountdownAndIsTakenBack) {
    Boot();
    WindowMgr::Instance().OpenWindow<SpeedWindow>();
    SpeedWindow::Instance()->ADClick();
    WatchToTheEnd();
    EXPECT_FALSE(IsOpen("SpeedWindow")) << "closed after the grant";
    // At rest speedOffset is 1 and DoubleGold is 1.0. A boost sets its value to 2, and the end of
    // its countdown must put it back.
    EXPECT_EQ(Cars().speedOffset, 2);
    EXPECT_TRUE(AutoRewardMgr::Instance().IsBoost);
    Node* countdown = MainWindow::Instance()->node()->Find("bg/LeftBtn/Boost");
    EXPECT_TRUE(countdown->activeSelf());
    // The wait runs half a second past the advertisement, so a little of the 150 s is already used
    // and the cut text shows 02:29.
    EXPECT_EQ(countdown->Find("Text")->GetComponent<Text>()->text(), "02:29");

    WindowMgr::Instance().OpenWindow<BoostWindow>();
    BoostWindow::Instance()->ADClick();
    WatchToTheEnd();
    EXPECT_EQ(CurrencyMgr::Instance().DoubleGold, 2.0);

    // The speed boost was also running down during the second advertisement, so 134.5 s more bring
    // it to its end. The gold boost has then used about 0.5 + 134.5 = 135 s of its 150, and the 16
    // s below carry it past its end.
    Seconds(150 - 15.5);
    EXPECT_EQ(Cars().speedOffset, 1);
    EXPECT_FALSE(AutoRewardMgr::Instance().IsBoost);
    EXPECT_FALSE(countdown->activeSelf());
    EXPECT_TRUE(AutoRewardMgr::Instance().IsDouble) << "started later, ends later";
    Seconds(16);
    EXPECT_EQ(CurrencyMgr::Instance().DoubleGold, 1.0);
    EXPECT_FALSE(AutoRewardMgr::Instance().IsDouble);
}

TEST_F(RewardFlowTest, AnOfferNotPaidGrantsNothingAndStaysOpen) {
    const struct {
        const char* name;
        bool ready;
        AdOutcome outcome;
        bool toast;
    } cases[] = {
        {"not ready", false, AdOutcome::Complete, true},
        {"closed early", true, AdOutcome::CloseEarly, false},
        {"failed", true, AdOutcome::Fail, false},
    };
    for (const auto& c : cases) {
        // Each case starts the whole game anew. The singletons must go too, or an open window or a
        // boost from the case before would carry over.
        Engine::Reset();
        ISingleton::DestroyAll();
        Boot(c.ready);
        // Plans how the advertisement will end. The case that is not ready plans a complete one,
        // so its missing grant can come only from the advertisement never being shown.
        AdNetwork::Current().Plan(c.outcome);
        WindowMgr::Instance().OpenWindow<SpeedWindow>();
        SpeedWindow::Instance()->ADClick();
        EXPECT_EQ(IsOpen("ZetMsgTipWindow"), c.toast) << c.name;
        if (c.toast) {
            EXPECT_EQ(ZetMsgTipWindow::Instance()->txtTitle->text(), "Please wait, AD not ready");
        }
        // Waits the full length even where the advertisement ends early, so a grant that came late
        // would be noticed.
        WatchToTheEnd();
        EXPECT_TRUE(IsOpen("SpeedWindow")) << c.name;
        EXPECT_EQ(Cars().speedOffset, 1) << c.name;
        EXPECT_FALSE(AutoRewardMgr::Instance().IsBoost) << c.name;
    }
}

TEST_F(RewardFlowTest, TheVipCarRunsFortySecondsAndGoesWhereverItIs) {
    Boot();
    MainWindow* main = MainWindow::Instance();
    main->OnBtnUpCarClick();
    WatchToTheEnd();
    EXPECT_EQ(CarsOfLevel(7), 1);
    EXPECT_FALSE(main->btnUpCar->node()->activeSelf());
    // The lent car is counted on the track but must stay out of the owned list, which still holds
    // only the first car.
    EXPECT_EQ(Cars().mineCars, std::vector<int>{0}) << "lent, never owned";
    Seconds(39);
    EXPECT_EQ(CarsOfLevel(7), 1);
    // Off the track and waiting to enter again when the time is up.
    for (MinecarItemInfo* car : Cars().ItemInfos())
        if (car->Index == 7) {
            // Takes the car off the track and puts its level back in the queue, so that the end of
            // the loan has to find it there. The loop stops right after, as the cars it walks over
            // have just been changed.
            car->ClearData();
            Cars().ClearInfo(car, false);
            Cars().AddToCarList(7, false, false);
            break;
        }
    // About 0.5 s had passed when the wait for the advertisement ended, and 39 s more stayed
    // within the loan. These 1.1 s bring it to about 40.6 s, past the forty.
    Seconds(1.1);
    EXPECT_EQ(CarsOfLevel(7), 0);
    EXPECT_TRUE(main->btnUpCar->node()->activeSelf());
}

TEST_F(RewardFlowTest, AStartAfterAnAbsenceOffersWhatTheOwnedCarsEarn) {
    // Pins both limits: 29 s away offers nothing and 30 s is the first that does, while 7200 s is
    // paid as 300. At -600 the saved time lies ahead of the clock, and nothing is offered.
    const struct {
        int64_t away;
        bool opens;
        double seconds;
        const char* says;  // the window's words on the time away
    } cases[] = {{29, false, 0, ""},
                 {30, true, 30, "Away 30 s: your mine kept digging"},
                 {130, true, 130, "Away 2 min 10 s: your mine kept digging"},
                 {7200, true, 300, "Away 5 min or more: 5 min are paid"},
                 {-600, false, 0, ""}};
    for (const auto& c : cases) {
        Engine::Reset();
        ISingleton::DestroyAll();
        // A fresh store in memory with two owned cars and the time of leaving, filled before Boot
        // because the offer is made from it at the start.
        PreferenceStore::Install(std::make_unique<MemoryPreferenceStore>());
        LocalSave::SetList("MinecarInfo_0_mineCarIndex", std::vector<int>{0, 1});
        LocalSave::SetInt64("OfflineDate", kNow - c.away);
        Boot();
        Cars().Wait = true;
        EXPECT_EQ(IsOpen("OfflineWindow"), c.opens) << c.away;
        if (!c.opens) continue;
        const double expected = Cars().OwnedSecondIncome() * c.seconds;
        // Without this, an income of zero would let the comparisons below pass with nothing paid.
        EXPECT_GT(expected, 0);
        EXPECT_DOUBLE_EQ(OfflineWindow::Instance()->rewardCash, expected);
        ASSERT_NE(OfflineWindow::Instance()->txtAway, nullptr);
        EXPECT_EQ(OfflineWindow::Instance()->txtAway->text(), c.says);
        const double before = CurrencyMgr::Instance().Money();
        OfflineWindow::Instance()->OnBtnAD();
        WatchToTheEnd();
        EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Money(), before + 2 * expected) << "collected twice";
        EXPECT_FALSE(IsOpen("OfflineWindow"));
    }
}
// After "x2" and its advertisement the reward waits 0.1 s while "Collect" is
// live again: a tap there once paid the offer a third time. Whatever is
// tapped, however often, the offer is paid once.
TEST_F(RewardFlowTest, TheOfflineRewardIsPaidOnceWhateverIsTapped) {
    // times is how many offers must be paid in all. A completed "x2" pays two and blocks any
    // further payment; one that was closed early or failed pays nothing and leaves "Collect" to
    // pay one.
    const struct {
        const char* name;
        AdOutcome outcome;  // of the advertisement, when "x2" is tapped first
        bool x2;
        bool tapCollect, tapX2;  // tapped again every frame after that
        double times;
    } cases[] = {
        {"x2, then Collect every frame", AdOutcome::Complete, true, true, false, 2},
        {"x2, then x2 every frame", AdOutcome::Complete, true, false, true, 2},
        {"x2, then both every frame", AdOutcome::Complete, true, true, true, 2},
        {"Collect every frame", AdOutcome::Complete, false, true, false, 1},
        {"x2 closed early, then Collect", AdOutcome::CloseEarly, true, true, false, 1},
        {"x2 failed, then Collect", AdOutcome::Fail, true, true, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        ISingleton::DestroyAll();
        PreferenceStore::Install(std::make_unique<MemoryPreferenceStore>());
        LocalSave::SetList("MinecarInfo_0_mineCarIndex", std::vector<int>{0, 1});
        LocalSave::SetInt64("OfflineDate", kNow - 7200);
        Boot();
        Cars().Wait = true;
        OfflineWindow& window = *OfflineWindow::Instance();
        ASSERT_TRUE(IsOpen("OfflineWindow"));
        const double offer = window.rewardCash;
        ASSERT_GT(offer, 0);
        const double before = CurrencyMgr::Instance().Money();
        AdNetwork::Current().Plan(c.outcome);
        if (c.x2) window.OnBtnAD();
        // Seventeen seconds of frames go on past the payment and the closing of the window. The
        // handlers are called throughout, so a second payment at any moment would show in the
        // money.
        for (int frame = 0; frame < 60 * 17; ++frame) {
            if (c.tapCollect) window.OnBtnGet();
            if (c.tapX2) window.OnBtnAD();
            Frames(1);
        }
        EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Money(), before + c.times * offer);
        EXPECT_FALSE(IsOpen("OfflineWindow"));
    }
}
// Rewards were committed within the store's second, so a kill right after
// one lost it (an offline claim in 22 of 72 kills). Each is on disk when the
// frame that pays it ends, as a purchase is; the device clock stands still.
TEST_F(RewardFlowTest, EveryRewardIsOnDiskWhenTheFrameThatPaysItEnds) {
    const auto openOffline = [] {
        LocalSave::SetList("MinecarInfo_0_mineCarIndex", std::vector<int>{0, 1});
        LocalSave::SetInt64("OfflineDate", kNow - 7200);
    };
    // save fills the new store before the start, take claims the reward once the game runs, and
    // key names the stored value that must change when it is paid.
    const struct {
        const char* name;
        std::function<void()> save;  // before the start
        std::function<void()> take;
        const char* key;
    } cases[] = {
        {"offline, collected", openOffline, [] { OfflineWindow::Instance()->OnBtnGet(); }, "MONEY"},
        {"offline, twice after the advertisement", openOffline, [] { OfflineWindow::Instance()->OnBtnAD(); }, "MONEY"},
        {"the fly reward's coins",
         [] {},
         [] {
             IncomeWindow::Instance()->money = 2700;
             IncomeWindow::Instance()->ADClick();
         },
         "MONEY"},
        {"a free upgrade",
         [] {},
         [] { MainWindow::Instance()->bottomProxy->Dic.at(BottomCdt::MineCar)->ADClick(); },
         "CONTENTLEVEL_MineCar_0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        ISingleton::DestroyAll();
        TempDir dir;
        // The store with real files is needed here, since the test is about what has reached the
        // disk.
        PreferenceStore::Install(std::make_unique<SqlitePreferenceStore>(dir.path()));
        c.save();
        Boot();
        Cars().Wait = true;
        Frames(1);
        // Copies the value out, so that before keeps the old one while the store changes. A key
        // not yet stored gives nullopt, and its first appearance then counts as the payment.
        const auto held = [&] {
            const PreferenceValue* value = PreferenceStore::Current().Get(c.key);
            return value ? std::optional(*value) : std::nullopt;
        };
        const auto before = held();
        c.take();
        // The frame the tap falls in, then as many as the advertisement takes to pay.
        for (int frame = 0; frame == 0 || (frame < 60 * 20 && held() == before); ++frame) Frames(1);
        ASSERT_NE(held(), before) << "not paid";
        // A second store reads the same directory while the first is still installed. Closing the
        // first beforehand could write out what was pending and hide a late commit.
        SqlitePreferenceStore disk(dir.path());
        const PreferenceValue* onDisk = disk.Get(c.key);
        EXPECT_TRUE(onDisk && *onDisk == *held());
        // Removes the installed store while its directory still exists; dir is destroyed at the
        // end of this pass.
        PreferenceStore::Install(nullptr);
    }
}
}  // namespace
