/*
 * Gives the callback to the ads manager when an advertisement is ready; otherwise `done` is
 * dropped without being run.
 */
#include "ui/screens/RewardAd.h"

#include "ads/AdManager.h"
#include "ui/screens/ZetMsgTipWindow.h"

bool ShowRewardOrTip(const std::string& placement, std::function<void()> done) {
    AdManager* ads = AdManager::Instance();
    if (!ads->IsRewardADReady()) {
        ZetMsgTipWindow::ShowTip(kAdNotReadyTip);
        return false;
    }
    ads->ShowRewardAD(placement, std::move(done));
    return true;
}
