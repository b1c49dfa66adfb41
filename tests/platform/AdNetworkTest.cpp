/*
 * Tests the simulated advertisement network: how its settings are parsed, when each kind is ready,
 * what its on-screen card shows and which events reach subscribers. An advertisement has to be
 * filled, by waiting out the fill delay or at once with SetFill(true), before Show accepts it.
 * While one shows, no kind is ready, and its events arrive in a later step than the call that ends
 * it. The fixture records those events in order in seen, so the tests compare whole sequences
 * instead of flags.
 */
#include "platform/Engine.h"
#include "platform/ads/AdNetwork.h"
#include "platform/render/Font.h"
#include "platform/render/TextLayout.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/services/Log.h"
#include "platform/services/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace {
// Each test starts with a freshly initialised network whose advertisements still have to load. The
// lambdas capture this and write to seen, so they must not be called after the fixture is gone.
class AdNetworkTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Components and assets have to be in place before Show builds the card, whose title,
        // countdown and button the tests look up by path.
        RegisterEngineComponents();
        UseAssets(RAILMINE_SOURCE_ASSETS);
        Net().Initialize();
        AdNetwork::Subscribe(Net().rewardedEarned, Delegate<>([this] { seen.push_back("earned"); }));
        AdNetwork::Subscribe(Net().rewardedClosed, Delegate<>([this] { seen.push_back("closed"); }));
        AdNetwork::Subscribe(Net().rewardedFailedToShow, Delegate<>([this] { seen.push_back("failed"); }));
        AdNetwork::Subscribe(Net().interstitialClosed, Delegate<>([this] { seen.push_back("inter closed"); }));
    }
    static AdNetwork& Net() { return AdNetwork::Current(); }
    // Turns seconds into frames at 60 a second. Adding 0.5 rounds to the nearest frame: a product
    // such as 5.1 * 60 may come out just under 306, and a plain cast would then lose a frame.
    static void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
    static Node* Card(const char* path) {
        // Searches from the root each time, since the card may not exist yet. The result is null
        // both without a card and for an unknown path.
        Node* card = Scene::Current().Find("AdCard");
        return card ? card->Find(path) : nullptr;
    }
    std::vector<std::string> seen;
};

TEST(AdNetworkSettings, ReadsNamedSecondsAndKeepsDefaultsForWhatIsBad) {
    LogCapture log;
    const AdNetworkSettings s = AdNetworkSettings::Parse(
        "# comment\nfillDelay 0.5\n\nrewardedSeconds\t30  # a long one\ninterstitialSeconds -1\n"
        "interstitialInterval soon\nbannerSeconds 3\n",
        "Config/AdNetwork");
    EXPECT_EQ(s.fillDelay, 0.5f);
    EXPECT_EQ(s.rewardedSeconds, 30);
    // A bad value leaves the default in place and does not stop the parsing of later lines.
    EXPECT_EQ(s.interstitialSeconds, 5);
    EXPECT_EQ(s.interstitialInterval, 60);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{
                  "Config/AdNetwork:5: 'interstitialSeconds' needs a number of seconds, not '-1'; keeping 5",
                  "Config/AdNetwork:6: 'interstitialInterval' needs a number of seconds, not 'soon'; keeping 60",
                  "Config/AdNetwork:7: unknown setting 'bannerSeconds' ignored"}));
}

