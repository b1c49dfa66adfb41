/*
 * Feeds mouse and touch input to the UI and checks which graphic is hit and which handlers hear
 * about it. Input is only queued by the Feed calls; a frame must run before the event system turns
 * it into enter, press, click, drag or selection events. Raycast, by contrast, answers at once.
 * Recorder components write the events they get into a log owned by the test, so one string list
 * shows both the receivers and the order.
 */
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/input/Input.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Text.h"

namespace {
// Writes every event it receives as "node:Event".
struct Recorder : Component,
                  IPointerEnterHandler,
                  IPointerExitHandler,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  ISelectHandler,
                  IDeselectHandler {
    // The log is only borrowed: the test's vector must outlive the component, and several
    // recorders share one vector so that their events interleave in true order.
    explicit Recorder(std::vector<std::string>* log) : log(log) {}
    void Note(const char* what) { log->push_back(node()->name() + ":" + what); }
    void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(PointerEventData&) override { Note("Exit"); }
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData&) override { Note("Click"); }
    void OnSelect(BaseEventData&) override { Note("Select"); }
    void OnDeselect(BaseEventData&) override { Note("Deselect"); }
    std::vector<std::string>* log;
};

// Counts clicks for the buttons it is bound to through MakeButton. Buttons may share one counter.
struct Counter : Lifetime {
    int clicks = 0;
    void OnClick() { ++clicks; }
};

// On a 750 x 1334 screen the canvas unit is one pixel and the canvas origin
// lies at the screen centre (375, 667).
class EventSystemTest : public UiFixture {
protected:
    static glm::vec2 At(float x, float y) { return {375 + x, 667 + y}; }

    // Moves the mouse and runs one frame, so the enter and exit events have been sent when it
    // returns.
    static void MouseTo(const glm::vec2& p) {
        Input::FeedMouseMove(p);
        Frames(1);
    }
    // Press and release are handled in separate frames. The mouse stays at the point afterwards
    // and goes on hovering there.
    static void Click(const glm::vec2& p) {
        Input::FeedMouseMove(p);
        Input::FeedMouseButton(0, true);
        Frames(1);
        Input::FeedMouseButton(0, false);
        Frames(1);
    }
    // The image gives the node a graphic for the raycast to hit; the button on the same node then
    // receives the click. The counter is bound by address and has to outlive the button's use.
    static Button* MakeButton(Node* parent, const std::string& name, const Layout& layout, Counter& counter) {
        Image* image = MakeImage(parent, name, layout);
        auto* button = image->node()->AddComponent<Button>();
        button->onClick().AddListener(UiAction<>(&counter, &Counter::OnClick));
        return button;
    }
};

// Returns a name instead of a pointer, with "none" for a miss, so that a failed check prints
// something readable.
std::string HitName(const glm::vec2& p) {
    Graphic* hit = EventSystem::Raycast(p);
    return hit ? hit->node()->name() : "none";
}

// The panel spans 200 each way from the centre. The icon covers x from -50 to 50 and the overlap 0
// to 100, so x = -30 meets only the icon and x = 30 meets both, where the later sibling wins.
// Hidden, label and grouped cover the whole panel and come later than the icon, so one of them
// would be hit first if it were not skipped.
TEST_F(EventSystemTest, HitsOnlyTheFrontMostGraphicUnderThePointer) {
    Canvas* back = MakeCanvas("back", 0);
    Canvas* front = MakeCanvas("front", 1, nullptr);
    back->node()->SetAsLastSibling();  // later in the hierarchy, but a lower order
    Image* panel = MakeImage(back->node(), "panel", {.size = {400, 400}});
    MakeImage(panel->node(), "icon", {.size = {100, 100}});
    MakeImage(panel->node(), "overlap", {.size = {100, 100}, .position = {50, 0}});  // later sibling: on top
    Image* hidden = MakeImage(panel->node(), "hidden", {.size = {400, 400}});
    hidden->node()->SetActive(false);
    Image* label = MakeImage(panel->node(), "label", {.size = {400, 400}});
    label->set_raycastTarget(false);
    Image* grouped = MakeImage(panel->node(), "grouped", {.size = {400, 400}});
    grouped->node()->AddComponent<CanvasGroup>()->set_blocksRaycasts(false);
    MakeImage(front->node(), "toast", {.size = {50, 50}, .position = {0, 150}});

    EXPECT_EQ(HitName(At(-30, 0)), "icon");
    EXPECT_EQ(HitName(At(30, 0)), "overlap");
    EXPECT_EQ(HitName(At(-150, -150)), "panel");
    EXPECT_EQ(HitName(At(0, 150)), "toast");
    EXPECT_EQ(HitName(At(300, 0)), "none");

    // At half scale the panel reaches only 100 from the centre, so 150 now misses it and 90 still
    // hits.
    panel->node()->set_localScale({0.5f, 0.5f, 1});
    EXPECT_EQ(HitName(At(-150, -150)), "none");
    front->node()->SetActive(false);
    EXPECT_EQ(HitName(At(0, 90)), "panel");
}

