// The floating joystick and the walker it steers, driven through the bus as
// the touch area's forwarder drives them.

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "control/BaseJoystick.h"
#include "control/BasePlayerCtrl.h"
#include "control/BasePlayerMove.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {
// World units a second for each pixel of pull: a 20-pixel drag walks 2 units a second, the full 40
// pixels 4.
constexpr float kSpeed = 0.1f;
constexpr float kDt = Engine::kFixedStep;

class PlayerMoveTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        player = Node::Create("Player");
        animator = player->AddComponent<Animator>();
        ctrl = player->AddComponent<BasePlayerCtrl>();
        move = std::make_unique<BasePlayerMove>(kSpeed);
        move->LoadModel(ctrl);
        joystickNode = Node::Create("Joystick");
        Node* base = Node::Create("In", joystickNode);
        base->AddComponent<RectTransform>();
        Node::Create("Out", base)->AddComponent<RectTransform>();
        joystick = std::make_unique<BaseJoystick>(move.get(), nullptr, joystickNode);
        joystick->InitSizeDelta(375, 667);  // half the 750 x 1334 screen
        Frames(1);
    }

    void Pointer(SendType type, glm::vec2 position) {
        PointerEventData data;
        data.position = position;
        // Cast to the base pointer first, because the argument's reader must name the stored type
        // exactly. The data is local, so the pointer is good only until the send returns.
        Send::SendMsg(type, {static_cast<BaseEventData*>(&data)});
    }
    // One frame of the owner's loop: the engine's step, then the controller's.
    void Walk(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The test holds the controller itself and does not add it to a node, so it calls
            // Update by hand after the engine's step.
            Engine::Step(kDt);
            move->Update();
        }
    }
    glm::vec3 KnobAt() const { return move->Out->node()->localPosition(); }

    Node* player = nullptr;
    Animator* animator = nullptr;
    BasePlayerCtrl* ctrl = nullptr;
    // Declared before the joystick, which is built on a raw pointer to it, so that it is destroyed
    // after the joystick.
    std::unique_ptr<BasePlayerMove> move;
    Node* joystickNode = nullptr;
    std::unique_ptr<BaseJoystick> joystick;
};

// The pull the animator gets is the square of the drag's share of 40 pixels: 20 gives 0.5 and so
// 0.25, 30 gives 0.75 and so 0.5625. A longer drag keeps its direction: (90, 120) is 150 long and
// shrinks by 40 / 150 to (24, 32). Yaw runs from +z towards +x, so that drag faces atan2(24, 32),
// about 36.87 degrees.
TEST_F(PlayerMoveTest, TurnsAndWalksTheWayTheDragPulls) {
    const struct {
        glm::vec2 drag;  // from the press at (300, 500)
        glm::vec2 direction;
        float pull;  // the animator's "speed"
        float yaw;   // as the angles read back, in [0, 360)
        glm::vec3 perSecond;
    } cases[] = {
        {{20, 0}, {20, 0}, 0.25f, 90, {20 * kSpeed, 0, 0}},
        {{0, 100}, {0, 40}, 1, 0, {0, 0, 40 * kSpeed}},  // clamped to the 40-pixel pull
        {{-30, 0}, {-30, 0}, 0.5625f, 270, {-30 * kSpeed, 0, 0}},
        {{0, -60}, {0, -40}, 1, 180, {0, 0, -40 * kSpeed}},
        {{90, 120}, {24, 32}, 1, 36.8699f, {24 * kSpeed, 0, 32 * kSpeed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drag.x << ", " << c.drag.y);
        // One player serves all the cases, so each must start from the origin again.
        player->set_position(glm::vec3(0));
        Pointer(SendType::CtrlDown, {300, 500});
        Pointer(SendType::CtrlDrag, glm::vec2(300, 500) + c.drag);
        EXPECT_EQ(glm::vec2(move->nowDirection), c.direction);
        Walk(60);
        EXPECT_EQ(move->playerMoveCdt, PlayerMoveCdt::Move);
        EXPECT_FLOAT_EQ(animator->GetFloat("speed"), c.pull);
        EXPECT_FLOAT_EQ(animator->GetFloat("movespeed"), 1);
        EXPECT_NEAR(player->localEulerAngles().y, c.yaw, 1e-3);
        EXPECT_TRUE(glm::all(glm::epsilonEqual(player->position(), c.perSecond * (60 * kDt), 1e-4f)))
            << player->position().x << " " << player->position().z;
        Pointer(SendType::CtrlUp, glm::vec2(300, 500) + c.drag);
    }
}

// An offset of 90 turns the drag's +z into +x, and the factor doubles the pace: 40 pixels x 2 x
// 0.1 is 8 units a second along x.
TEST_F(PlayerMoveTest, AnOffsetTurnsTheWalkAndAFactorSpeedsIt) {
    move->SetRotateOffset(90);
    move->SetExtendSpeed(2);
    Pointer(SendType::CtrlDown, {300, 500});
    Pointer(SendType::CtrlDrag, {300, 600});  // straight up the screen
    Walk(60);
    EXPECT_NEAR(player->localEulerAngles().y, 90, 1e-3);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(player->position(), glm::vec3(80 * kSpeed * 60 * kDt, 0, 0), 1e-4f)))
        << player->position().x << " " << player->position().z;
    EXPECT_FLOAT_EQ(animator->GetFloat("movespeed"), 2);
    move->ReSetModel();
    EXPECT_EQ(move->Initspeed, kSpeed);
}

