/*
 * Runs AdManager against the engine's AdNetwork and checks when advertisements show, what they pay
 * and what they report. A test starts the manager, steps game time by frames, and reads the
 * outcome from the manager, the stored counts, the captured log and the captured events.
 * Countdowns and delayed callbacks move on only while frames run, so time must be stepped past
 * them before a reward or a close can be expected. Saved values are written before the start, so
 * that the manager finds them when it loads.
 */
#include "ads/AdManager.h"
#include "platform/Engine.h"
#include "platform/ads/AdNetwork.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/Analytics.h"
#include "platform/services/Log.h"
#include "platform/services/Time.h"
#include "support/EngineFixture.h"

namespace {
// The shipped network settings: rewarded 15 s, interstitial 5 s, interval 60 s.
class AdManagerTest : public EngineFixture {
protected:
    // The base fixture is set up first; components and assets must then be in place before a test
    // first asks for the manager.
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterEngineComponents();
        UseAssets(RAILMINE_SOURCE_ASSETS);
    }
    // Looks the instance up on each call instead of keeping a reference, which would dangle in the
    // test that destroys the singletons between its cases.
    AdManager& Ads() { return *AdManager::Instance(); }
    AdNetwork& Network() { return AdNetwork::Current(); }
    // SetFill(true) makes advertisements available without the loading wait. A test that needs
    // them missing calls Init itself, as one frame after Init alone nothing has loaded.
    void Start() {
        Ads().Init();
        Network().SetFill(true);
        Frames(1);
    }
    // Converts to frames at 60 a second. Adding 0.5 before the cast rounds to the nearest frame,
    // so 5.1 s is 306 frames.
    static void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
    // The start of the log line for a skipped interstitial. It carries both conditions: here
    // interstitials are not switched off, and the interval has not passed.
    static constexpr const char* kSkip = "【Skip Inter! IsRemoveAD_False:InterTime_False";
};

TEST_F(AdManagerTest, InterstitialsKeepTheirIntervalOfPlay) {
    Start();
    ASSERT_EQ(Ads().InterInterval(), 60);
    EXPECT_TRUE(Ads().isReadyInterTime) << "ready on the first frame after start";
    Ads().ShowInterstitialAD();
    EXPECT_TRUE(Network().IsShowing());
    EXPECT_TRUE(Ads().IsPlayingAD);
    EXPECT_EQ(PreferenceStore::Current().GetInt("PLAYER_INTERSTITIAL_AD_COUNT"), 1);
    Seconds(6);  // its countdown ends and it closes
    EXPECT_FALSE(Network().IsShowing());
    EXPECT_FALSE(Ads().IsPlayingAD);

    Seconds(10);
    LogCapture log;
    Ads().ShowInterstitialAD();
    EXPECT_FALSE(Network().IsShowing());
    EXPECT_TRUE(log.Contains(LogLevel::Info, kSkip));

    Seconds(60);  // a full interval since the close
    Ads().ShowInterstitialAD();
    EXPECT_TRUE(Network().IsShowing());
    // Two, although three were asked for: the skipped request does not count.
    EXPECT_EQ(Ads().InterstitialAdCount(), 2);
}

TEST_F(AdManagerTest, APaidRewardRestartsTheInterstitialTimer) {
    Start();
    int paid = 0;
    Ads().ShowRewardAD("DoubleSpeed", [&] { ++paid; });
    Seconds(16);
    ASSERT_EQ(paid, 1);
    // The interstitial was ready at the start, so a skip 5 s after the reward can only come from
    // the timer being restarted.
    Seconds(5);
    LogCapture log;
    Ads().ShowInterstitialAD();
    EXPECT_TRUE(log.Contains(LogLevel::Info, kSkip));
    EXPECT_FALSE(Network().IsShowing());
}

TEST_F(AdManagerTest, AMissingInterstitialKeepsTheChanceAndReportsOncePerFiveSeconds) {
    Ads().Init();
    Network().SetFill(false);
    Frames(1);
    AnalyticsCapture events;
    Ads().ShowInterstitialAD();
    // Two seconds is inside the five-second limit on reports, so two failed requests leave one
    // event. The interval is not used up either, and the next request shows as soon as there is
    // fill.
    Seconds(2);
    Ads().ShowInterstitialAD();
    EXPECT_EQ(events.Ids(), std::vector<std::string>{"ad_Total_Interstitial_Not_Load"});
    EXPECT_TRUE(Ads().isReadyInterTime);
    Network().SetFill(true);
    Ads().ShowInterstitialAD();
    EXPECT_TRUE(Network().IsShowing());
}

