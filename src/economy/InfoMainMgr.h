#pragma once
// Owns the four upgrade tracks, the dragon and the maps, and answers whether
// any track is affordable.

#include <map>
#include <memory>

#include "core/Singleton.h"
#include "economy/CarFleet.h"
#include "economy/ContentInfo.h"
#include "economy/DragonsInfo.h"
#include "economy/MapInfo.h"

class InfoMainMgr : public Singleton<InfoMainMgr> {
public:
    // The four tracks in BottomCdt order.
    std::map<BottomCdt, std::unique_ptr<ContentInfo>> DicContent;
    std::unique_ptr<DragonsInfo> dragonsInfo;
    std::unique_ptr<MapInfo> mapInfo;
    // The cars of the map, set by the cars' controller when they load; none before.
    const CarFleet* carFleet = nullptr;

    void Init();
    // True when the money covers the next price of any track, maxed or not.
    bool CanCost() const;
    // The track of that kind; null before Init.
    ContentInfo* Track(BottomCdt cdt) const;
};