TEST_F(PlayerMoveTest, TheJoystickSitsUnderThePressAndItsKnobIsClamped) {
    EXPECT_EQ(move->MouseControl.get(), joystickNode);
    Pointer(SendType::CtrlDown, {300, 500});
    EXPECT_TRUE(joystickNode->activeSelf());
    // The screen point mapped onto the joystick canvas (375 x 667 for a 750 x 1334 screen).
    EXPECT_EQ(glm::vec2(move->In->node()->localPosition()), glm::vec2(150, 250));
    Pointer(SendType::CtrlDrag, {310, 500});
    EXPECT_EQ(glm::vec2(KnobAt()), glm::vec2(20, 0));
    // The pull is measured from the press and not from the last drag, so the earlier 10 pixels to
    // the right leave no trace in x.
    Pointer(SendType::CtrlDrag, {300, 200});
    EXPECT_EQ(glm::vec2(KnobAt()), glm::vec2(0, -80));  // 40 pixels at most, drawn twice as far
    Pointer(SendType::CtrlUp, {300, 200});
    EXPECT_FALSE(joystickNode->activeSelf());
    EXPECT_EQ(move->nowDirection, glm::vec3(0));
}

TEST_F(PlayerMoveTest, ReleasedItStandsFacingTheLastDrag) {
    Pointer(SendType::CtrlDown, {300, 500});
    Pointer(SendType::CtrlDrag, {260, 500});
    Walk(10);
    Pointer(SendType::CtrlUp, {260, 500});
    // Read after the release but before the next Update, so that the exact comparison below
    // catches even one more step of walking.
    const glm::vec3 stood = player->position();
    Walk(10);
    EXPECT_EQ(move->playerMoveCdt, PlayerMoveCdt::Idle);
    EXPECT_EQ(move->speed, 0);
    EXPECT_EQ(animator->GetFloat("speed"), 0);
    EXPECT_EQ(player->position(), stood);
    EXPECT_NEAR(player->localEulerAngles().y, 270, 1e-3);
    // A new press faces nowhere new until it is dragged.
    Pointer(SendType::CtrlDown, {100, 100});
    Walk(1);
    EXPECT_NEAR(player->localEulerAngles().y, 270, 1e-3);
}

TEST_F(PlayerMoveTest, WalksIntoAWallNoFurther) {
    Node* wall = Node::Create("Wall");
    wall->set_position({0, 1, 3});
    wall->set_localScale({10, 2, 1});
    wall->AddComponent<BoxCollider>();
    Pointer(SendType::CtrlDown, {300, 500});
    Pointer(SendType::CtrlDrag, {300, 600});
    Walk(120);  // 8 units' walk towards a wall 2.5 away
    // The wall is 1 deep and centred on z = 3, so its near face is at 2.5; the player's centre
    // stops a radius short of it.
    EXPECT_NEAR(player->position().z, 3 - 0.5f - move->characterController->radius, 1e-3);
}

TEST_F(PlayerMoveTest, AGlideRunsToItsEndWhateverTheDrag) {
    Node* target = Node::Create("Target");
    target->set_position({4, 0, 2});
    target->set_eulerAngles({0, 90, 0});
    bool arrived = false;
    move->ForceToMove(target, 0.5f, [&] { arrived = true; });
    EXPECT_EQ(move->playerMoveThing, PlayerMoveThing::Wait);
    EXPECT_FALSE(move->characterController->enabled());
    EXPECT_EQ(animator->GetFloat("speed"), 1);
    Pointer(SendType::CtrlDown, {300, 500});
    Pointer(SendType::CtrlDrag, {340, 500});
    // A glide of 0.5 seconds takes about 30 frames: these 20 leave it under way, and the 20 after
    // the release carry it past its end.
    Walk(20);
    EXPECT_EQ(glm::vec2(KnobAt()), glm::vec2(80, 0));  // the knob follows the finger
    EXPECT_FALSE(arrived);
    // Released before the arrival, since a drag still held would walk the player off the target in
    // the frames left over.
    Pointer(SendType::CtrlUp, {340, 500});
    Walk(20);
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(player->position(), target->position(), 1e-5f)));
    EXPECT_NEAR(player->eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(move->playerMoveThing, PlayerMoveThing::None);
    EXPECT_TRUE(move->characterController->enabled());
    EXPECT_EQ(animator->GetFloat("speed"), 0);
}