// "rewardedSeconds 1e10" was taken: the countdown showed -2147483648 (a float
// to int overflow), never reached 0, and the card took every tap for good.
TEST(AdNetworkSettings, EachSettingHasARangeAndKeepsItsDefaultPastIt) {
    // The limits themselves are allowed: 600 and 0 are taken, 600.5 is not. 1e30 is a number out
    // of range, while inf is not accepted as a number at all, hence the different wording. field
    // is a pointer to member, so one loop can read whichever setting the line names.
    const struct {
        const char* line;
        float AdNetworkSettings::*field;
        float kept;
        const char* warning;  // none: taken
    } cases[] = {
        {"rewardedSeconds 1e10", &AdNetworkSettings::rewardedSeconds, 15,
         "Config/AdNetwork:1: 'rewardedSeconds' takes 0 to 600 seconds, not '1e10'; keeping 15"},
        {"rewardedSeconds 600", &AdNetworkSettings::rewardedSeconds, 600, nullptr},
        {"rewardedSeconds 0", &AdNetworkSettings::rewardedSeconds, 0, nullptr},
        {"interstitialSeconds 600.5", &AdNetworkSettings::interstitialSeconds, 5,
         "Config/AdNetwork:1: 'interstitialSeconds' takes 0 to 600 seconds, not '600.5'; keeping 5"},
        {"fillDelay 3601", &AdNetworkSettings::fillDelay, 2,
         "Config/AdNetwork:1: 'fillDelay' takes 0 to 3600 seconds, not '3601'; keeping 2"},
        {"fillDelay 3600", &AdNetworkSettings::fillDelay, 3600, nullptr},
        {"interstitialInterval 1e30", &AdNetworkSettings::interstitialInterval, 60,
         "Config/AdNetwork:1: 'interstitialInterval' takes 0 to 86400 seconds, not '1e30'; keeping 60"},
        {"interstitialInterval 86400", &AdNetworkSettings::interstitialInterval, 86400, nullptr},
        {"rewardedSeconds inf", &AdNetworkSettings::rewardedSeconds, 15,
         "Config/AdNetwork:1: 'rewardedSeconds' needs a number of seconds, not 'inf'; keeping 15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        LogCapture log;
        const AdNetworkSettings s = AdNetworkSettings::Parse(c.line, "Config/AdNetwork");
        EXPECT_EQ(s.*(c.field), c.kept);
        // A case without a warning expects an empty list, so a value that is taken must also be
        // taken silently.
        EXPECT_EQ(log.Texts(LogLevel::Warning),
                  c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
    }
}

TEST_F(AdNetworkTest, LoadsEachKindAfterTheFillDelayAndAgainAfterUse) {
    EXPECT_FALSE(Net().IsReady(AdKind::Rewarded));
    // 1.9 s and then 2.1 s straddle the default fill delay of 2 s without depending on the exact
    // frame.
    Seconds(1.9);
    EXPECT_FALSE(Net().IsReady(AdKind::Interstitial));
    Seconds(0.2);
    EXPECT_TRUE(Net().IsReady(AdKind::Rewarded));
    EXPECT_TRUE(Net().IsReady(AdKind::Interstitial));
    ASSERT_TRUE(Net().Show(AdKind::Interstitial));
    EXPECT_FALSE(Net().IsReady(AdKind::Rewarded)) << "one advertisement on screen at a time";
    EXPECT_FALSE(Net().Show(AdKind::Rewarded));
    // Just past the 5 s of an interstitial, which here closes by itself. Its replacement took 2 s
    // to load in the meantime, so it is ready with no further wait.
    Seconds(5.1);
    EXPECT_EQ(seen, std::vector<std::string>{"inter closed"});
    EXPECT_TRUE(Net().IsReady(AdKind::Rewarded));
    EXPECT_TRUE(Net().IsReady(AdKind::Interstitial)) << "reloaded while the first one showed";
}

TEST_F(AdNetworkTest, TheCardCountsDownThenOffersItsCloseButton) {
    // With this off the card stays up after the countdown until OnCloseClick, which lets the test
    // see the finished card. SetFill(true) makes the advertisement ready without the 2 s wait.
    Net().closeWhenDone = false;
    Net().SetFill(true);
    ASSERT_TRUE(Net().Show(AdKind::Rewarded));
    ASSERT_NE(Card("Card/Countdown/Text"), nullptr);
    EXPECT_TRUE(Scene::Current().Find("AdCard")->activeInHierarchy());
    Seconds(1.5);
    // 13.5 of the 15 s are left and the text shows 14, so the countdown rounds up.
    EXPECT_EQ(Card("Card/Countdown/Text")->GetComponent<Text>()->text(), "14");
    EXPECT_FALSE(Card("Card/Close")->activeSelf());
    Net().OnCloseClick();
    EXPECT_TRUE(Net().IsShowing()) << "no closing before the end";
    // 15.5 s in all, past the end. The reward is held back until the card is closed, which is why
    // seen is still empty below.
    Seconds(14);
    EXPECT_TRUE(Card("Card/Close")->activeSelf());
    EXPECT_FALSE(Card("Card/Countdown")->activeSelf());
    EXPECT_TRUE(seen.empty());
    Net().OnCloseClick();
    EXPECT_FALSE(Scene::Current().Find("AdCard")->activeSelf());
    EXPECT_TRUE(seen.empty()) << "events come in the next step, never inside the call";
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"earned", "closed"}));
}