TEST_F(EventSystemTest, AClickReachesTheButtonOnlyWhenItCanBeUsed) {
    Canvas* canvas = MakeCanvas("canvas");
    Counter counter;
    Button* button = MakeButton(canvas->node(), "btn", {.size = {200, 80}}, counter);
    Text* caption = MakeRect(button->node(), "Text", {.size = {200, 80}})->node()->AddComponent<Text>();
    caption->set_text("Buy");

    Click(At(0, 0));  // lands on the label and bubbles to the button
    EXPECT_EQ(counter.clicks, 1);

    // The press, the move and the release are queued in one frame and must still be handled in
    // order: the button is pressed, but the release falls outside it.
    Input::FeedMouseMove(At(0, 0));
    Input::FeedMouseButton(0, true);
    Input::FeedMouseMove(At(0, 300));
    Input::FeedMouseButton(0, false);
    Frames(1);
    EXPECT_EQ(counter.clicks, 1) << "released elsewhere";

    // Each way of blocking the button is tried alone, undoing the previous one first: its own
    // interactable flag, a group above it, then the disabled component. The count stays at 1
    // throughout.
    button->set_interactable(false);
    Click(At(0, 0));
    button->set_interactable(true);
    auto* group = canvas->node()->AddComponent<CanvasGroup>();
    group->set_interactable(false);
    Click(At(0, 0));
    group->set_interactable(true);
    button->set_enabled(false);
    Click(At(0, 0));
    EXPECT_EQ(counter.clicks, 1);

    Input::FeedTouch(0, TouchPhase::Began, At(0, 0));
    Input::FeedTouch(0, TouchPhase::Canceled, At(0, 0));
    Frames(1);
    EXPECT_EQ(counter.clicks, 1) << "a cancelled touch is no click";

    // With nothing blocking it the button works again. The count goes to 2 and no higher, so the
    // refused clicks were not saved up.
    button->set_enabled(true);
    Click(At(0, 0));
    EXPECT_EQ(counter.clicks, 2);
}

// The image is 2 x 1 around (10, 0) and the projection gives 100 pixels a unit, so it covers x
// from 900 to 1100. 1000 is inside, 1200 is outside.
TEST_F(EventSystemTest, AWorldCanvasIsHitWhereTheCameraShowsIt) {
    Canvas* egg = MakeCanvas("egg");
    egg->set_renderMode(CanvasRenderMode::WorldSpace);
    egg->node()->set_localPosition({10, 0, 5});
    MakeImage(egg->node(), "Upgrade", {.size = {2, 1}});
    EXPECT_EQ(HitName({1000, 0}), "none") << "no camera yet";
    Canvas::SetWorldToScreen([](const glm::vec3& p) { return std::optional<glm::vec2>(glm::vec2(p) * 100.0f); });
    EXPECT_EQ(HitName({1000, 0}), "Upgrade");
    EXPECT_EQ(HitName({1200, 0}), "none");
}

// Enter and exit follow the hierarchy: moving from the panel onto its child enters the item
// without leaving the panel, and moving back only exits the item. Down, up and click go to the
// item alone, although the panel has handlers for them too. No selection is logged, as neither
// node has a Button.
TEST_F(EventSystemTest, PointerEventsReachTheHitNodeAndItsHandlers) {
    std::vector<std::string> log;
    Canvas* canvas = MakeCanvas("canvas");
    Image* panel = MakeImage(canvas->node(), "panel", {.size = {400, 400}});
    panel->node()->AddComponent<Recorder>(&log);
    Image* item = MakeImage(panel->node(), "item", {.size = {100, 100}});
    item->node()->AddComponent<Recorder>(&log);

    MouseTo(At(150, 150));
    MouseTo(At(0, 0));
    Click(At(0, 0));
    MouseTo(At(150, 150));
    MouseTo(At(300, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"panel:Enter", "item:Enter", "item:Down", "item:Up", "item:Click",
                                             "item:Exit", "panel:Exit"}));

    // A touch enters, presses, releases and leaves within one frame.
    log.clear();
    Input::FeedTouch(3, TouchPhase::Began, At(150, 150));
    Input::FeedTouch(3, TouchPhase::Ended, At(150, 150));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"panel:Enter", "panel:Down", "panel:Up", "panel:Click", "panel:Exit"}));
}

// Selection changes on a press. A second press on the selected button sends nothing new, choosing
// another deselects the old one before selecting the new one, and a press on empty space leaves
// nothing selected.
TEST_F(EventSystemTest, PressingAButtonSelectsItAndPressingElsewhereDeselects) {
    std::vector<std::string> log;
    Canvas* canvas = MakeCanvas("canvas");
    Counter counter;
    Button* a = MakeButton(canvas->node(), "a", {.size = {100, 100}, .position = {-100, 0}}, counter);
    Button* b = MakeButton(canvas->node(), "b", {.size = {100, 100}, .position = {100, 0}}, counter);
    a->node()->AddComponent<Recorder>(&log);
    b->node()->AddComponent<Recorder>(&log);

    Click(At(-100, 0));
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), a->node());
    Click(At(-100, 0));
    Click(At(100, 0));
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), b->node());
    Click(At(300, 300));
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
    // Both "Select" and "Deselect" end in "elect", so this keeps those two and drops the pointer
    // events.
    std::erase_if(log, [](const std::string& line) { return !line.ends_with("elect"); });
    EXPECT_EQ(log, (std::vector<std::string>{"a:Select", "a:Deselect", "b:Select", "b:Deselect"}));
}