// From 300 up through 360 to 30 is 90 degrees, the other way 270. Interpolating the plain numbers
// would pass through 180, which the check after each frame catches. Thirty frames make the half
// second, and one more lets the glide finish.
TEST_F(PlayerMoveTest, AGlideTurnsTheShortWay) {
    player->set_eulerAngles({0, 300, 0});
    Node* target = Node::Create("Target");
    target->set_eulerAngles({0, 30, 0});
    move->ForceToMove(target, 0.5f);
    for (int i = 0; i < 31; ++i) {
        Walk(1);
        const float yaw = player->eulerAngles().y;
        EXPECT_TRUE(yaw >= 299.99f || yaw <= 30.01f) << yaw;  // through 0, never round by 180
    }
    EXPECT_NEAR(player->eulerAngles().y, 30, 1e-3);
}

TEST_F(PlayerMoveTest, TeleportsAtOnce) {
    int done = 0;
    move->ForceToMove(glm::vec3(1, 0, 7), [&] { ++done; });
    EXPECT_EQ(player->position(), glm::vec3(1, 0, 7));
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(move->characterController->enabled());
}

TEST_F(PlayerMoveTest, HiddenItComesBackOnTheFirstDragButNotInAMiniGame) {
    int forwarded = 0;
    // The callback is held back until the player returns: five frames without a drag neither run
    // it nor show the player.
    move->HideToDoThing([&] { ++forwarded; });
    EXPECT_FALSE(player->activeSelf());
    Walk(5);
    EXPECT_EQ(move->playerMoveThing, PlayerMoveThing::Hide);
    Pointer(SendType::CtrlDown, {300, 500});
    Pointer(SendType::CtrlDrag, {300, 520});
    Walk(1);
    EXPECT_EQ(forwarded, 1);
    EXPECT_TRUE(player->activeSelf());
    EXPECT_EQ(move->playerMoveThing, PlayerMoveThing::None);
    EXPECT_EQ(player->position(), glm::vec3(0));  // back this frame, walking from the next

    // The drag above was never released, so there is still a pull in all 30 frames; in this state
    // it neither brings the player back nor runs the callback.
    move->MiniGameToDoThing([&] { ++forwarded; });
    Walk(30);
    EXPECT_EQ(forwarded, 1);
    EXPECT_FALSE(player->activeSelf());
    EXPECT_EQ(move->playerMoveThing, PlayerMoveThing::MiniGame);
}

TEST_F(PlayerMoveTest, CalledOutOfHidingItWalksToThePlaceGiven) {
    Node* end = Node::Create("End");
    end->set_position({0, 0, 3});
    move->HideToDoThing({});
    move->ToDoThing(end);
    EXPECT_TRUE(player->activeSelf());
    Walk(30);
    // Half of the 3 units after 30 of 60 frames. One frame covers 0.05, so the tolerance allows
    // about one frame either way.
    EXPECT_NEAR(player->position().z, 1.5f, 0.06f);  // linear, over one second
    Walk(31);
    EXPECT_EQ(player->position(), end->position());
    EXPECT_EQ(move->playerMoveThing, PlayerMoveThing::None);
}

// The wrapper compares with the last value it was given and not with the animator's own, so the
// repeated 0.5 is dropped and the 0.9 stays.
TEST_F(PlayerMoveTest, TheAnimatorHearsOnlyChanges) {
    ctrl->SetFloat("speed", 0.5f);
    animator->SetFloat("speed", 0.9f);  // changed behind the wrapper's back
    ctrl->SetFloat("speed", 0.5f);
    EXPECT_EQ(animator->GetFloat("speed"), 0.9f);
    ctrl->SetFloat("speed", 0.6f);
    EXPECT_EQ(animator->GetFloat("speed"), 0.6f);

    ctrl->SetTrigger("Jump");
    // Setting a new trigger takes back the one before it, so only the latest is pending.
    ctrl->SetTrigger("Wave");
    EXPECT_FALSE(animator->GetTrigger("Jump"));
    EXPECT_TRUE(animator->GetTrigger("Wave"));
    ctrl->SetCarry(true);
    EXPECT_TRUE(animator->GetBool("Carry"));
    ctrl->SetActive(false);
    EXPECT_EQ(ctrl->LastTrigger, "");
    EXPECT_FALSE(ctrl->IsCarry);
}
}  // namespace
