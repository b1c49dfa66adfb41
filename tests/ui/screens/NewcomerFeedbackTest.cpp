// What answers a newcomer's first taps and rewards on the main screen: a grey
// bottom button says "not yet" (a wiggle, a low click, the money missing where
// the price stands) and buys nothing; the double-speed boost shows beside the
// income; every rewarded advertisement sounds as it pays.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "economy/AutoRewardMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/InfoMainMgr.h"
#include "fx/SoundMgr.h"
#include "game/Launch.h"
#include "platform/ads/AdNetwork.h"
#include "platform/audio/AudioOutput.h"
#include "platform/input/Input.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "ui/screens/MainWindow.h"
#include "platform/services/DeviceClock.h"
#include "save/LocalSave.h"
#include "ui/base/WindowMgr.h"
#include "ui/screens/NotYetNudge.h"
#include "ui/screens/OfflineWindow.h"
#include "ui/screens/RewardAd.h"

namespace {
// The clips the game asked the sound output for, by name.
struct ClipLog : AudioOutput {
    // Points at the fixture's list and does not own it, so the list has to outlive the installed
    // output.
    std::vector<std::string>* played;
    explicit ClipLog(std::vector<std::string>* log) : played(log) {}
    // Nothing is played. The path is noted and the new length of the list serves as the voice, so
    // the first is 1 and no two clips in a list share one.
    Voice Play(const std::string& path, float, bool) override {
        played->push_back(path);
        return static_cast<Voice>(played->size());
    }
    void Stop(Voice) override {}
    void SetVolume(Voice, float) override {}
};

class NewcomerFeedbackTest : public EngineFixture {
protected:
    // The log is emptied and installed before Boot, so clips from the scene's start are recorded
    // too. Tests therefore count one clip by name and not the whole list.
    void SetUp() override {
        EngineFixture::SetUp();
        UseAssets(RAILMINE_SOURCE_ASSETS);
        played.clear();
        AudioOutput::Install(std::make_unique<ClipLog>(&played));
    }
    // The output goes first, while the list it writes to still exists, and the assets root is
    // reset last, once the engine is down.
    void TearDown() override {
        AudioOutput::Install(nullptr);
        EngineFixture::TearDown();
        UseAssets({});
    }
    void Boot() {
        PreferenceStore::Current().SetInt("TutorialID", 4);
        LoadFirstScene();
        Frames(1);
        window = MainWindow::Instance();
        ASSERT_NE(window, nullptr);
    }
    static void SetMoney(double money) { CurrencyMgr::Instance().AddMoney(money - CurrencyMgr::Instance().Money()); }
    ContentView& Button(BottomCdt cdt) const { return *window->bottomProxy->Dic.at(cdt); }
    // Press and release fall in separate frames, so the input system sees both. Whatever lies on
    // top at the node's centre receives the tap, a grey cover included.
    static void Tap(const Node* node) {
        Input::FeedMouseMove(node->GetComponent<RectTransform>()->screenRect()->center());
        Input::FeedMouseButton(0, true);
        Frames(1);
        Input::FeedMouseButton(0, false);
        Frames(1);
    }
    int Played(const std::string& clip) const { return static_cast<int>(std::count(played.begin(), played.end(), clip)); }

