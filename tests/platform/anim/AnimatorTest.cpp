/*
 * Checks the animator by playing small state machines built from a JSON template and reading the
 * poses back from the nodes. The fixture instantiates the template, adds the image that one track
 * fills and runs one frame before the test body. Tests then change states by Play, triggers or
 * parameters and let time pass with Frames, at 60 to the second, or with Advance on one animator.
 */
#include "platform/Engine.h"
#include "platform/anim/Animator.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneTemplate.h"
#include "platform/scene/Visuals.h"
#include "platform/services/Log.h"
#include "platform/ui/Image.h"
#include "support/EngineFixture.h"

namespace {
// The shapes the game's templates use: a level bar, the merge box that pops
// up and settles, a dragon that idles and flies on triggers.
constexpr const char* kTemplate = R"({
    "name": "Win",
    "children": [
        { "name": "Bar", "components": [{ "type": "Animator", "speed": 0, "layers": [{ "states": [
            { "name": "dragons_slider", "tracks": [{ "path": "Fill", "property": "fillAmount", "keys": [[0, 0], [2, 1]] }] }
        ]}]}], "children": [{ "name": "Fill" }] },
        { "name": "Box", "components": [{ "type": "Animator", "layers": [{ "default": "Idle", "states": [
            { "name": "Idle", "loop": true, "tracks": [] },
            { "name": "carbox", "tracks": [
                { "path": "box", "property": "localScale", "keys": [[0, [0, 0, 0]], [0.5, [1.2, 1.2, 1.2]], [1, [1, 1, 1]]] },
                { "path": "box", "property": "active", "keys": [[0, true], [0.9, false]] }
            ], "transitions": [{ "to": "Idle", "exitTime": 1 }] }
        ]}]}], "children": [{ "name": "box" }] },
        { "name": "Dragon", "components": [{ "type": "Animator", "layers": [{ "states": [
            { "name": "Idle", "loop": true, "tracks": [{ "property": "localEulerAngles", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]] }],
              "transitions": [{ "to": "Fly", "trigger": "Fly" }, { "to": "Walk", "greater": { "speed": 0.5 }, "bool": { "Carry": true } }] },
            { "name": "Fly", "loop": true, "tracks": [{ "property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [0, 4, 0]]] }],
              "transitions": [{ "to": "Idle", "trigger": "Idle" }] },
            { "name": "Walk", "tracks": [] }
        ]}]}] }
    ]
})";

class AnimatorTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Comes before the template is read, since the JSON names its components by type.
        RegisterEngineComponents();
        // Lives only through SetUp and shows that the template itself loads without a message, so
        // a later test's messages are its own.
        LogCapture log;
        root = SceneTemplate::FromJson(nlohmann::json::parse(kTemplate), "test")->Instantiate();
        EXPECT_TRUE(log.Lines().empty());
        // The template's Fill node has no image, so the bar's fillAmount track would have nothing
        // to set.
        fill = root->Find("Bar/Fill")->AddComponent<Image>();
        bar = root->Find("Bar")->GetComponent<Animator>();
        box = root->Find("Box")->GetComponent<Animator>();
        dragon = root->Find("Dragon")->GetComponent<Animator>();
        Frames(1);  // Start
    }
    Node* root = nullptr;
    Image* fill = nullptr;
    Animator* bar = nullptr;
    Animator* box = nullptr;
    Animator* dragon = nullptr;
};

TEST_F(AnimatorTest, ABarHeldAtANormalisedTimeShowsThatFill) {
    // The clip runs 2 s from 0 to 1, so the normalised time 0.42 is 0.84 s in and the fill equals
    // it.
    bar->Play("dragons_slider", 0, 21 * 0.02f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.42f);
    Frames(30);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.42f) << "speed 0 holds the pose";

    // A hidden window redraws its bar before it is shown again.
    root->SetActive(false);
    // Enabling starts an animator afresh, but a Play made while the node is off has to outlast
    // that, or the window would open with an empty bar.
    bar->Play("dragons_slider", 0, 0.9f);
    root->SetActive(true);
    Frames(1);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.9f);
}

