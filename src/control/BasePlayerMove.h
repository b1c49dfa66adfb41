#pragma once
// The floating joystick and the walking character it steers.
//
// A press on the touch area places the joystick's base under the finger, a
// drag pulls its knob towards the finger (at most 40 pixels from the press)
// and every frame the character turns to the drag and walks its physics body
// along it, faster the further the pull. Scripted moves take the character
// somewhere at once or in a glide, and a hidden character waits for a task
// until the player drags again.
//
//   BasePlayerMove move(0.1f);                      // 0.1 x 40 = 4 units a second at a full pull
//   move.LoadModel(character->GetComponent<BasePlayerCtrl>());
//   BaseJoystick joystick(&move, touchArea, joystickNode);
//   joystick.InitSizeDelta(canvasWidth, canvasHeight);
//   joystick.InitMsg();
//   ... every frame: move.Update();

#include <functional>
#include <glm/vec3.hpp>

#include "control/BaseEventTrigger.h"
#include "platform/scene/Object.h"
#include "platform/services/EnumNames.h"
#include "platform/tween/Tween.h"

class BasePlayerCtrl;
class CharacterController;
class Node;
class RectTransform;

enum class PlayerMoveCdt : int { Idle = 0, Move = 1 };
enum class PlayerMoveThing : int {
    None = 0,      // free to walk
    Wait = 1,      // a scripted glide runs
    Hide = 2,      // hidden, waiting for a task
    MiniGame = 3,  // hidden for a mini-game
};
EnumNames<PlayerMoveCdt> EnumNamesOf(PlayerMoveCdt);
EnumNames<PlayerMoveThing> EnumNamesOf(PlayerMoveThing);

class BasePlayerMove : public BaseEventTriggerGet {
public:
    // The farthest the knob is pulled from the press, in screen pixels.
    static constexpr float kMaxPull = 40;

    Ref<Node> transPlayer;
    glm::vec3 MouseEnter{0};
    glm::vec3 MouseDrag{0};
    glm::vec3 nowDirection{0};
    Ref<Node> MouseControl;
    Ref<RectTransform> In;
    Ref<RectTransform> Out;
    float initwidth = 0;
    float initheight = 0;
    PlayerMoveCdt playerMoveCdt = PlayerMoveCdt::Idle;
    float StartSpeed;
    float Initspeed;
    float speed = 0;
    float extendspeed = 1;
    Ref<BasePlayerCtrl> basePlayerCtrl;
    Ref<CharacterController> characterController;
    bool UseRotateOffset = false;
    float RotateOffset = 0;
    PlayerMoveThing playerMoveThing = PlayerMoveThing::None;
    std::function<void()> hideForwardAct;

    explicit BasePlayerMove(float StartSpeed);
    ~BasePlayerMove() override;

    virtual void LoadModel(BasePlayerCtrl* ctrl);
    void ReSetModel() { Initspeed = StartSpeed; }
    virtual void SetExtendSpeed(float value) { extendspeed = value; }
    void SetRotateOffset(float r);

    void OnCtrlDown(const Args& objs) override;
    void OnCtrlDrag(const Args& objs) override;
    void OnCtrlUp(const Args& objs) override;

    // At once: collisions are off while the character is put there.
    void ForceToMove(Node* trans, std::function<void()> action = {});
    void ForceToMove(const glm::vec3& pos, std::function<void()> action = {});
    // A glide of `time` seconds during which drags move only the knob.
    void ForceToMove(Node* trans, float time, std::function<void()> action = {});
    void ForceToMove(const glm::vec3& pos, float time, std::function<void()> action = {});

    // Hides the character until a task (ToDoThing) or, outside a mini-game, the player's next drag.
    void HideToDoThing(std::function<void()> action);
    void MiniGameToDoThing(std::function<void()> action);
    // Brings the character back, walking it to `transEnd` over a second when given.
    void ToDoThing(Node* transEnd);

    // One frame of walking; the owner calls it every frame.
    virtual void Update();

private:
    void SetCollisions(bool on);
    void Glide(const glm::vec3& pos, float time, std::function<void()> action);
    void Hide(PlayerMoveThing thing, std::function<void()> action);
    void SetAnimatorFloat(const char* name, float value);

    Tween m_glide;  // the scripted glide or walk-out that runs
};
