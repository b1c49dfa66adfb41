#include "fx/GainCoinCtrl.h"

#include "Orvel/util/Util.h"
#include "fx/FxCoinProxy.h"
#include "fx/ObjectPool.h"
#include "platform/services/Motion.h"
#include "platform/ui/Canvas.h"
#include "ui/base/UIRootTwoD.h"

void GainCoinCtrl::ShowFlyEffect(const glm::vec3& start, const glm::vec3& final, int count, float radius,
                                 const std::string& iconStr) {
    // The money is already counted: with reduced motion the counter just shows it.
    if (Motion::reduced()) return;
    const UIRootTwoD* root = UIRootTwoD::Instance();
    Node* layer = root && root->systemCanvas ? root->systemCanvas->node() : nullptr;
    for (int i = 0; i < count; ++i) {
        Node* coin = ObjectPool::Instance().Get(kFolder, kCoin, false);
        if (!coin) return;  // the pool has logged the missing template
        auto* proxy = Util::AddMissingComponent<FxCoinProxy>(coin);
        coin->set_localScale(glm::vec3(1));
        coin->SetParent(layer, true);
        proxy->Init(iconStr);
        proxy->Spawn(start, final, radius, 1);
    }
}
