// The framework's input relays and its single-hit UI test.

#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/services/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiTestSupport.h"
#include "ui/base/AbleProxy.h"
#include "ui/base/AniProxy.h"
#include "ui/base/ButtonProxy.h"
#include "ui/base/TriggerButtonProxy.h"
#include "ui/base/TriggerProxy.h"
#include "ui/base/ZetGraphicRaycaster.h"

namespace {
// Screen centre of the 750 x 1334 test screen; canvas units are pixels.
const glm::vec2 kCentre{375, 667};

class RelayTest : public UiFixture {
protected:
    std::vector<std::string> heard;
    // The returned lambda takes any arguments, so one recorder fits actions of different
    // signatures. It holds the fixture's pointer and appends to heard, which keeps the order of
    // events.
    auto Note(std::string what) {
        return [this, what](auto&&...) { heard.push_back(what); };
    }
    // Press and release are fed before separate frames, so that one frame sees the button held and
    // the next sees it let go.
    static void Tap(const glm::vec2& p) {
        Input::FeedMouseMove(p);
        Input::FeedMouseButton(0, true);
        Frames(1);
        Input::FeedMouseButton(0, false);
        Frames(1);
    }
    static SphereCollider* Ball(const std::string& name, const glm::vec3& at, bool trigger) {
        Node* node = Node::Create(name);
        node->set_position(at);
        auto* sphere = node->AddComponent<SphereCollider>();
        sphere->isTrigger = trigger;
        return sphere;
    }
};

TEST_F(RelayTest, EachProxyRelaysItsEvents) {
    MakeCanvas("Panel");
    auto* button = MakeImage(Scene::Current().Find("Panel"), "Button", {})->node()->AddComponent<ButtonProxy>();
    button->MouseEnterAction = Note("enter");
    button->MouseDownAction = Note("down");
    button->MouseUpAction = Note("up");
    button->MouseExitAction = Note("exit");
    Tap(kCentre);
    // The pointer still rests on the button after the tap, so the exit comes only with this move
    // to the corner.
    Input::FeedMouseMove({10, 10});
    Frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"enter", "down", "up", "exit"}));

    heard.clear();
    auto* able = Node::Create("Able")->AddComponent<AbleProxy>();
    // The actions are set after the component was added to an active node, so its first enabling
    // is not heard and "disable" comes first.
    able->EnableAction = Note("enable");
    able->DisableAction = Note("disable");
    able->node()->SetActive(false);
    able->node()->SetActive(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"disable", "enable"}));

    std::string clip;
    auto* ani = Node::Create("Ani")->AddComponent<AniProxy>();
    ani->AniAction = [&](const std::string& s) { clip = s; };
    ani->AniTrigger("Dig");
    EXPECT_EQ(clip, "Dig");

    std::vector<Node*> bodies;
    SphereCollider* zone = Ball("Zone", {0, 0, 0}, true);
    auto* trigger = zone->node()->AddComponent<TriggerProxyUpdate>();
    trigger->EnterAction = [&](Node* other) { bodies.push_back(other); };
    trigger->ExitAction = [&](Node* other) { bodies.push_back(other); };
    int updates = 0;
    trigger->UpdateAction = [&] { ++updates; };
    SphereCollider* car = Ball("Car", {0.5f, 0, 0}, false);
    Frames(1);
    car->node()->set_position({5, 0, 0});
    Frames(1);
    // The first frame finds the car inside the zone and the second finds it gone, so the same node
    // is reported once by each action. UpdateAction ran once in each of the two frames.
    EXPECT_EQ(bodies, (std::vector<Node*>{car->node(), car->node()}));
    EXPECT_EQ(updates, 2);
}

// Sends the same kinds of events to proxies whose actions were never set. An empty action must be
// skipped silently, so neither a warning nor an error may be logged.
TEST_F(RelayTest, AProxyWithoutActionsIgnoresItsEvents) {
    LogCapture log;
    MakeCanvas("Panel");
    MakeImage(Scene::Current().Find("Panel"), "Button", {})->node()->AddComponent<ButtonProxy>();
    Node* able = Node::Create("Able");
    able->AddComponent<AbleProxy>();
    Ball("Zone", {0, 0, 0}, true)->node()->AddComponent<TriggerProxyUpdate>();
    Ball("Car", {0.5f, 0, 0}, false);
    Tap(kCentre);
    able->SetActive(false);
    Node::Create("Ani")->AddComponent<AniProxy>()->AniTrigger("Dig");
    Frames(1);
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{});
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{});
}

// A world object under a window: the camera looks at a box at the origin
// through the middle of the screen, where a window's button also lies.
class TriggerButtonProxyTest : public RelayTest {
protected:
    // Counted apart, because a touch that the window takes must hold back the enter as well as the
    // down.
    int downs = 0, enters = 0;
    void SetUp() override {
        RelayTest::SetUp();
        Node* eye = Node::Create("Camera");
        eye->set_position({0, 0, -10});
        eye->AddComponent<Camera>();
        Node* target = Node::Create("Egg");
        target->AddComponent<BoxCollider>()->size = glm::vec3(2);
        auto* proxy = target->AddComponent<TriggerButtonProxy>();
        proxy->MouseDownAction = [this] { ++downs; };
        proxy->MouseEnterAction = [this] { ++enters; };
        MakeCanvas("Panel");
        MakeImage(Scene::Current().Find("Panel"), "WindowButton", {.position = {0, 0}});
    }
    // Feeds a finger where Tap feeds the mouse. TriggerButtonProxy treats the two differently
    // under a window, so the choice of helper is part of what a test checks.
    static void Touch(const glm::vec2& p) {
        Input::FeedTouch(0, TouchPhase::Began, p);
        Frames(1);
        Input::FeedTouch(0, TouchPhase::Ended, p);
        Frames(1);
    }
};

