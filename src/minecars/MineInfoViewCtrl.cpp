/*
 * Passes car and route messages on to the car views and moves the views each frame. The trails
 * follow the boost state, which is polled in Update rather than announced by a message.
 */
#include "minecars/MineInfoViewCtrl.h"

#include "minecars/MinecarInfo.h"
#include "minecars/MinecarMgr.h"

namespace {
// The speed window's boost sets exactly this factor.
constexpr float kBoostedSpeedOffset = 2.0f;
}  // namespace

void MineInfoViewCtrl::InitMsg() {
    Send::RegisterMsg(SendType::MinecarInfoChange, Listener(this, &MineInfoViewCtrl::MinecarInfoChange), subscriptions);
    Send::RegisterMsg(SendType::RefreshSpline, Listener(this, &MineInfoViewCtrl::RefreshSpline), subscriptions);
    Send::RegisterMsg(SendType::LevelViewChange, Listener(this, &MineInfoViewCtrl::LevelChange), subscriptions);
}

void MineInfoViewCtrl::MinecarInfoChange(const Args&) { RefreshView(); }

void MineInfoViewCtrl::RefreshSpline(const Args&) {
    // The model and each view keep their own copy of the route's length. Both must be measured
    // again, or a car's rate would be turned into a distance on the old route.
    mainInfo->ResetSpline();
    ResetSpline();
}

// The next Update re-applies a boost that is still running.
void MineInfoViewCtrl::LevelChange(const Args&) { tailShow = false; }

void MineInfoViewCtrl::ResetSpline() {
    for (const auto& [info, view] : DicItem) view->ResetSpline();
}

void MineInfoViewCtrl::Update() {
    for (const auto& [info, view] : DicItem) view->Update();
    const bool boosted = mainInfo->speedOffset == kBoostedSpeedOffset || MinecarMgr::Instance().isSpeedUp;
    ShowTail(boosted);
}

void MineInfoViewCtrl::ShowTail(bool active) {
    // Update asks every frame, so the nodes are touched only when the state flips.
    if (active == tailShow) return;
    tailShow = active;
    for (const auto& [info, view] : DicItem)
        if (Node* tail = view->transTail.get()) tail->SetActive(active);
}
