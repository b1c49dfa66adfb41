/*
 * Builds the economy models in a fixed order and answers questions about the tracks. Until Init
 * runs there are no tracks, so CanCost is false and Track gives null.
 */
#include "economy/InfoMainMgr.h"

#include "economy/CurrencyMgr.h"

void InfoMainMgr::Init() {
    // The railway comes last, so that its rule finds the add-route track in place.
    for (int i = 0; i < kBottomCdtCount; ++i) {
        const auto cdt = static_cast<BottomCdt>(i);
        DicContent[cdt] = std::make_unique<ContentInfo>(cdt);
    }
    // A second loop, so that each track loads its data when all the others already exist.
    for (auto& [cdt, info] : DicContent) info->SetData();
    dragonsInfo = std::make_unique<DragonsInfo>();
    mapInfo = std::make_unique<MapInfo>();
}

bool InfoMainMgr::CanCost() const {
    const double money = CurrencyMgr::Instance().Money();
    for (const auto& [cdt, info] : DicContent)
        if (money >= info->GetCost()) return true;
    return false;
}

ContentInfo* InfoMainMgr::Track(BottomCdt cdt) const {
    auto it = DicContent.find(cdt);
    return it == DicContent.end() ? nullptr : it->second.get();
}