TEST_F(TriggerButtonProxyTest, ATapOnTheWindowsButtonDoesNotReachTheWorldObject) {
    Touch(kCentre);
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(enters, 0);
}

TEST_F(TriggerButtonProxyTest, ATapBesideTheWindowReachesIt) {
    // With the button gone, nothing of the window lies under the centre, and the same touch that
    // was held back above now reaches the box.
    Scene::Current().Find("Panel/WindowButton")->SetActive(false);
    Touch(kCentre);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(enters, 1);
    Touch(kCentre + glm::vec2(300, 0));  // off the box
    EXPECT_EQ(downs, 1);
}

TEST_F(TriggerButtonProxyTest, TheMouseAlwaysReachesIt) {
    // WindowButton is still active and covers this point, yet the press arrives: the window holds
    // back touches, not the mouse.
    Tap(kCentre);
    EXPECT_EQ(downs, 1);
}

class ZetGraphicRaycasterTest : public RelayTest {
protected:
    ZetGraphicRaycaster* raycaster = nullptr;
    Node* panel = nullptr;
    void SetUp() override {
        RelayTest::SetUp();
        panel = MakeCanvas("Panel")->node();
        raycaster = panel->AddComponent<ZetGraphicRaycaster>();
    }
    std::vector<RaycastResult> Hits(const glm::vec2& p) {
        PointerEventData data;
        data.position = p;
        // One dummy entry is put in before the raycast, so a hit that is appended must carry index
        // 1 and not a constant 0. It is removed again, so an empty result means that nothing was
        // hit.
        std::vector<RaycastResult> hits(1);  // the hit's index is the list's length
        raycaster->Raycast(data, hits);
        hits.erase(hits.begin());
        return hits;
    }
};

TEST_F(ZetGraphicRaycasterTest, ReportsOnlyTheGraphicDrawnInFront) {
    // Later siblings are drawn in front. Front reaches 50 pixels from the centre and Back 100, so
    // a point 80 to the right meets only Back and one 150 to the right meets neither.
    MakeImage(panel, "Back", {.size = {200, 200}});
    MakeImage(panel, "Front", {.size = {100, 100}});
    const auto hits = Hits(kCentre);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject->name(), "Front");
    EXPECT_EQ(hits[0].index, 1);
    EXPECT_EQ(hits[0].module, raycaster);
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_EQ(Hits(kCentre + glm::vec2(80, 0))[0].gameObject->name(), "Back");
    EXPECT_TRUE(Hits(kCentre + glm::vec2(150, 0)).empty());
}

TEST_F(ZetGraphicRaycasterTest, SkipsGraphicsThatTakeNoPointer) {
    // Three images are drawn over Back, and each is passed over for its own reason: its
    // raycastTarget is off, its group does not block raycasts, or its node is inactive.
    MakeImage(panel, "Back", {.size = {200, 200}});
    MakeImage(panel, "Label", {})->set_raycastTarget(false);
    Image* faded = MakeImage(panel, "Faded", {});
    faded->node()->AddComponent<CanvasGroup>()->set_blocksRaycasts(false);
    MakeImage(panel, "Hidden", {})->node()->SetActive(false);
    EXPECT_EQ(Hits(kCentre)[0].gameObject->name(), "Back");
}
TEST_F(ZetGraphicRaycasterTest, AWorldSpaceLayerIsHitThroughItsCamera) {
    Node* eye = Node::Create("Camera");
    eye->set_position({0, 0, -10});
    Camera* camera = eye->AddComponent<Camera>();
    // Gives the canvas the screen position of a world point; the depth that the camera also
    // returns is dropped.
    Canvas::SetWorldToScreen([camera](const glm::vec3& world) -> std::optional<glm::vec2> {
        return glm::vec2(camera->WorldToScreenPoint(world));
    });
    Node* eggs = Node::Create("Eggs");
    auto* canvas = eggs->AddComponent<Canvas>();
    canvas->set_renderMode(CanvasRenderMode::WorldSpace);
    auto* world = eggs->AddComponent<ZetGraphicRaycaster>();
    MakeImage(eggs, "Egg", {.size = {2, 2}});
    // Hits goes through the member, so it must point at the world layer instead of the panel made
    // in SetUp.
    raycaster = world;

    EXPECT_EQ(world->eventCamera(), camera) << "the layer's camera is found and kept";
    const auto hits = Hits(kCentre);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject->name(), "Egg");
    // The distance is counted from the near plane, not from the eye: the camera stands at z -10
    // and the layer at 0, so the near distance comes off the 10.
    EXPECT_NEAR(hits[0].distance, 10 - camera->nearClipPlane(), 1e-3f);
    EXPECT_LT(glm::distance(hits[0].worldPosition, glm::vec3(0)), 1e-3f);
    EXPECT_TRUE(Hits(kCentre + glm::vec2(300, 0)).empty()) << "beside the egg";
    EXPECT_TRUE(Hits({-5, 667}).empty()) << "outside the camera's view";
}
}  // namespace
