/*
 * Works out the pay for the time away, shows it and pays it out once. OpenWindow fixes rewardCash
 * and clears m_paid; the buttons and the advertisement's callback then all lead to Collect, where
 * m_paid lets only the first through. The amount is not worked out again between showing and
 * paying, so the player gets the sum on screen, or twice that.
 */
#include "ui/screens/OfflineWindow.h"

#include <algorithm>

#include "Orvel/util/Util.h"
#include "ads/AdManager.h"
#include "economy/AcNumMgr.h"
#include "economy/CurrencyMgr.h"
#include "fx/SoundMgr.h"
#include "economy/OfflineMgr.h"
#include "minecars/MinecarMgr.h"
#include "platform/services/Analytics.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/base/WindowMgr.h"
#include "ui/screens/MainWindow.h"
#include "ui/screens/RewardAd.h"

double OfflineWindow::IncomePerSecond() {
    MinecarInfo* cars = MinecarMgr::Instance().minecarInfo.get();
    if (!cars) return 0;
    // trueSecondIncome is used only once cars are listed; before that the owned cars stand in.
    return cars->ItemInfos().empty() ? cars->OwnedSecondIncome() : cars->trueSecondIncome;
}

namespace {
// "45 s", "2 min 10 s", "5 min".
std::string Span(int64_t seconds) {
    const int64_t minutes = seconds / 60, rest = seconds % 60;
    if (minutes == 0) return std::to_string(rest) + " s";
    return std::to_string(minutes) + " min" + (rest ? " " + std::to_string(rest) + " s" : "");
}
}  // namespace

std::string OfflineWindow::AwayText(int64_t seconds, int64_t mostThatCounts) {
    if (seconds >= mostThatCounts) return "Away " + Span(mostThatCounts) + " or more: " + Span(mostThatCounts) + " are paid";
    // Span expects no negative time, so a clock that was set back reads as 0 s.
    return "Away " + Span(std::max<int64_t>(seconds, 0)) + ": your mine kept digging";
}

void OfflineWindow::OpenWindow(int64_t _offlineTime) {
    // The time is multiplied as given: 5 per second over 130 s makes 650. maxOffTime shapes only
    // the text below, so any limit on the pay must already be in _offlineTime.
    rewardCash = IncomePerSecond() * static_cast<double>(_offlineTime);
    if (rewardCash <= 0) return;
    // Cleared only for a positive reward, so an offer of nothing does not make a paid window
    // payable again.
    m_paid = false;
    if (txtCash) txtCash->set_text(AcNumMgr::ACNum(rewardCash, AcNumCdt::Auto, 3));
    if (txtAway) txtAway->set_text(AwayText(_offlineTime, OfflineMgr::Instance().maxOffTime));
    WindowMgr::Instance().OpenWindow<OfflineWindow>();
}

void OfflineWindow::Offer(int64_t _offlineTime) {
    if (OfflineWindow* window = Instance()) window->OpenWindow(_offlineTime);
}

void OfflineWindow::InitCtrl() {
    btnClose = Util::GetChildControl<Button>(node(), "bg/btnClose");
    txtCash = Util::GetChildControl<Text>(node(), "bg/box_bg/Text");
    txtAway = Util::GetChildControl<Text>(node(), "bg/Desc");
    btnGet = Util::GetChildControl<Button>(node(), "bg/Btn_get");
    btnAD = Util::GetChildControl<Button>(node(), "bg/Btn_getx2");
}

void OfflineWindow::OnPreOpen() { Analytics::DesignEvent("Ad_Offline_BtnDisplay"); }

void OfflineWindow::InitMsg() {
    // The close button collects too, so closing the window does not forfeit the money; it also
    // waits while an advertisement is in flight.
    if (btnClose) btnClose->onClick().AddListener(UiAction<>(this, &OfflineWindow::OnBtnGet), subscriptions);
    if (btnGet) btnGet->onClick().AddListener(UiAction<>(this, &OfflineWindow::OnBtnGet), subscriptions);
    if (btnAD) btnAD->onClick().AddListener(UiAction<>(this, &OfflineWindow::OnBtnAD), subscriptions);
}

void OfflineWindow::ClearMsg() { subscriptions.RemoveAll(); }

// While the "x2" advertisement may still pay, a tap on "Collect" would pay a
// second time; it waits for the outcome (paid, failed or closed unwatched).
void OfflineWindow::OnBtnGet() {
    if (AdManager::Instance()->IsRewardInFlight()) {
        Log::Info("OfflineWindow: the advertisement's reward may still come; the tap on Collect is ignored");
        return;
    }
    Collect(1);
}

void OfflineWindow::OnBtnAD() {
    if (m_paid || AdManager::Instance()->IsRewardInFlight()) return;
    // Collect runs later, from the callback. The lambda holds a bare this, so the window object
    // has to outlive the advertisement.
    ShowRewardOrTip("Offline", [this] { Collect(2); });
}

void OfflineWindow::Collect(int times) {
    if (m_paid) return;
    // Set before the money is added, so that a call coming back in from the steps below finds the
    // offer paid.
    m_paid = true;
    CurrencyMgr::Instance().AddReward(rewardCash * times, times > 1 ? MoneySource::OfflineAd : MoneySource::Offline);
    // Doubled, it came through an advertisement, which has sounded the reward already.
    if (SoundMgr* sound = SoundMgr::Instance(); sound && times == 1) sound->PlaySound("reward");
    // The coins start from this window's position, so they are sent off before it closes.
    if (MainWindow* main = MainWindow::Instance()) main->FlyCoinsToMoney(node()->position());
    WindowMgr::Instance().CloseWindow<OfflineWindow>();
}
