#include "ui/screens/RewardAd.h"

#include "ads/AdManager.h"
#include "fx/SoundMgr.h"
#include "ui/screens/ZetMsgTipWindow.h"

bool ShowRewardOrTip(const std::string& placement, std::function<void()> done) {
    AdManager* ads = AdManager::Instance();
    if (!ads->IsRewardADReady()) {
        ZetMsgTipWindow::ShowTip(kAdNotReadyTip);
        return false;
    }
    // Whatever it pays (a boost, the VIP car, a free level, the offline pay doubled), it sounds as it lands.
    ads->ShowRewardAD(placement, [done = std::move(done)] {
        if (SoundMgr* sound = SoundMgr::Instance()) sound->PlaySound("reward");
        if (done) done();
    });
    return true;
}
