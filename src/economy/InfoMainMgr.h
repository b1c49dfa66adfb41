#pragma once
// Owns the four upgrade tracks and answers whether anything is affordable.

#include <map>
#include <memory>

#include "core/Singleton.h"
#include "economy/CarFleet.h"
#include "economy/ContentInfo.h"

class InfoMainMgr : public Singleton<InfoMainMgr> {
public:
    // The four tracks in BottomCdt order.
    std::map<BottomCdt, std::unique_ptr<ContentInfo>> DicContent;
    // The cars of the map, set by the cars' controller when they load; none before.
    const CarFleet* carFleet = nullptr;

    void Init();
    // True when the money covers the next price of any track, maxed or not.
    bool CanCost() const;
    // The track of that kind; null before Init.
    ContentInfo* Track(BottomCdt cdt) const;
};
