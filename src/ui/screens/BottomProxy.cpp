/*
 * Draws the upgrade buttons and sells their levels for money or a rewarded ad. BottomProxy makes
 * one ContentView for each child that has a track and passes money changes and tutorial steps on
 * to their Refresh, which works out the whole button again and lets ApplyTutorial have the last
 * word. Clicks raise the track's level unless MinecarMgr::isMerge is set, the same flag that
 * Update turns into the dimmed panel.
 */
#include "ui/screens/BottomProxy.h"

#include <fmt/format.h>

#include "Orvel/util/Util.h"
#include "economy/CurrencyMgr.h"
#include "economy/InfoMainMgr.h"
#include "minecars/MinecarMgr.h"
#include "platform/scene/Node.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "tutorial/TutorialMgr.h"
#include "ui/screens/RewardAd.h"

namespace {
// Accepts null, so a button whose template lacks one of the optional children still draws the
// rest.
void SetActive(Node* node, bool active) {
    if (node) node->SetActive(active);
}
}  // namespace

ContentView::ContentView(Node* objGo)
    : ObjGo(objGo),
      trans(objGo),
      btn(objGo ? objGo->GetComponent<Button>() : nullptr),
      transGrey(objGo ? objGo->Find("gray") : nullptr),
      txtCoin(Util::GetChildControl<Text>(objGo, "Text_coin")),
      transCoin(objGo ? objGo->Find("Coin") : nullptr),
      btnFree(Util::GetChildControl<Button>(objGo, "vedio")),
      transMax(objGo ? objGo->Find("Text_max") : nullptr),
      transTips(objGo ? objGo->Find("tip_arrow") : nullptr) {}

void ContentView::SetData(ContentInfo* info) {
    contentInfo = info;
    Refresh();
}

void ContentView::InitMsg() {
    if (btn) btn->onClick().AddListener(UiAction<>(this, &ContentView::OnClick), subscriptions);
    if (btnFree) btnFree->onClick().AddListener(UiAction<>(this, &ContentView::ADClick), subscriptions);
}

void ContentView::ClearMsg() { subscriptions.RemoveAll(); }

// Writes each part in both branches, since a button may be redrawn from any earlier state.
void ContentView::Refresh() {
    if (!contentInfo) return;
    Node* free = btnFree ? btnFree->node() : nullptr;
    Node* price = txtCoin ? txtCoin->node() : nullptr;
    if (contentInfo->isMax()) {
        if (btn) btn->set_enabled(false);
        SetActive(transGrey.get(), true);
        SetActive(transMax.get(), true);
        SetActive(free, false);
        SetActive(price, false);
        SetActive(transCoin.get(), false);  // "MAX" stands where the price was
        SetActive(transTips.get(), false);
    } else {
        const double cost = contentInfo->GetCost();
        // An exact match is enough: at a cost of 100, money of 100 enables the button and its
        // arrow, while 80 shows the gray cover and, except for the railway, the ad offer.
        const bool affordable = CurrencyMgr::Instance().Money() >= cost;
        SetActive(free, contentInfo->bottomCdt != BottomCdt::Railway && !affordable);
        SetActive(transGrey.get(), !affordable);
        priceLabel.Show(txtCoin.get(), cost);
        SetActive(price, true);
        SetActive(transCoin.get(), true);
        if (btn) btn->set_enabled(affordable);
        SetActive(transTips.get(), affordable);
        SetActive(transMax.get(), false);
    }
    // Has to come last, because it overrides the arrow and the ad offer set above.
    ApplyTutorial();
}