    std::vector<std::string> played;
    MainWindow* window = nullptr;
};

TEST_F(NewcomerFeedbackTest, ATapOnAGreyButtonSaysNotYetAndBuysNothing) {
    Boot();
    SetMoney(12);  // the next car costs 20
    ContentView& car = Button(BottomCdt::MineCar);
    ASSERT_TRUE(car.transGrey->activeInHierarchy());
    Node* button = car.ObjGo.get();
    // The pose is taken before the tap, so the test can tell that the button moves and later that
    // it comes back exactly.
    const glm::quat rest = button->localRotation();
    Tap(button);

    EXPECT_EQ(CurrencyMgr::Instance().Money(), 12);
    EXPECT_EQ(InfoMainMgr::Instance().Track(BottomCdt::MineCar)->Level(), 0);
    EXPECT_EQ(Played("Sound/nope"), 1);
    const NotYetNudge* nudge = car.transGrey->GetComponent<NotYetNudge>();
    ASSERT_NE(nudge, nullptr);
    ASSERT_NE(nudge->shortfallText(), nullptr);
    EXPECT_TRUE(nudge->shortfallText()->node()->activeInHierarchy());
    // Money less price: 12 - 20 = -8.
    EXPECT_EQ(nudge->shortfallText()->text(), "-8");
    // The price is hidden through its alpha while its node stays as it is, which is why the end of
    // the nudge is checked on the colour as well.
    EXPECT_EQ(car.txtCoin->color().w, 0) << "the shortfall stands where the price was";
    EXPECT_NE(button->localRotation(), rest) << "the button wiggles";

    // Still short of 20, so the nudge goes on and its figure changes to 15 - 20 = -5.
    SetMoney(15);
    Frames(1);
    EXPECT_EQ(nudge->shortfallText()->text(), "-5") << "it follows the money";
    // The showing time turned into frames at 60 a second, with two to spare for rounding and for
    // the last update.
    Frames(static_cast<int>(NotYetNudge::kShowSeconds * 60) + 2);
    EXPECT_FALSE(nudge->shortfallText()->node()->activeInHierarchy());
    EXPECT_EQ(car.txtCoin->color().w, 1);
    EXPECT_EQ(car.txtCoin->text(), "20");
    EXPECT_EQ(button->localRotation(), rest);
    EXPECT_TRUE(window->node()->activeInHierarchy()) << "no window opens";
}

TEST_F(NewcomerFeedbackTest, TheNudgeEndsWhenTheMoneyArrivesAndAFullTrackStaysQuiet) {
    Boot();
    SetMoney(12);
    ContentView& car = Button(BottomCdt::MineCar);
    const glm::quat rest = car.ObjGo->localRotation();
    Tap(car.ObjGo.get());
    SetMoney(20);  // affordable: the cover goes, and the nudge with it
    // One frame is far less than the nudge's own time, so it must have ended because the cover
    // went and not because it ran out.
    Frames(1);
    EXPECT_FALSE(car.transGrey->activeInHierarchy());
    EXPECT_EQ(car.txtCoin->color().w, 1);
    EXPECT_EQ(car.ObjGo->localRotation(), rest);

    InfoMainMgr::Instance().Track(BottomCdt::AddRoute)->set_Level(6);  // the first railway's last excavator
    SetMoney(1);
    ContentView& route = Button(BottomCdt::AddRoute);
    ASSERT_TRUE(route.transGrey->activeInHierarchy());
    // The tap on the car has already played this clip once, so the check compares counts instead
    // of expecting zero.
    const int before = Played("Sound/nope");
    Tap(route.ObjGo.get());
    EXPECT_EQ(Played("Sound/nope"), before) << "nothing is missing at the maximum";
    const NotYetNudge* nudge = route.transGrey->GetComponent<NotYetNudge>();
    ASSERT_NE(nudge, nullptr);
    // The component is there on the full track as well, but its countdown was never started.
    EXPECT_EQ(nudge->secondsLeft(), 0);
}

TEST_F(NewcomerFeedbackTest, TheSpeedBoostShowsBesideTheIncomeWhileItRuns) {
    Boot();
    Node* badge = window->node()->Find("bg/Coin/Income/SpeedMark/Badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->activeInHierarchy());
    // Kept for comparison, since the boost adds a badge and must leave the income figure as it is.
    const std::string income = window->txtIncome->text();
    AutoRewardMgr::Instance().IsBoost = true;
    // The flag is set without any message, so the badge needs a frame to notice it, both here and
    // when the boost ends.
    Frames(1);
    EXPECT_TRUE(badge->activeInHierarchy());
    EXPECT_EQ(badge->Find("Text")->GetComponent<Text>()->text(), "x2 speed");
    EXPECT_EQ(window->txtIncome->text(), income) << "the figure stays";
    AutoRewardMgr::Instance().IsBoost = false;
    Frames(1);
    EXPECT_FALSE(badge->activeInHierarchy());
}

TEST_F(NewcomerFeedbackTest, ARewardedAdvertisementSoundsAsItPays) {
    Boot();
    AdNetwork::Current().SetFill(true);
    Frames(1);
    int paid = 0;
    ASSERT_TRUE(ShowRewardOrTip("VipCar", [&] { ++paid; }));
    // The advertisement has only just started. Neither the payment nor its sound may come before
    // it has run to its end.
    EXPECT_EQ(Played("Sound/reward"), 0);
    // The advertisement's length plus half a second of slack, turned into frames at 60 a second.
    Frames(static_cast<int>((AdNetwork::Current().settings().rewardedSeconds + 0.5) * 60));
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(Played("Sound/reward"), 1);
}
// The offline pay sounds as it lands, collected plain or doubled by an advertisement: once either way.
TEST_F(NewcomerFeedbackTest, TheOfflinePaySoundsOnceAsItLands) {
    constexpr int64_t kNow = 1767225600;
    for (const bool doubled : {false, true}) {
        SCOPED_TRACE(doubled);
        // The test framework has already run SetUp once, so each pass closes that state before
        // opening a new one. SetUp also empties the clip log, which lets each pass expect exactly
        // one sound.
        TearDown();
        SetUp();
        // The clock, the saved cars and the saved date are all in place before Boot, because the
        // offline pay is worked out as the game starts.
        DeviceClock::Install(std::make_unique<ManualDeviceClock>(DeviceClock::TimePoint(std::chrono::seconds(kNow))));
        LocalSave::SetList("MinecarInfo_0_mineCarIndex", std::vector<int>{0, 1});
        // Ten minutes away by the installed clock, whatever the machine's real time is.
        LocalSave::SetInt64("OfflineDate", kNow - 600);
        Boot();
        AdNetwork::Current().SetFill(true);
        Frames(1);
        OfflineWindow* offline = OfflineWindow::Instance();
        ASSERT_NE(offline, nullptr);
        const double before = CurrencyMgr::Instance().Money();
        if (doubled) {
            // This way pays only after the advertisement, so its full length has to pass. The
            // plain button pays within one frame.
            offline->OnBtnAD();
            Frames(static_cast<int>((AdNetwork::Current().settings().rewardedSeconds + 0.5) * 60));
        } else {
            offline->OnBtnGet();
            Frames(1);
        }
        EXPECT_GT(CurrencyMgr::Instance().Money(), before);
        EXPECT_EQ(Played("Sound/reward"), 1);
        // Removes the manual clock within the loop, so neither the next pass nor a later test
        // starts with it.
        DeviceClock::Install(nullptr);
    }
}
}  // namespace
