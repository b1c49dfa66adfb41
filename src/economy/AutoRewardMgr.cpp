#include "economy/AutoRewardMgr.h"

#include "platform/services/Time.h"

void AutoRewardMgr::Init() {
    Send::RegisterMsg(SendType::HideFlyReward, Listener(this, &AutoRewardMgr::OnHideFlyReward), m_subscriptions);
}

void AutoRewardMgr::Clear() { m_subscriptions.RemoveAll(); }

void AutoRewardMgr::Update() {
    if (m_isShowFly) return;
    curShowFlyTime += Time::deltaTime();
    if (curShowFlyTime < MaxShowFlyTime()) return;
    // The excess is dropped: the next count starts from 0 once the reward is gone.
    m_isShowFly = true;
    curShowFlyTime = 0;
    Send::SendMsg(SendType::ShowFlyReward);
}

void AutoRewardMgr::OnHideFlyReward(const Args&) { m_isShowFly = false; }
