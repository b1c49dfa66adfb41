/*
 * Exercises moving between controls with the keyboard and pressing them with it. A test places
 * buttons on canvases, feeds keys to Input, runs a frame so that they take effect, then reads the
 * focused node's name, the list of targets or the ring. Presses are observed from outside, through
 * a click counter or a log of pointer events. The focus, the click feedback and the key handler
 * are static state, so a test that installs a callback has to mind how long its captures live.
 */
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/scene/Scene.h"
#include "platform/ui/PointerEvents.h"

namespace {
// Writes the pointer events it receives as "node:Event".
struct Recorder : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
    // The log is borrowed and has to outlive the last event. Recorders sharing one log would show
    // their events in the order they came.
    explicit Recorder(std::vector<std::string>* log) : log(log) {}
    void Note(const char* what) { log->push_back(node()->name() + ":" + what); }
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData&) override { Note("Click"); }
    std::vector<std::string>* log;
};

// Being a Lifetime lets the click event notice when the counter is gone, which matters because a
// test's local counter dies before the scene is torn down.
struct Counter : Lifetime {
    int clicks = 0;
    void OnClick() { ++clicks; }
};

// On a 750 x 1334 screen a canvas unit is a pixel and the canvas origin is the screen's middle.
class KeyboardFocusTest : public UiFixture {
protected:
    // Turns canvas coordinates into screen pixels by adding half the screen: At(-300, 500) is (75,
    // 1167).
    static glm::vec2 At(float x, float y) { return {375 + x, 667 + y}; }

    static Button* MakeButton(Node* parent, const std::string& name, glm::vec2 position, Counter* counter = nullptr) {
        Image* image = MakeImage(parent, name, {.size = {120, 80}, .position = position});
        auto* button = image->node()->AddComponent<Button>();
        if (counter) button->onClick().AddListener(UiAction<>(counter, &Counter::OnClick));
        return button;
    }
    // Feeding only queues the key; the frame handles it. Keys fed together before a single frame
    // are all handled in that frame.
    static void Press(Key key, bool shift = false) {
        Input::FeedKey(key, shift);
        Frames(1);
    }
    static std::string Focused() {
        const Node* node = KeyboardFocus::focused();
        return node ? node->name() : "none";
    }
    static std::string Names(const std::vector<Node*>& nodes) {
        std::string names;
        for (const Node* n : nodes) names += (names.empty() ? "" : " ") + n->name();
        return names;
    }
};

TEST_F(KeyboardFocusTest, TabGoesInReadingOrderAndWrapsShiftTabGoesBack) {
    Canvas* canvas = MakeCanvas("hud");
    // Made out of order: the order is the screen's, rows from the top, each from the left.
    MakeButton(canvas->node(), "bottom", {0, -400});
    MakeButton(canvas->node(), "topRight", {250, 500});
    MakeButton(canvas->node(), "topLeft", {-250, 510});  // a little higher, the same row
    MakeButton(canvas->node(), "middle", {0, 0});
    EXPECT_EQ(Names(KeyboardFocus::Targets()), "topLeft topRight middle bottom");

    std::string walk;
    // Five presses over four buttons: the first takes the first target because nothing was
    // focused, and the fifth wraps from "bottom" to "topLeft".
    for (int i = 0; i < 5; ++i) {
        Press(Key::Tab);
        walk += Focused() + " ";
    }
    EXPECT_EQ(walk, "topLeft topRight middle bottom topLeft ");
    Press(Key::Tab, true);
    EXPECT_EQ(Focused(), "bottom");
}

TEST_F(KeyboardFocusTest, ArrowsGoToTheNearestControlThatWay) {
    Canvas* canvas = MakeCanvas("hud");
    MakeButton(canvas->node(), "centre", {0, 0});
    MakeButton(canvas->node(), "left", {-180, 20});
    MakeButton(canvas->node(), "farLeft", {-330, 0});
    MakeButton(canvas->node(), "up", {40, 300});
    MakeButton(canvas->node(), "upLeft", {-170, 320});
    KeyboardFocus::Focus(Scene::Current().Find("hud/centre"));
    // Each step starts where the last one ended. Up from "farLeft" (-330, 0) must pass over
    // "left", which is nearest but only 20 higher and 150 to the side, and prefers "upLeft", 160
    // to the side, to "up", 370 to the side.
    const struct {
        Key key;
        const char* to;
    } steps[] = {
        {Key::Left, "left"},  {Key::Left, "farLeft"}, {Key::Left, "farLeft"},  // nothing further: stays
        {Key::Up, "upLeft"},  {Key::Right, "up"},     {Key::Down, "centre"},
    };
    for (const auto& step : steps) {
        Press(step.key);
        EXPECT_EQ(Focused(), step.to) << EnumName(step.key);
    }
}

