#include "control/BasePlayerMove.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Orvel/util/Util.h"
#include "control/BasePlayerCtrl.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Node.h"
#include "platform/services/Screen.h"
#include "platform/services/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

namespace {
void SetLocalXY(RectTransform* rect, float x, float y) {
    if (!rect) return;
    Node* node = rect->node();
    node->set_localPosition({x, y, node->localPosition().z});
}

constexpr EnumMember<PlayerMoveCdt> kPlayerMoveCdtNames[] = {
    {PlayerMoveCdt::Idle, "Idle"},
    {PlayerMoveCdt::Move, "Move"},
};
constexpr EnumMember<PlayerMoveThing> kPlayerMoveThingNames[] = {
    {PlayerMoveThing::None, "None"},
    {PlayerMoveThing::Wait, "Wait"},
    {PlayerMoveThing::Hide, "Hide"},
    {PlayerMoveThing::MiniGame, "MiniGame"},
};
}  // namespace

// The argument only selects the overload by its type; its value is not read.
EnumNames<PlayerMoveCdt> EnumNamesOf(PlayerMoveCdt) { return kPlayerMoveCdtNames; }
EnumNames<PlayerMoveThing> EnumNamesOf(PlayerMoveThing) { return kPlayerMoveThingNames; }

// Listening starts here, before a model is loaded. Called from a constructor, InitMsg does not
// reach an override in a class derived from this one.
BasePlayerMove::BasePlayerMove(float startSpeed) : StartSpeed(startSpeed), Initspeed(startSpeed) { InitMsg(); }

// The glide's completion calls back into this controller.
BasePlayerMove::~BasePlayerMove() { m_glide.Kill(); }

// A null `ctrl` clears the node and the body too, after which forced moves do nothing.
void BasePlayerMove::LoadModel(BasePlayerCtrl* ctrl) {
    basePlayerCtrl = ctrl;
    transPlayer = ctrl ? ctrl->node() : nullptr;
    characterController = Util::AddMissingComponent<CharacterController>(transPlayer.get());
}

void BasePlayerMove::SetRotateOffset(float r) {
    RotateOffset = r;
    UseRotateOffset = true;
}

void BasePlayerMove::OnCtrlDown(const Args& objs) {
    BaseEventTriggerGet::OnCtrlDown(objs);
    MouseEnter = point;
    if (Node* joystick = MouseControl.get()) joystick->SetActive(true);
    // Screen pixels become canvas units by proportion: at x = 480 on a screen 960 wide, with
    // initwidth 1920, the base goes to 1920 * 0.5 = 960.
    SetLocalXY(In.get(), initwidth * (MouseEnter.x / static_cast<float>(Screen::width())),
               initheight * (MouseEnter.y / static_cast<float>(Screen::height())));
}

void BasePlayerMove::OnCtrlDrag(const Args& objs) {
    BaseEventTriggerGet::OnCtrlDrag(objs);
    MouseDrag = point;
    const glm::vec3 v = MouseDrag - MouseEnter;
    // A shorter pull is kept as it is; a longer one keeps its direction and is cut to kMaxPull.
    // The knob moves by twice this vector.
    nowDirection = glm::length(v) < kMaxPull ? v : glm::normalize(v) * kMaxPull;
    SetLocalXY(Out.get(), 2 * nowDirection.x, 2 * nowDirection.y);
}

void BasePlayerMove::OnCtrlUp(const Args& objs) {
    BaseEventTriggerGet::OnCtrlUp(objs);
    nowDirection = glm::vec3(0);
    if (Node* joystick = MouseControl.get()) joystick->SetActive(false);
}

void BasePlayerMove::SetCollisions(bool on) {
    if (CharacterController* body = characterController.get()) body->set_enabled(on);
}

void BasePlayerMove::SetAnimatorFloat(const char* name, float value) {
    if (BasePlayerCtrl* ctrl = basePlayerCtrl.get()) ctrl->SetFloat(name, value);
}

// The callback runs last, when the character stands at the target with collisions on again. If the
// target or player is missing, it does not run.
void BasePlayerMove::ForceToMove(Node* trans, std::function<void()> action) {
    Node* player = transPlayer.get();
    if (!trans || !player) return;
    SetCollisions(false);
    player->set_position(trans->position());
    player->set_rotation(trans->rotation());
    SetCollisions(true);
    if (action) action();
}

void BasePlayerMove::ForceToMove(const glm::vec3& pos, std::function<void()> action) {
    Node* player = transPlayer.get();
    if (!player) return;
    SetCollisions(false);
    player->set_position(pos);
    SetCollisions(true);
    if (action) action();
}

