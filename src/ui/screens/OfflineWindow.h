#pragma once
// The money earned while the game was away: the income per second of the
// regular cars times the time away (at most 300 s), collected once, or twice
// after the "Offline" rewarded advertisement. Opened by OfflineMgr through
// OpenWindow; it does not open for nothing.

#include <cstdint>
#include <string>

#include "platform/scene/Delegate.h"
#include "platform/scene/Object.h"
#include "ui/base/BaseWindow.h"

class Button;
class Text;

class OfflineWindow : public BaseWindowWrapper<OfflineWindow> {
public:
    Ref<Button> btnClose;  // "bg/btnClose": collect once
    Ref<Text> txtCash;     // "bg/box_bg/Text"
    Ref<Text> txtAway;     // "bg/Desc": how long the player was away, and what of it counts
    Ref<Button> btnGet;    // "bg/Btn_get": collect once
    Ref<Button> btnAD;     // "bg/Btn_getx2": collect twice after an advertisement
    double rewardCash = 0;

    // Computes the reward for that time away and opens when it is positive;
    // an open window refreshes its reward.
    void OpenWindow(int64_t _offlineTime);
    // OpenWindow on the shared window.
    static void Offer(int64_t _offlineTime);
    // The income per second the reward is based on: the regular cars' on the
    // track, or, at a start before any car has entered, the owned cars'.
    static double IncomePerSecond();
    // "Away 2 min 10 s: your mine kept digging", or, when the time away
    // reached the most that counts, "Away 5 min or more: 5 min are paid".
    static std::string AwayText(int64_t seconds, int64_t mostThatCounts);

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnBtnGet();
    void OnBtnAD();

private:
    // Pays the offer on screen `times` over, unless it is paid already.
    void Collect(int times);

    // The offer on screen was paid (or there is none): every later tap, and
    // an advertisement's late payment, pays nothing.
    bool m_paid = true;
    Subscriptions subscriptions;  // what InitMsg adds, removed by ClearMsg
};