TEST_F(AdManagerTest, SwitchedOffInterstitialsNeverShowAndTheTimerStands) {
    PreferenceStore::Current().SetInt("REMOVE_NO_KEY", 1);
    Start();
    // Twice the interval, long enough for a running timer to have become ready.
    Seconds(120);
    EXPECT_FALSE(Ads().isReadyInterTime);
    EXPECT_EQ(Ads().curInterTime, 60) << "the start value, never advanced";
    LogCapture log;
    Ads().ShowInterstitialAD();
    EXPECT_FALSE(Network().IsShowing());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "【Skip Inter! IsRemoveAD_True:InterTime_False"));
}

TEST_F(AdManagerTest, RemoveAdsPersistsTheSwitch) {
    Start();
    LogCapture log;
    Ads().RemoveAds();
    EXPECT_TRUE(Ads().IsRemoveAD());
    EXPECT_EQ(PreferenceStore::Current().GetInt("REMOVE_NO_KEY"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "【Remove Inter AD Success!"));
}

TEST_F(AdManagerTest, TheDoneCallbackRunsOnceATenthOfASecondAfterTheReward) {
    Start();
    double rewardedAt = -1, paidAt = -1;
    int paid = 0;
    // Notes when the network grants the reward, to measure the manager's own delay from there.
    // Callbacks run on frames, so the 0.1 s may be off by one frame.
    AdNetwork::Subscribe(Network().rewardedEarned, Delegate<>([&] { rewardedAt = Time::time(); }));
    AnalyticsCapture events;
    Ads().ShowRewardAD("Income", [&] {
        ++paid;
        paidAt = Time::time();
    });
    EXPECT_EQ(Ads().AdName, "Income");
    Seconds(20);
    EXPECT_EQ(paid, 1);
    EXPECT_NEAR(paidAt - rewardedAt, 0.1, 1.0 / 60 + 1e-6);
    EXPECT_EQ(Ads().AdName, "");
    EXPECT_FALSE(Ads().IsPlayingAD);
    EXPECT_EQ(PreferenceStore::Current().GetInt("PLAYER_AD_COUNT"), 1);
    // The order matters: the count is raised, and its milestone reported, before the reward is
    // reported as done.
    EXPECT_EQ(events.Ids(), (std::vector<std::string>{"ad_Income_Reward_BtnClick", "ad_Income_Reward_Showed",
                                                      "ad_Reward_Count_1", "ad_Income_Reward_Done"}));
}

TEST_F(AdManagerTest, AnAdvertisementNotWatchedOrNotShownPaysNothing) {
    // Closing early calls neither callback, while a failure calls the second one once. Both report
    // the advertisement as showed, so that event alone does not prove it was watched.
    const struct {
        AdOutcome outcome;
        std::vector<std::string> events;
        int failed;
    } cases[] = {
        {AdOutcome::CloseEarly, {"ad_VipCar_Reward_BtnClick", "ad_VipCar_Reward_Showed"}, 0},
        {AdOutcome::Fail, {"ad_VipCar_Reward_BtnClick", "ad_VipCar_Reward_Showed", "ad_VipCar_Reward_FailedShow"}, 1},
    };
    for (const auto& c : cases) {
        // Each case starts with a new engine and a new manager, so the outcome planned for one
        // cannot reach the next.
        Engine::Reset();
        ISingleton::DestroyAll();
        Start();
        Network().Plan(c.outcome);
        int paid = 0, failed = 0;
        AnalyticsCapture events;
        Ads().ShowRewardAD(
            "VipCar", [&] { ++paid; }, [&] { ++failed; });
        Seconds(20);
        EXPECT_EQ(paid, 0);
        EXPECT_EQ(failed, c.failed);
        EXPECT_FALSE(Ads().IsPlayingAD);
        EXPECT_EQ(Ads().RewardAdCount(), 0);
        EXPECT_EQ(events.Ids(), c.events);
    }
}

