#pragma once
// The dragon's parts of the level scene: the dragon's view on the
// background's "Dragon" node and one egg purchase control per child of its
// "Buy" node (BackgroundMgr::transBuy). They read the cars and open windows,
// so they are built and stepped here, above the level scene, right after it:
// Init after BackgroundMgr::Init, Update after BackgroundMgr::Update. The
// flight cue is stepped after the view, from the lap's state it has just set.

#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "dragons/BuyEggItem.h"
#include "dragons/DragonFlightCue.h"
#include "dragons/DragonView.h"

class DragonMgr : public Singleton<DragonMgr> {
public:
    std::unique_ptr<DragonView> dragonView;
    std::unique_ptr<DragonFlightCue> flightCue;  // the ring round the dragon while its gold can be taken
    std::vector<std::unique_ptr<BuyEggItem>> buyEggItems;  // egg 0, 1, 2

    void Init();
    void Update();
};