// An id asks about one touch, while the call without an argument asks about the mouse. The window
// reaches 100 from the centre, so the first touch is on it and the second, at (300, 300), is not.
TEST_F(EventSystemTest, TellsWhetherAPointerIsOverTheUi) {
    Canvas* canvas = MakeCanvas("canvas");
    MakeImage(canvas->node(), "window", {.size = {200, 200}});

    Input::FeedTouch(0, TouchPhase::Began, At(0, 0));
    Input::FeedTouch(1, TouchPhase::Began, At(300, 300));
    Frames(1);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject()) << "no mouse";

    Input::FeedTouch(0, TouchPhase::Ended, At(0, 0));
    Frames(1);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0)) << "in the frame it is lifted";
    Frames(1);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));

    MouseTo(At(0, 0));
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    // The mouse is not fed again here, so the frame has to repeat the hit test at its last
    // position to notice that the window is gone.
    canvas->node()->SetActive(false);
    Frames(1);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject()) << "the UI left from under a still mouse";
}

TEST_F(EventSystemTest, AMouseThatLeavesIsForgottenAsALiftedFingerIs) {
    std::vector<std::string> log;
    Canvas* canvas = MakeCanvas("canvas");
    Image* panel = MakeImage(canvas->node(), "panel", {.size = {400, 400}});
    panel->node()->AddComponent<Recorder>(&log);

    // The driver's tap: a press, then its release and the pointer gone in one frame.
    Input::FeedMouseMove(At(0, 0));
    Input::FeedMouseButton(0, true);
    Frames(1);
    // The release is fed before the leave, so the press still ends in a click. The exit follows in
    // the same frame.
    Input::FeedMouseButton(0, false);
    Input::FeedMouseLeave();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"panel:Enter", "panel:Down", "panel:Up", "panel:Click", "panel:Exit"}));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());

    // The UI that comes and goes under where it was is never hit for it again.
    log.clear();
    // Hiding and showing the canvas would bring an enter event if the old mouse position were
    // still being tested.
    canvas->node()->SetActive(false);
    Frames(1);
    canvas->node()->SetActive(true);
    Frames(2);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());

    // Leaving while pressed lets go without a click; moving again brings the mouse back.
    Input::FeedMouseMove(At(0, 0));
    Input::FeedMouseButton(0, true);
    Frames(1);
    // With the leave fed first, the button goes up without a click. The release fed afterwards
    // finds nothing pressed and adds no event.
    Input::FeedMouseLeave();
    Frames(1);
    Input::FeedMouseButton(0, false);
    Frames(1);
    MouseTo(At(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"panel:Enter", "panel:Down", "panel:Up", "panel:Exit", "panel:Enter"}));
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
}

// The area covers the whole screen, so the touch stays on it throughout. A trigger entry pairs an
// event type with its callback, and only the entries added here receive anything.
TEST_F(EventSystemTest, EventTriggerForwardsDragsWithTheirMovement) {
    Canvas* canvas = MakeCanvas("canvas");
    auto* trigger = MakeImage(canvas->node(), "touchArea", {.size = {750, 1334}})->node()->AddComponent<EventTrigger>();
    std::vector<glm::vec2> drags;
    int downs = 0;
    trigger->triggers().push_back({EventTriggerType::PointerDown, {}});
    // The listener is added to the entry inside the list, reached through back(), because
    // push_back stored a copy of the braced value.
    trigger->triggers().back().callback.AddListener(UiAction<BaseEventData&>([&](BaseEventData&) { ++downs; }));
    trigger->triggers().push_back({EventTriggerType::Drag, {}});
    // Callbacks take the base event type. The cast to PointerEventData holds because this entry is
    // only called for drags, which carry pointer data.
    trigger->triggers().back().callback.AddListener(UiAction<BaseEventData&>(
        [&](BaseEventData& data) { drags.push_back(static_cast<PointerEventData&>(data).delta); }));

    Input::FeedTouch(0, TouchPhase::Began, At(0, 0));
    Frames(1);
    Input::FeedTouch(0, TouchPhase::Moved, At(10, 0));
    Frames(1);
    // The delta is measured from the last position handled, so repeating (10, 0) gives no drag and
    // the next move gives (0, -5), not (10, -5).
    Input::FeedTouch(0, TouchPhase::Moved, At(10, 0));  // no movement, no drag
    Input::FeedTouch(0, TouchPhase::Moved, At(10, -5));
    Frames(1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(drags, (std::vector<glm::vec2>{{10, 0}, {0, -5}}));
}
}  // namespace