TEST_F(AnimatorTest, ABoxAnimationPlaysOnceThenReturnsToIdle) {
    Node* inner = root->Find("Box/box");
    EXPECT_EQ(box->currentState(), "Idle");
    box->Play("carbox");
    // Play poses the nodes at once, with no frame in between.
    EXPECT_EQ(inner->localScale(), glm::vec3(0));
    Frames(15);  // 0.25 s
    // Halfway between the keys at 0 and 0.5 s: half of 1.2 is 0.6.
    EXPECT_NEAR(inner->localScale().x, 0.6f, 1e-4f);
    EXPECT_TRUE(inner->activeSelf());
    // 57 frames in all, past the key at 0.9 s but short of the clip's end at 1 s. The active flag
    // is not blended: it keeps its value up to the key.
    Frames(42);  // 0.95 s
    EXPECT_FALSE(inner->activeSelf()) << "the active flag steps at its key";
    EXPECT_EQ(box->currentState(), "carbox");
    // At 61 frames the clip has passed its end, where exitTime 1 lets it move to Idle. Idle has no
    // tracks, so nothing touches the scale it left.
    Frames(4);
    EXPECT_EQ(box->currentState(), "Idle");
    EXPECT_EQ(inner->localScale(), glm::vec3(1)) << "a clip that does not loop holds its last pose";
}

TEST_F(AnimatorTest, TriggersMoveTheStateAndAreConsumed) {
    dragon->SetTrigger("Fly");
    // Taken back before a frame could act on it, so the state stays.
    dragon->ResetTrigger("Fly");
    Frames(1);
    EXPECT_EQ(dragon->currentState(), "Idle");
    dragon->SetTrigger("Fly");
    Frames(1);
    EXPECT_EQ(dragon->currentState(), "Fly");
    EXPECT_FALSE(dragon->GetTrigger("Fly"));
    dragon->SetTrigger("Idle");
    // From Fly only the Idle trigger leads on. The Fly trigger stays set and fires a frame later,
    // once Idle is the state again.
    dragon->SetTrigger("Fly");
    Frames(1);
    EXPECT_EQ(dragon->currentState(), "Idle");
    Frames(1);
    EXPECT_EQ(dragon->currentState(), "Fly") << "a trigger set while it could not fire waits for its state";

    dragon->Play("Idle");
    // A parameter of the state machine that happens to be called speed; the rate of playing is
    // set_speed. The move to Walk wants it above 0.5 and Carry true as well.
    dragon->SetFloat("speed", 1);
    Frames(1);
    EXPECT_EQ(dragon->currentState(), "Idle") << "every condition must hold";
    dragon->SetBool("Carry", true);
    Frames(1);
    EXPECT_EQ(dragon->currentState(), "Walk");
}

TEST_F(AnimatorTest, LoopingClipsWrapAndTheSpeedScalesTime) {
    // The Idle clip turns 90 degrees in 1 s. At 1.25 s it has wrapped to 0.25, which is 22.5
    // degrees, and at double speed 0.5 s reaches the end, which is 0 again.
    const struct {
        float speed, seconds, yaw;
    } cases[] = {{1, 0.5f, 45}, {1, 1.25f, 22.5f}, {2, 0.5f, 0}, {0.5f, 1, 45}};
    Node* node = root->Find("Dragon");
    for (const auto& c : cases) {
        // Puts the clip back to its start, so that the cases do not add up.
        dragon->Play("Idle");
        dragon->set_speed(c.speed);
        dragon->Advance(c.seconds);
        EXPECT_NEAR(node->localEulerAngles().y, c.yaw, 1e-3f) << c.speed << " " << c.seconds;
        // The normalised time is not wrapped: it reads 1.25 where the pose is that of 0.25.
        EXPECT_NEAR(dragon->normalizedTime(), c.speed * c.seconds, 1e-5f);
    }
}