// The close button once overlapped the card's title; it sits on the card's
// corner now, clear of the title's letters and on the screen, at every
// portrait shape the game fills.
TEST_F(AdNetworkTest, TheCloseButtonKeepsClearOfTheTitleAtEveryPortraitShape) {
    ASSERT_TRUE(Font::Instance().available());
    const glm::ivec2 screens[] = {{750, 1334}, {450, 800}, {1080, 2520}, {1536, 2048}, {1242, 2688}};
    for (const glm::ivec2& size : screens) {
        // Names the screen in any failure, as the same checks run for five sizes.
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        Screen::SetSize(size.x, size.y);
        Net().closeWhenDone = false;
        Net().SetFill(true);
        ASSERT_TRUE(Net().Show(AdKind::Interstitial));
        // Past the 5 s of the interstitial, so the close button has replaced the countdown.
        Seconds(6);
        ASSERT_TRUE(Card("Card/Close")->activeInHierarchy());
        const std::optional<Rect> close = Card("Card/Close")->GetComponent<RectTransform>()->screenRect();
        const Node* titleNode = Card("Card/Title");
        const std::optional<Rect> box = titleNode->GetComponent<RectTransform>()->screenRect();
        // screenRect may return nothing, and both results are dereferenced from here on.
        ASSERT_TRUE(close && box);
        // The title's letters as laid out, from canvas units to pixels.
        const Text& title = *titleNode->GetComponent<Text>();
        const Rect local = titleNode->GetComponent<RectTransform>()->rect();
        // Pixels per canvas unit, taken from the title's width in both. If the box is 600 pixels
        // for 300 units, scale is 2 and a letter 10 units from the left edge starts 20 pixels into
        // the box.
        const float scale = box->size().x / local.size().x;
        const TextLayout layout = LayOutText(title, local, scale);
        ASSERT_FALSE(layout.glyphs.empty());
        // Starts inside out, so the first glyph sets all four sides and later ones only widen
        // them. The letters are measured rather than the title's box, which may be larger than its
        // text.
        Rect letters{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (const LaidGlyph& g : layout.glyphs) {
            letters.min = glm::min(letters.min, box->min + (g.rect.min - local.min) * scale);
            letters.max = glm::max(letters.max, box->min + (g.rect.max - local.min) * scale);
        }
        // Two rectangles are apart once one begins where the other ends on either axis, so passing
        // one of the two comparisons is enough.
        EXPECT_TRUE(close->min.x >= letters.max.x || close->min.y >= letters.max.y)
            << "close " << close->min.x << "," << close->min.y << " letters end at " << letters.max.x << ","
            << letters.max.y;
        EXPECT_GE(close->min.x, 0);
        EXPECT_GE(close->min.y, 0);
        EXPECT_LE(close->max.x, static_cast<float>(size.x));
        EXPECT_LE(close->max.y, static_cast<float>(size.y));
        // Closes the card and lets the next frame deliver its event, so that Show is accepted
        // again for the next size.
        Net().OnCloseClick();
        Frames(1);
    }
}

TEST_F(AdNetworkTest, ScriptedOutcomesReachTheirEvents) {
    // Rewarded runs 15 s, so a planned Complete is over by 15.1 s and CloseEarly by 7.6 s, about
    // half way. Planned while the card already shows, either one ends it within 0.1 s. Closing
    // early gives no earned event, and a failure gives neither earned nor closed.
    const struct {
        AdOutcome plan;
        bool whileShowing;
        double after;
        std::vector<std::string> events;
    } cases[] = {
        {AdOutcome::Complete, false, 15.1, {"earned", "closed"}},
        {AdOutcome::Complete, true, 0.1, {"earned", "closed"}},
        {AdOutcome::CloseEarly, false, 7.6, {"closed"}},
        {AdOutcome::CloseEarly, true, 0.1, {"closed"}},
        {AdOutcome::Fail, false, 0.1, {"failed"}},
    };
    for (const auto& c : cases) {
        seen.clear();
        Net().SetFill(true);
        if (!c.whileShowing) Net().Plan(c.plan);
        // Show returns true even for a planned failure; the failure is reported through its event.
        ASSERT_TRUE(Net().Show(AdKind::Rewarded));
        if (c.whileShowing) Net().Plan(c.plan);
        Seconds(c.after);
        EXPECT_EQ(seen, c.events) << static_cast<int>(c.plan) << " " << c.whileShowing;
        EXPECT_FALSE(Net().IsShowing());
    }
}

TEST_F(AdNetworkTest, UnreadyHoldsEveryAdvertisementBackUntilReady) {
    Net().SetFill(false);
    // Five times the default fill delay, so waiting alone does not bring an advertisement back.
    // SetFill(true) then makes it ready at once.
    Seconds(10);
    EXPECT_FALSE(Net().IsReady(AdKind::Rewarded));
    EXPECT_FALSE(Net().Show(AdKind::Interstitial));
    Net().SetFill(true);
    EXPECT_TRUE(Net().IsReady(AdKind::Rewarded));
}
// A subscriber is one of the engine's listeners: freed without leaving, it is
// skipped with a warning; left through its subscriptions, it hears no more.
TEST_F(AdNetworkTest, AFreedSubscriberIsSkippedAndOneThatLeftHearsNothing) {
    // Deriving from Lifetime is what lets the network notice that a listener's object has been
    // freed.
    struct Subscriber : Lifetime {
        int closes = 0;
        void OnClose() { ++closes; }
    };
    auto freed = std::make_unique<Subscriber>();
    Subscriber left;
    Subscriptions leaving;
    AdNetwork::Subscribe(Net().interstitialClosed, Delegate<>(freed.get(), &Subscriber::OnClose));
    // Passing leaving records the subscription there, so RemoveAll can undo it later. The one for
    // freed has no such record and stays in the list when its object dies.
    AdNetwork::Subscribe(Net().interstitialClosed, Delegate<>(&left, &Subscriber::OnClose), leaving);
    Seconds(2.1);
    ASSERT_TRUE(Net().Show(AdKind::Interstitial));
    Seconds(5.1);
    EXPECT_EQ(freed->closes, 1);
    EXPECT_EQ(left.closes, 1);

    // Two ways to go: one object is destroyed while still subscribed, the other unsubscribes and
    // lives on. Only the first may cause a warning.
    freed.reset();
    leaving.RemoveAll();
    LogCapture log;
    // Ready without a wait, because the next interstitial loaded while the first one showed.
    ASSERT_TRUE(Net().Show(AdKind::Interstitial));
    Seconds(5.1);
    EXPECT_EQ(left.closes, 1);
    // The fixture's own listener hears both closings, so dropping the freed one does not stop the
    // event from reaching the rest.
    EXPECT_EQ(seen, (std::vector<std::string>{"inter closed", "inter closed"}));
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"AdNetwork: dropped a listener of a freed Subscriber, which was never removed"});
}

// The card is kept alive across scenes and outlives a reset network: its
// close button must not reach the network that made it.
TEST_F(AdNetworkTest, TheCardsCloseButtonLetsGoOfANetworkThatIsReset) {
    Seconds(2.1);
    ASSERT_TRUE(Net().Show(AdKind::Rewarded));
    ASSERT_NE(Card("Card/Close"), nullptr);
    // Kept across the Reset below, which works because the button belongs to the card and not to
    // the network.
    auto* close = Card("Card/Close")->GetComponent<Button>();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->onClick().listenerCount(), 1);
    // Resets while the card is still showing, the case in which the button could outlive its
    // target. The count falling from 1 to 0 shows that the network took its own listener off.
    AdNetwork::Reset();
    EXPECT_EQ(close->onClick().listenerCount(), 0);
    close->onClick().Invoke();  // once a call into the freed network
    EXPECT_FALSE(Net().IsShowing());
}
}  // namespace