TEST_F(AdManagerTest, NoRewardedAdvertisementCallsNothingAndReportsOncePerFiveSeconds) {
    Ads().Init();
    Frames(1);  // the network has loaded nothing yet
    AnalyticsCapture events;
    int calls = 0;
    Ads().ShowRewardAD(
        "Offline", [&] { ++calls; }, [&] { ++calls; });
    // The second request comes in the same frame. Its click is reported again, but the two events
    // for a missing advertisement are held back.
    Ads().ShowRewardAD("Offline", [&] { ++calls; });
    EXPECT_FALSE(Network().IsShowing());
    EXPECT_EQ(events.Ids(), (std::vector<std::string>{"ad_Offline_Reward_BtnClick", "ad_Total_Reward_Not_Load",
                                                      "ad_Offline_Reward_Not_Load", "ad_Offline_Reward_BtnClick"}));
    // Without fill the network stays empty during the wait, so the third request fails as well:
    // one click and two events for the missing advertisement.
    Network().SetFill(false);
    Seconds(5.1);
    events.Clear();
    Ads().ShowRewardAD("Offline", [&] { ++calls; });
    EXPECT_EQ(events.Ids().size(), 3u) << "reported again after five seconds";
    EXPECT_EQ(calls, 0);
}

TEST_F(AdManagerTest, MilestoneCountsReportOneSocialEventEach) {
    Start();
    AnalyticsCapture events;
    // Only 1, 5, 10, 15 and 20 are milestones on this stretch; 21 shows that nothing follows the
    // last one.
    for (int count = 1; count <= 21; ++count) Ads().set_RewardAdCount(count);
    Ads().set_InterstitialAdCount(5);
    Ads().set_InterstitialAdCount(2);
    EXPECT_EQ(events.Ids(),
              (std::vector<std::string>{"ad_Reward_Count_1", "ad_Reward_Count_5", "ad_Reward_Count_10",
                                        "ad_Reward_Count_15", "ad_Reward_Count_20", "ad_Interstitial_Count_5"}));
    for (const AnalyticsEvent& event : events.Events()) EXPECT_EQ(event.kind, AnalyticsKind::Custom);
}

TEST_F(AdManagerTest, CountsAreLoadedFromTheirKeys) {
    PreferenceStore::Current().SetInt("PLAYER_AD_COUNT", 4);
    PreferenceStore::Current().SetInt("PLAYER_INTERSTITIAL_AD_COUNT", 9);
    Start();
    AnalyticsCapture events;
    Ads().ShowRewardAD("DoubleMoney", [] {});
    Seconds(16);
    EXPECT_EQ(Ads().RewardAdCount(), 5);
    EXPECT_EQ(Ads().InterstitialAdCount(), 9);
    // The loaded 4 becomes 5, a milestone, and its event comes third, after the click and the
    // showing.
    EXPECT_EQ(events.Ids()[2], "ad_Reward_Count_5");
}

// The counts once wrapped to -2147483648, and a saved -1 played as it was.
TEST_F(AdManagerTest, CountsStopAtTheLargestIntAndANegativeOnePlaysAsNoneUntilWritten) {
    PreferenceStore& store = PreferenceStore::Current();
    store.SetInt("PLAYER_AD_COUNT", 2147483647);
    store.SetInt("PLAYER_INTERSTITIAL_AD_COUNT", -1);
    LogCapture log;
    Start();
    EXPECT_EQ(Ads().InterstitialAdCount(), 0);
    // Loading replaces the bad count in memory only. The stored -1 stays until the first
    // interstitial writes 0 + 1 over it.
    EXPECT_EQ(store.GetInt("PLAYER_INTERSTITIAL_AD_COUNT"), -1);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"AdManager: \"PLAYER_INTERSTITIAL_AD_COUNT\" holds -1, which is not a count "
                                        "from 0 to 2147483647; playing 0"}));
    Ads().ShowInterstitialAD();
    EXPECT_EQ(store.GetInt("PLAYER_INTERSTITIAL_AD_COUNT"), 1);
    Seconds(6);
    Ads().ShowRewardAD("DoubleMoney", [] {});
    Seconds(16);
    // The reward is still paid at the largest int; the count stays there, since one more would
    // overflow.
    EXPECT_EQ(Ads().RewardAdCount(), 2147483647);
    EXPECT_EQ(store.GetInt("PLAYER_AD_COUNT"), 2147483647);
}
}  // namespace
