/*
 * Builds a route from each child of the given node and keeps one of them current, chosen by the
 * railway level. Upgrade messages drive it from there: a railway change switches routes through
 * Refresh, while an add-route change starts the AddRoute show and refreshes the current route in
 * place. The frame step goes to the current route alone. InitMsg has to be called before any
 * message arrives, as the constructor doesn't subscribe.
 */
#include "track/LineCtrl.h"

#include <any>

#include "core/CoDelegator.h"
#include "economy/InfoMainMgr.h"
#include "economy/MainHud.h"
#include "fx/ObjectPool.h"
#include "platform/services/Log.h"
#include "platform/tween/Tweens.h"
#include "track/BackgroundMgr.h"

LineCtrl::LineCtrl(Node* objGo) : ObjGo(objGo), trans(objGo) {
    // Child order matters: a route's index here is the railway level that selects it.
    for (Node* child : ObjGo->children()) lineCtrls.push_back(std::make_unique<LineItemCtrl>(child));
    SetData();
    Refresh();
    // Without a pooled model mainEx stays empty, and AddRoute then runs its show without the
    // flight.
    transFlyEx = ObjectPool::Instance().Get("Bg", "Excavator", false);
    if (transFlyEx) {
        transFlyEx->SetActive(false);
        mainEx = std::make_unique<MainEx>(transFlyEx.get());
    }
}

void LineCtrl::InitMsg() {
    Send::RegisterMsg(SendType::ContentInfoChange, Listener(this, &LineCtrl::ContentInfoChange), subscriptions);
}

void LineCtrl::ClearMsg() { subscriptions.RemoveAll(); }

void LineCtrl::SetData() {
    contentInfo_AddRoute = InfoMainMgr::Instance().Track(BottomCdt::AddRoute);
    contentInfo_Railway = InfoMainMgr::Instance().Track(BottomCdt::Railway);
    if (!contentInfo_AddRoute || !contentInfo_Railway)
        Log::Error("LineCtrl: the upgrade tracks are not loaded; the track shows level 0");
}

SplinePath* LineCtrl::GetSpline() const { return curLineItemCtrl ? curLineItemCtrl->spline.get() : nullptr; }

LineItemCtrl* LineCtrl::CurrentRoute() {
    const LineCtrl* line = BackgroundMgr::Instance().lineCtrl.get();
    return line ? line->curLineItemCtrl : nullptr;
}

SplinePath* LineCtrl::CarsTrack() {
    const LineCtrl* line = BackgroundMgr::Instance().lineCtrl.get();
    return line ? line->GetSpline() : nullptr;
}

void LineCtrl::Refresh() {
    const int railway = contentInfo_Railway ? contentInfo_Railway->Level() : 0;
    for (size_t k = 0; k < lineCtrls.size(); ++k) {
        LineItemCtrl& route = *lineCtrls[k];
        if (static_cast<int>(k) == railway) {
            route.ObjGo->SetActive(true);
            // Set before the message goes out, so that a listener asking GetSpline gets the new
            // route's spline.
            curLineItemCtrl = &route;
            Send::SendMsg(SendType::RefreshSpline);
            route.Refresh();
        } else {
            route.ObjGo->SetActive(false);
        }
    }
}

void LineCtrl::Update() {
    if (curLineItemCtrl) curLineItemCtrl->Update();
}

void LineCtrl::ContentInfoChange(const Args& objs) {
    // The pointer form of any_cast gives null on a wrong type instead of throwing, so an empty
    // message and a mistyped one end in the same error.
    const BottomCdt* cdt = objs.empty() ? nullptr : std::any_cast<BottomCdt>(&objs[0]);
    if (!cdt) {
        Log::Error("LineCtrl.ContentInfoChange: the message carries no BottomCdt");
        return;
    }
    if (*cdt == BottomCdt::AddRoute) {
        CoDelegator::Coroutine(AddRoute());
        if (curLineItemCtrl) curLineItemCtrl->Refresh();
    } else if (*cdt == BottomCdt::Railway) {
        Refresh();
    }
}

namespace {
void ShowPurchase(bool showing) {
    if (PurchaseShow* show = BackgroundMgr::Instance().purchaseShow) show->SetShowing(showing);
}
}  // namespace

Routine LineCtrl::AddRoute() {
    ShowPurchase(true);  // the upgrade buttons wait for the show
    const int railway = contentInfo_Railway ? contentInfo_Railway->Level() : 0;
    // The HUD is looked up again after the wait rather than held across it, since it may be gone
    // by then.
    if (MainHud* hud = MainHud::Current()) hud->ShowNewItem(false, railway);
    co_await WaitForSeconds{0.5f};
    if (MainHud* hud = MainHud::Current()) hud->HideNewItem();
    const int added = contentInfo_AddRoute ? contentInfo_AddRoute->Level() : 0;
    // The level doubles as the index of the newest excavator, because a route shows 0 up to the
    // level: at level 3 the model flies to excavators[3], the fourth. A level past the last
    // excavator skips the flight.
    if (mainEx && curLineItemCtrl && added >= 0 && added < static_cast<int>(curLineItemCtrl->excavators.size())) {
        const Node* target = curLineItemCtrl->excavators[static_cast<size_t>(added)]->trans.get();
        Node* flyer = mainEx->trans.get();
        flyer->set_position({0, 20, -5});
        flyer->set_localEulerAngles({0, 60, 0});
        mainEx->ShowModel(railway);
        flyer->SetActive(true);
        Tweens::Move(flyer, target->position(), 1.0f);
        Tweens::Rotate(flyer, target->eulerAngles(), 1.0f);
    }
    co_await WaitForSeconds{0.5f};
    // Reached with or without a flight; leaving the routine earlier would keep the upgrade buttons
    // waiting.
    if (mainEx) mainEx->trans->SetActive(false);
    ShowPurchase(false);
}