// The tutorial shows only the buttons of its step and keeps the ad offers
// and the affordable arrows out of the way (its hint points at the button to
// tap: one pointer, not two); the side step Click leaves the buttons as they were.
void ContentView::ApplyTutorial() {
    // Not checked for null here: Refresh, the only caller, has already returned if there is no
    // track.
    const BottomCdt cdt = contentInfo->bottomCdt;
    Node* free = btnFree ? btnFree->node() : nullptr;
    const TutorialType step = TutorialMgr::Instance().curTutorialType;
    if (TutorialMgr::Instance().InTutorial()) SetActive(transTips.get(), false);
    switch (step) {
        case TutorialType::BuyCar: SetActive(ObjGo.get(), cdt == BottomCdt::MineCar); break;
        case TutorialType::BuyMac:
        case TutorialType::BuyCar2:
            SetActive(ObjGo.get(), cdt == BottomCdt::MineCar || cdt == BottomCdt::AddRoute);
            break;
        case TutorialType::MergeCar: SetActive(ObjGo.get(), cdt != BottomCdt::Railway); break;
        case TutorialType::Click: break;
        default: SetActive(ObjGo.get(), true); return;
    }
    // Reached only by the steps listed above; the default case returns first and leaves the ad
    // offer as Refresh set it.
    SetActive(free, false);
}

void ContentView::OnClick() {
    if (!contentInfo || MinecarMgr::Instance().isMerge) return;
    // The price is read before AddLv, so the player pays for the level being bought and not for
    // the one after it. The redraw follows AddLv because a redraw set off by the money change
    // would still see the old level.
    CurrencyMgr::Instance().AddMoney(-contentInfo->GetCost());
    contentInfo->AddLv();
    Refresh();
}

void ContentView::ADClick() {
    if (!contentInfo || MinecarMgr::Instance().isMerge) return;
    // The level is granted in the callback, not here. The callback holds a plain `this`, so the
    // view must still exist when it runs.
    ShowRewardOrTip(fmt::format("Free_Upgrade{0}", EnumName(contentInfo->bottomCdt)), [this] { SuccessAD(); });
}

void ContentView::SuccessAD() {
    if (contentInfo) contentInfo->AddLv();
}

// A child's position picks its track, so reordering the children in the template changes what each
// button buys. Children beyond kBottomCdtCount get a warning and no view, and keep their authored
// look. A null track leaves its view undrawn.
BottomProxy::BottomProxy(Node* objGo) : ObjGo(objGo), trans(objGo) {
    if (!objGo) return;
    // Added when the template has none, so that dimming does not depend on it.
    group = objGo->GetOrAddComponent<CanvasGroup>();
    for (int k = 0; k < objGo->childCount(); ++k) {
        if (k >= kBottomCdtCount) {
            Log::Warning("BottomProxy: no upgrade track for button " + objGo->GetChild(k)->name());
            continue;
        }
        auto view = std::make_unique<ContentView>(objGo->GetChild(k));
        view->SetData(InfoMainMgr::Instance().Track(static_cast<BottomCdt>(k)));
        Dic[static_cast<BottomCdt>(k)] = std::move(view);
    }
}

// Pairs with ClearMsg, which drops the listeners of the views as well as those of the panel.
void BottomProxy::InitMsg() {
    for (auto& [cdt, view] : Dic) view->InitMsg();
    Send::RegisterView(SendType::MoneyChange, Listener(this, &BottomProxy::MoneyChange), subscriptions);
    // A new step shows its buttons at once, not at the next money change.
    Send::RegisterView(SendType::CheckTutorial, Listener(this, &BottomProxy::MoneyChange), subscriptions);
}

void BottomProxy::ClearMsg() {
    for (auto& [cdt, view] : Dic) view->ClearMsg();
    subscriptions.RemoveAll();
}

void BottomProxy::MoneyChange(const Args&) {
    for (auto& [cdt, view] : Dic) view->Refresh();
    // A purchase's show starts before its step is told: dimmed from that moment.
    Update();
}

void BottomProxy::Update() {
    if (!group) return;
    const float alpha = MinecarMgr::Instance().isMerge ? kWaitingAlpha : 1.0f;
    // An exact comparison works because the value set here is one of two constants; it spares a
    // write on frames where nothing changed.
    if (group->alpha() != alpha) group->set_alpha(alpha);
}
