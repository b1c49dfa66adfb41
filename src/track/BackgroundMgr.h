#pragma once
// The level scene: the background template with one decoration per map under
// "World", the track under "Line" and the point "InitCar" where new cars land.
// It holds the three map paints of the excavators and follows map changes.

#include <memory>
#include <vector>

#include "core/Send.h"
#include "core/Singleton.h"
#include "platform/scene/Node.h"
#include "track/LineCtrl.h"
#include "track/PurchaseShow.h"

class Material;

class BackgroundMgr : public Singleton<BackgroundMgr> {
public:
    std::vector<Ref<Node>> transWorld;  // one decoration per map
    std::unique_ptr<LineCtrl> lineCtrl;
    Ref<Node> transBg;
    std::vector<std::shared_ptr<Material>> minerCarMat;  // maps 0, 1, 2
    Ref<Node> transInitCar;
    Ref<Node> transBuy;
    PurchaseShow* purchaseShow = nullptr;  // set by the cars' controller; none before it starts

    // Places the background from the pool and builds the track.
    void Init();
    void InitMsg();
    // Shows the current map's decoration and reloads the track's upgrade tracks.
    void SetData();
    void Update();

    // The paint of the current map; null (logged) beyond the third map.
    std::shared_ptr<Material> MapMaterial() const;

private:
    void LevelChange(const Args& objs);

    Subscriptions subscriptions;  // the bus, removed with the manager
};