void BasePlayerMove::ForceToMove(Node* trans, float time, std::function<void()> action) {
    Node* player = transPlayer.get();
    if (!trans || !player) return;
    // Otherwise Update would walk on with the old pull as soon as the glide ends.
    nowDirection = glm::vec3(0);
    Tweens::Rotate(player, trans->eulerAngles(), time, RotateMode::Shortest);
    Glide(trans->position(), time, std::move(action));
}

void BasePlayerMove::ForceToMove(const glm::vec3& pos, float time, std::function<void()> action) {
    if (!transPlayer) return;
    Glide(pos, time, std::move(action));
}

void BasePlayerMove::Glide(const glm::vec3& pos, float time, std::function<void()> action) {
    // Wait makes Update return early, so it cannot step the character or overwrite the "speed"
    // value set below while the tween moves the node.
    playerMoveThing = PlayerMoveThing::Wait;
    SetCollisions(false);
    SetAnimatorFloat("speed", 1);
    m_glide.Kill();
    m_glide = Tweens::Move(transPlayer.get(), pos, time).OnComplete([this, action = std::move(action)] {
        // Everything is put back before the action runs, so an action that starts another glide or
        // hides the character does not have its new state overwritten by None.
        SetCollisions(true);
        SetAnimatorFloat("speed", 0);
        playerMoveThing = PlayerMoveThing::None;
        if (action) action();
    });
}

void BasePlayerMove::Hide(PlayerMoveThing thing, std::function<void()> action) {
    if (BasePlayerCtrl* ctrl = basePlayerCtrl.get()) ctrl->SetActive(false);
    hideForwardAct = std::move(action);
    playerMoveThing = thing;
}

void BasePlayerMove::HideToDoThing(std::function<void()> action) { Hide(PlayerMoveThing::Hide, std::move(action)); }

void BasePlayerMove::MiniGameToDoThing(std::function<void()> action) {
    Hide(PlayerMoveThing::MiniGame, std::move(action));
}

// The stored action runs before the character is shown. Without an end node the state becomes None
// at once and walking can resume; with one, it changes only when the tween completes.
void BasePlayerMove::ToDoThing(Node* transEnd) {
    if (hideForwardAct) hideForwardAct();
    Node* player = transPlayer.get();
    if (player) player->SetActive(true);
    if (!transEnd || !player) {
        playerMoveThing = PlayerMoveThing::None;
        return;
    }
    m_glide.Kill();
    m_glide = Tweens::Move(player, transEnd->position(), 1).SetEase(Ease::Linear).OnComplete([this] {
        playerMoveThing = PlayerMoveThing::None;
    });
}

void BasePlayerMove::Update() {
    if (playerMoveThing == PlayerMoveThing::Hide) {
        if (nowDirection != glm::vec3(0)) ToDoThing(nullptr);
        return;
    }
    if (playerMoveThing == PlayerMoveThing::Wait || playerMoveThing == PlayerMoveThing::MiniGame) return;

    // The squared share of the full pull: half of kMaxPull gives 0.25. It feeds only the animator
    // and the idle test; the step below grows linearly, through the length of m.
    float r = glm::dot(nowDirection, nowDirection) / (kMaxPull * kMaxPull);
    if (r == 0) {
        speed = 0;
        playerMoveCdt = PlayerMoveCdt::Idle;
    } else {
        r = std::min(r, 1.0f);
        speed = Initspeed * extendspeed;
        playerMoveCdt = PlayerMoveCdt::Move;
    }
    SetAnimatorFloat("speed", r);
    // Relative to StartSpeed, which must not be zero: with StartSpeed and Initspeed 4 and
    // extendspeed 1.5, this sends 6 / 4 = 1.5.
    SetAnimatorFloat("movespeed", speed / StartSpeed);

    Node* player = transPlayer.get();
    if (!player) return;
    // Screen up becomes +z on the ground, screen right +x.
    glm::vec3 m(nowDirection.x, 0, nowDirection.y);
    // Without a pull there is no direction: the character keeps facing where it last walked.
    if (r > 0) {
        const glm::vec3 d = glm::normalize(MouseDrag - MouseEnter);
        // The angle from screen up, 0 to 180, negated for a pull to the left: right gives 90, left
        // -90, down 180. The clamp matters because rounding can push d.y just past 1, where acos
        // returns NaN.
        float yaw = glm::degrees(std::acos(std::clamp(d.y, -1.0f, 1.0f)));
        if (MouseDrag.x < MouseEnter.x) yaw = -yaw;
        if (UseRotateOffset) {
            // Step and facing turn by the same angle, so the character still faces where it walks:
            // with an offset of 90, an upward pull moves along +x at yaw 90.
            m = glm::angleAxis(glm::radians(RotateOffset), glm::vec3(0, 1, 0)) * m;
            yaw += RotateOffset;
        }
        player->set_localEulerAngles({0, yaw, 0});
    }
    if (CharacterController* body = characterController.get()) body->Move(m * speed * Time::deltaTime());
}