TEST_F(AnimatorTest, EnablingStartsTheDefaultStateAgain) {
    box->Play("carbox");
    bar->Play("dragons_slider", 0, 0.5f);
    Frames(10);
    root->SetActive(false);
    // No frame passes between off and on. The bar names no default, so its first state serves, and
    // it starts at 0 and not at the 0.5 it was played at.
    root->SetActive(true);
    EXPECT_EQ(box->currentState(), "Idle");
    EXPECT_EQ(bar->currentState(), "dragons_slider");
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
}

TEST_F(AnimatorTest, BadStatesAndTracksAreReported) {
    LogCapture log;
    dragon->Play("Swim");
    bar->Play("dragons_slider", 3, 0);
    EXPECT_EQ(log.Texts(LogLevel::Warning), (std::vector<std::string>{
                                                "Animator on Win/Dragon: no state \"Swim\"",
                                                "Animator on Win/Bar: no state \"dragons_slider\" on layer 3",
                                            }));
    // Tracks find their nodes by path, so the new name leaves this one without a target. One Play
    // and two frames report it once.
    root->Find("Bar/Fill")->set_name("Gone");
    bar->Play("dragons_slider", 0, 0.5f);
    Frames(2);
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        std::vector<std::string>{"Animator on Win/Bar: state \"dragons_slider\" animates a missing node \"Fill\""});

    log.Clear();
    SceneTemplate::FromJson(nlohmann::json::parse(R"({ "components": [{ "type": "Animator", "layers": [{ "states": [
        { "name": "A", "tracks": [{ "property": "colour", "keys": [] }] }]}]}]})"),
                            "bad")
        ->Instantiate();
    SceneTemplate::FromJson(nlohmann::json::parse(R"({ "components": [{ "type": "Animator", "layers": [{ "states": [
        { "name": "A", "transitions": [{ "to": "B" }] }]}]}]})"),
                            "bad")
        ->Instantiate();
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        (std::vector<std::string>{
            "bad: bad: field \"layers\" of Animator: unknown property \"colour\" (localPosition, localEulerAngles, "
            "localScale, active, fillAmount)",
            "bad: bad: field \"layers\" of Animator: state \"A\" goes to a missing state \"B\"",
        }));
}
// Only seen, so frames with visuals off leave it out, unless its clips switch
// nodes on and off or it moves a collider (the game's dragon, which a tap hits).
TEST_F(AnimatorTest, OnlySeenUnlessItSwitchesNodesOrMovesACollider) {
    EXPECT_EQ(bar->stepping(), Stepping::Presentation);
    EXPECT_EQ(dragon->stepping(), Stepping::Presentation);
    // The box differs from the other two by its track on the active property.
    EXPECT_EQ(box->stepping(), Stepping::Rules) << "its clip switches a node off";
    // The collider sits on a child that the track names by path, not on the animator's own node.
    Node* carrier = SceneTemplate::FromJson(nlohmann::json::parse(R"({ "components": [{ "type": "Animator", "layers": [
        { "states": [{ "name": "Bob", "loop": true, "tracks": [{ "path": "Body", "property": "localPosition",
          "keys": [[0, [0, 0, 0]], [1, [0, 1, 0]]] }] }] }]}],
        "children": [{ "name": "Body", "components": [{ "type": "SphereCollider" }] }] })"),
                                            "carrier")
                        ->Instantiate();
    Frames(1);
    EXPECT_EQ(carrier->GetComponent<Animator>()->stepping(), Stepping::Rules) << "it moves a collider";

    Visuals::set_shown(false);
    dragon->Play("Fly");
    box->Play("carbox");
    // Taken after Play has set both to their start, so any difference below comes from the six
    // frames.
    const float flown = dragon->normalizedTime(), popped = box->normalizedTime();
    Frames(6);
    EXPECT_EQ(dragon->normalizedTime(), flown) << "headless, what is only seen stands still";
    EXPECT_GT(box->normalizedTime(), popped);
}
}  // namespace
