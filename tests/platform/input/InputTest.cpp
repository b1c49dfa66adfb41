/*
 * Checks that mouse, touch and key input handed to the Input::Feed calls waits until a frame
 * starts and only then shows in the getters. The tests feed, run Frames(1) and read back, so the
 * number of frames between a feed and its check matters. One-frame facts, such as a press or an
 * ended touch, are gone one frame later, while a held button or a resting finger stays.
 */
#include "platform/input/Input.h"
#include "platform/services/Log.h"
#include "support/EngineFixture.h"

namespace {
using InputTest = EngineFixture;

struct MouseState {
    bool down, held, up;
    bool operator==(const MouseState&) const = default;
};
// The initialiser order must match the fields down, held, up: swapped bools would still compile.
MouseState Left() { return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)}; }

TEST_F(InputTest, MouseButtonsHaveAPressedThisFrameHeldAndReleasedThisFrameState) {
    Input::FeedMouseMove({10, 20});
    Input::FeedMouseButton(0, true);
    EXPECT_EQ(Left(), (MouseState{false, false, false})) << "nothing before the frame starts";
    Frames(1);
    EXPECT_EQ(Left(), (MouseState{true, true, false}));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(10, 20));
    // Nothing is fed here, so the press flag lapses after its one frame while held stays until a
    // release is fed.
    Frames(1);
    EXPECT_EQ(Left(), (MouseState{false, true, false}));
    Input::FeedMouseButton(0, false);
    Frames(1);
    EXPECT_EQ(Left(), (MouseState{false, false, true}));

    // A tap fed between two frames is both pressed and released in the next one.
    Input::FeedMouseButton(0, true);
    Input::FeedMouseButton(0, false);
    // Held follows the last feed, the release, so it reads false while both one-frame flags are
    // true.
    Frames(1);
    EXPECT_EQ(Left(), (MouseState{true, false, true}));
    Frames(1);
    EXPECT_EQ(Left(), (MouseState{false, false, false}));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
}

TEST_F(InputTest, TouchesGoThroughTheirPhasesAndTheFirstFingerActsAsTheMouse) {
    Input::FeedTouch(4, TouchPhase::Began, {100, 100});
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Left(), (MouseState{true, true, false}));

    Input::FeedTouch(7, TouchPhase::Began, {300, 300});
    Input::FeedTouch(4, TouchPhase::Moved, {110, 95});
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta runs from the previous frame's position: (110, 95) - (100, 100) = (10, -5).
    // GetTouch takes an index, not a finger id, so finger 4 is read at 0.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(10, -5));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 7);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(110, 95)) << "the second finger does not move the mouse";

    Input::FeedTouch(4, TouchPhase::Ended, {110, 95});
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Finger 7 is still down but had no feed for this frame, which makes it Stationary.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    EXPECT_EQ(Left(), (MouseState{false, false, true}));
    // An ended touch stays listed for the frame that reports it. One frame later it drops out and
    // finger 7 moves from index 1 to 0.
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
}

TEST_F(InputTest, RefusesFeedsThatDoNotFitWithAWarning) {
    LogCapture log;
    Input::FeedMouseMove({NAN, 0});
    Input::FeedMouseButton(5, true);
    Input::FeedTouch(2, TouchPhase::Moved, {1, 1});
    Input::FeedTouch(3, TouchPhase::Began, {1, 1});
    Input::FeedTouch(3, TouchPhase::Began, {2, 2});
    Input::FeedTouch(3, TouchPhase::Began, {INFINITY, 2});
    Frames(1);
    // The infinite position is fed last yet reported before the phase errors of fingers 2 and 3,
    // so positions are checked ahead of the rules on which finger is down.
    EXPECT_EQ(log.Texts(LogLevel::Warning), (std::vector<std::string>{
                                                "Input: mouse position is not a finite number, ignored",
                                                "Input: no mouse button 5, ignored",
                                                "Input: position of finger 3 is not a finite number, ignored",
                                                "Input: finger 2 is not down, Moved ignored",
                                                "Input: finger 3 is already down, ignored",
                                            }));
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(1, 1));
    // Has to come after the exact list above, because a bad index logs a warning of its own and
    // returns a touch with finger id 0.
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Input: no touch at index 5"));
}

TEST_F(InputTest, ResetForgetsEverything) {
    Input::FeedTouch(1, TouchPhase::Began, {1, 1});
    Frames(1);
    // Still waiting when the reset comes, so the reset must drop both a touch already applied and
    // a feed not yet applied.
    Input::FeedMouseButton(0, true);
    Engine::Reset();
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Left(), (MouseState{false, false, false}));
}
}  // namespace

namespace {
TEST_F(InputTest, KeysCountInTheFrameAfterTheyAreFedInTheOrderFed) {
    Input::FeedKey(Key::Tab, true);
    Input::FeedKey(Key::Enter);
    Input::FeedKey(Key::None);  // refused
    EXPECT_FALSE(Input::GetKeyDown(Key::Tab)) << "nothing before the frame starts";
    Frames(1);
    // Key::None leaves no entry, so three feeds give two inputs.
    ASSERT_EQ(Input::keyInputs().size(), 2u);
    EXPECT_EQ(Input::keyInputs()[0].key, Key::Tab);
    EXPECT_TRUE(Input::keyInputs()[0].shift);
    EXPECT_EQ(Input::keyInputs()[1].key, Key::Enter);
    EXPECT_TRUE(Input::GetKeyDown(Key::Enter));
    Frames(1);
    EXPECT_TRUE(Input::keyInputs().empty());
}
}  // namespace
