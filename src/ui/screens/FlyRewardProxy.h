#pragma once
// The floating bonus of the main window ("bg/FlyReward"). On ShowFlyReward it
// flies in from the right, then wanders between mirrored halves of the screen
// (one 4 s curved flight every 7 s) for 30 s and flies out, which sends
// HideFlyReward so that the next one can come a minute later. A tap hides it
// and opens the offer it shows: money (IncomeWindow, three minutes of
// income), double speed (SpeedWindow) or double income (BoostWindow), never
// a boost that already runs.
//
// Positions are world positions of the UI canvas, in coin units
// (FxCoinProxy::kUnit pixels) from the canvas centre.

#include <glm/glm.hpp>
#include <vector>

#include "core/Send.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "platform/services/EnumNames.h"
#include "platform/tween/Tween.h"

class Button;
class Node;

enum class FlyRewardType { Coin = 0, AutoCollect = 1, Boost = 2, DoubleIncome = 3, Spin = 4 };
EnumNames<FlyRewardType> EnumNamesOf(FlyRewardType);

class FlyRewardProxy : public Lifetime {
public:
    static constexpr float ANIM_TIME = 4;
    static constexpr float WAIT_TIME = 3;
    static constexpr float Z_POS = 0;  // the UI canvas is flat
    static constexpr float REWARD_DISAPPEAR_TIME = 30;

    explicit FlyRewardProxy(Node* node);
    FlyRewardProxy(const FlyRewardProxy&) = delete;
    FlyRewardProxy& operator=(const FlyRewardProxy&) = delete;
    ~FlyRewardProxy();

    Node* ItemGO() const { return m_item.get(); }
    int dir = 1;
    double startTime = 0;
    Ref<Button> btnReward;  // "Button"
    glm::vec3 spawnPos{4, 0, Z_POS};
    glm::vec3 repePos{2, 3, Z_POS};
    glm::vec3 offsetPos{0, -1, 0};
    Tween moveTW;
    Tween repeTW;
    bool isRecycle = false;
    RoutineHandle coDelay;
    double reward = 0;
    FlyRewardType curRewardType = FlyRewardType::Coin;
    std::vector<Ref<Node>> rewardModelList;  // the children of "Button/fly"
    std::vector<glm::vec3> posList{{2, 3, Z_POS}, {0, 0, Z_POS}, {2, -3, Z_POS}};

    void OnOpen();
    void OnClose();
    void OnShowFlyReward(const Args& _objs);
    void OnRewardClick();
    // Times the reward out; from the main window's per-frame step.
    void Update();
    void Show();
    void Hide();
    void Reset();
    void RandomPos();
    void RepeMove();
    void RecycleMove();
    void StopAnim();
    void Recycle();

    // `number` points from StartVec to EndVec that wobble up and down.
    std::vector<glm::vec3> GetMovePath(const glm::vec3& StartVec, const glm::vec3& EndVec, int number) const;
    static float GetRamdomLength(int i);
    // Money per second the offer is based on: the regular cars' income times the excavators.
    static double IncomeEstimate();

private:
    Routine DelayRepeMove();
    static glm::vec3 ToCanvas(const glm::vec3& units);
    glm::vec3 Here() const;

    Ref<Node> m_item;
    Subscriptions m_subscriptions;  // the offer's click and the bus, while the main window is open
};
