/*
 * Runs the boost countdown on simulated time, with the test calling Update by hand after each
 * engine step. StartCount shows the node and takes a duration and an end action; Update then
 * rewrites the label as the seconds fall, and on the frame after zero it runs the action and hides
 * the node. Frame counts are exact because a step of 0.25 s has no rounding error in a float: 150
 * s are 600 ticks.
 */
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "ui/screens/BattleCountDown.h"

namespace {
class BattleCountDownTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        node = Node::Create("Boost");
        node->SetActive(false);
        label = Node::Create("Text", node)->AddComponent<Text>();
    }
    // The main window's per-frame step drives a countdown.
    void Tick(int frames, float dt = 0.25f) {
        for (int i = 0; i < frames; ++i) {
            Engine::Step(dt);
            countDown.Update();
        }
    }
    Node* node = nullptr;
    Text* label = nullptr;
    // Bound to no node at first; a test that runs it assigns a new countdown on the node that
    // SetUp made.
    BattleCountDown countDown{nullptr, CountDownCdt::Speed};
};

// Whole seconds are cut, not rounded: 149.75 becomes 149, which is 2 x 60 + 29. A last frame that
// overshoots to -0.01 must still show zero.
TEST(BattleCountDownText, ShowsMinutesAndSecondsTruncated) {
    const struct {
        float remaining;
        const char* shown;
    } cases[] = {
        {150, "02:30"},   {149.75f, "02:29"}, {149.01f, "02:29"}, {60, "01:00"},
        {39.9f, "00:39"}, {0.5f, "00:00"},    {0, "00:00"},       {-0.01f, "00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(BattleCountDown::FormatRemaining(c.remaining), c.shown) << c.remaining;
}

TEST_F(BattleCountDownTest, RunsItsEndActionOnTheFrameAfterTheTimeIsUp) {
    countDown = BattleCountDown(node, CountDownCdt::Speed);
    int ended = 0;
    countDown.StartCount(150, [&] { ++ended; });
    EXPECT_TRUE(node->activeSelf());
    Tick(1);
    EXPECT_EQ(label->text(), "02:29") << "the first tick";
    Tick(599);  // 150 s used up
    EXPECT_EQ(label->text(), "00:00");
    EXPECT_EQ(ended, 0);
    // At exactly zero the countdown is still running; only the next Update ends it.
    EXPECT_TRUE(countDown.CanGo);
    Tick(1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(countDown.CanGo);
    EXPECT_FALSE(node->activeSelf());
    Tick(10);
    EXPECT_EQ(ended, 1);
}

TEST_F(BattleCountDownTest, WritesItsTextOnlyWhenTheSecondShownChanges) {
    countDown = BattleCountDown(node, CountDownCdt::Speed);
    countDown.StartCount(150, [] {});
    Tick(1);
    ASSERT_EQ(label->text(), "02:29");
    // A mark in the label stays for as long as the countdown would write the same text over it.
    label->set_text("mark");
    // The first tick left 149.75 s. Three more reach 149.0, and the fourth reaches 148.75, where
    // the text changes.
    Tick(3);  // 149.0 s left: still 02:29
    EXPECT_EQ(label->text(), "mark");
    Tick(1);
    EXPECT_EQ(label->text(), "02:28");
    label->set_text("mark");
    countDown.StartCount(150, [] {});  // a restart shows 02:29 again, which it last wrote a second ago
    Tick(1);
    EXPECT_EQ(label->text(), "02:29");
}

TEST_F(BattleCountDownTest, ARestartReplacesTheDurationAndTheEndAction) {
    countDown = BattleCountDown(node, CountDownCdt::UpCar);
    std::vector<std::string> ended;
    countDown.StartCount(40, [&] { ended.push_back("first"); });
    Tick(1);
    EXPECT_EQ(label->text(), "00:39");
    // 101 ticks have used 25.25 s, so the first run would end 14.75 s from here. The 160 ticks
    // after the restart would reveal a duration or action that was not replaced.
    Tick(100);
    countDown.StartCount(40, [&] { ended.push_back("second"); });
    Tick(160);
    EXPECT_TRUE(ended.empty()) << "40 s from the restart";
    Tick(1);
    EXPECT_EQ(ended, std::vector<std::string>{"second"});
}

TEST_F(BattleCountDownTest, EndingAnIdleCountdownOnlyHidesItsNode) {
    countDown = BattleCountDown(node, CountDownCdt::Double);
    node->SetActive(true);
    // Nothing was started, so there is no end action to run and no text was ever written.
    countDown.EndCount();
    EXPECT_FALSE(node->activeSelf());
    EXPECT_FALSE(countDown.CanGo);
    EXPECT_EQ(label->text(), "");
}
}  // namespace