TEST_F(KeyboardFocusTest, OnlyWhatAFingerCouldTapTakesTheFocus) {
    Canvas* hud = MakeCanvas("hud", 0);
    MakeButton(hud->node(), "open", {0, 400});
    // Spans x from 540 to 660, while the screen's right edge is at 375.
    MakeButton(hud->node(), "offScreen", {600, 0});
    MakeButton(hud->node(), "locked", {0, 200})->set_interactable(false);
    // A grey cover that answers taps itself stands over a button that cannot be bought.
    Button* buy = MakeButton(hud->node(), "buy", {0, 0});
    buy->set_interactable(false);
    std::vector<std::string> log;
    MakeImage(buy->node(), "cover", {.size = {120, 80}})->node()->AddComponent<Recorder>(&log);
    // A dialog in front: its backdrop covers the lower half of the screen.
    Canvas* modal = MakeCanvas("modal", 10);
    // Covers y from -650 to -150, so it lies over the hud's "behind" at -400. "hidden" and "close"
    // are made after it on the same canvas and stay reachable.
    MakeImage(modal->node(), "backdrop", {.size = {750, 500}, .position = {0, -400}});
    MakeButton(modal->node(), "hidden", {0, -300});
    MakeButton(hud->node(), "behind", {0, -400});
    Button* close = MakeButton(modal->node(), "close", {0, -400});
    Button::SetClickFeedback(nullptr);

    EXPECT_EQ(Names(KeyboardFocus::Targets()), "open cover hidden close");
    // "close" stands exactly over "behind", so it has to go before the backdrop alone can be shown
    // to cover that button.
    close->node()->SetActive(false);
    EXPECT_EQ(Names(KeyboardFocus::Targets()), "open cover hidden") << "the backdrop still keeps 'behind' off";

    // The cover is a target in its own right: its handlers get the whole press although the button
    // above it in the tree is not interactable.
    KeyboardFocus::Focus(Scene::Current().Find("hud/buy/cover"));
    Press(Key::Enter);
    EXPECT_EQ(log, (std::vector<std::string>{"cover:Down", "cover:Up", "cover:Click"}));
}

TEST_F(KeyboardFocusTest, EnterAndSpaceTapTheFocusedButtonAsAFingerWould) {
    Canvas* canvas = MakeCanvas("hud");
    Counter counter;
    Button* buy = MakeButton(canvas->node(), "buy", {0, 0}, &counter);
    int feedback = 0;
    // The feedback is shared by all buttons and this one refers to a local, so it is cleared again
    // before the test returns.
    Button::SetClickFeedback([&](Button&) { ++feedback; });

    Press(Key::Enter);
    EXPECT_EQ(counter.clicks, 0) << "nothing focused yet";
    Press(Key::Tab);
    Press(Key::Enter);
    Press(Key::Space);
    EXPECT_EQ(counter.clicks, 2);
    EXPECT_EQ(feedback, 2) << "the click's sound and dip, as for a tap";
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), buy->node()) << "pressed, the button is selected";
    // The key press has a pointer id of its own, so a caller can ask whether it landed on the UI
    // while mouse button 0 stays untouched.
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(Input::kKeyboardPointerId));
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "the scene below sees no mouse press";

    buy->set_interactable(false);
    Press(Key::Enter);
    EXPECT_EQ(counter.clicks, 2);
    Button::SetClickFeedback(nullptr);
}

TEST_F(KeyboardFocusTest, TheRingShowsRoundTheFocusUntilAPointerGoesDown) {
    Canvas* canvas = MakeCanvas("hud");
    Image* buy = MakeImage(canvas->node(), "buy", {.size = {200, 100}, .position = {100, -200}});
    buy->node()->AddComponent<Button>();
    EXPECT_FALSE(KeyboardFocus::ringShown());
    Press(Key::Tab);
    ASSERT_TRUE(KeyboardFocus::ringShown());
    // The button spans x 0 to 200 and y -250 to -150 on the canvas; the ring's rectangle is that,
    // grown by the margin on each side.
    const auto ring = KeyboardFocus::ring()->GetComponent<RectTransform>()->screenRect();
    ASSERT_TRUE(ring.has_value());
    const float m = KeyboardFocus::kRingMargin;
    EXPECT_TRUE(Near(ring->min, At(0 - m, -250 - m)) && Near(ring->max, At(200 + m, -150 + m)))
        << ring->min.x << ", " << ring->min.y << " .. " << ring->max.x << ", " << ring->max.y;
    // The point is half a margin beyond the button's right edge, so only the ring is there to be
    // hit.
    EXPECT_EQ(EventSystem::Raycast(At(100 + 100 + m / 2, -200)), nullptr) << "the ring takes no taps";

    buy->node()->set_localPosition(buy->node()->localPosition() + glm::vec3(0, 100, 0));
    Frames(1);
    EXPECT_TRUE(Near(KeyboardFocus::ring()->GetComponent<RectTransform>()->screenRect()->min, At(-m, -150 - m)))
        << "it follows the control";

    // The pointer goes down far from the button, so hiding the ring does not depend on hitting a
    // control.
    Input::FeedMouseMove(At(-300, 500));
    Input::FeedMouseButton(0, true);
    Frames(1);
    EXPECT_FALSE(KeyboardFocus::ringShown());
    EXPECT_EQ(Focused(), "buy") << "the focus stays for the next Tab";
    Input::FeedMouseButton(0, false);
    buy->node()->SetActive(false);
    Press(Key::Tab);
    EXPECT_FALSE(KeyboardFocus::ringShown()) << "nothing left to focus";
}

TEST_F(KeyboardFocusTest, TheGamesKeysGoToItsHandlerTheFocusKeysNever) {
    Canvas* canvas = MakeCanvas("hud");
    MakeButton(canvas->node(), "buy", {0, 0});
    std::vector<std::string> heard;
    KeyboardFocus::SetKeyHandler([&](const KeyInput& key) {
        heard.push_back(EnumName(key.key) + (key.shift ? "+shift" : ""));
        return true;
    });
    // One frame handles all five keys. Tab and Enter are kept for the focus and never reach the
    // handler, even though it answers true to what it hears; Escape does reach it.
    Input::FeedKey(Key::Digit1);
    Input::FeedKey(Key::Tab);
    Input::FeedKey(Key::Question, true);
    Input::FeedKey(Key::Enter);
    Input::FeedKey(Key::Escape);
    Frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"1", "?+shift", "Escape"}));
    EXPECT_EQ(Focused(), "buy");
}
}  // namespace
