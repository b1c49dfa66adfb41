/*
 * Keeps the lock of each map and the index chosen last, with setters that store a value in the
 * save as they change it. Go records the choice here and then leaves the switch to CurrencyMgr,
 * whose routine changes the level a second later, so Num runs ahead of CurrencyMgr's Level until
 * then. Buy takes the price and opens the lock but does not travel.
 */
#include "economy/MapInfo.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/Send.h"
#include "economy/CurrencyMgr.h"
#include "platform/services/Log.h"
#include "refdata/Tuning.h"
#include "save/LocalSave.h"
#include "save/SaveKeys.h"

mapOnceInfo::mapOnceInfo(int index_) : index(index_), LOCK(fmt::format(SaveKeys::LOCK, index_)) {
    // With nothing saved, map 0 starts open and the others start locked.
    m_Lock = LocalSave::GetBool(LOCK, index != 0);
}

void mapOnceInfo::set_Lock(bool value) {
    m_Lock = value;
    LocalSave::SetBool(LOCK, value);
}

MapInfo::MapInfo() : NUM(SaveKeys::MAPNUM) {
    for (int i = 0; i < kMapCount; ++i) mapOnceInfos.emplace_back(i);
    SetData();
}

void MapInfo::set_Num(int value) {
    m_Num = value;
    LocalSave::SetInt(NUM, value);
}

double MapInfo::GetCost(int lv) {
    if (lv == 0) return 0;
    // 8,000,000 and the single-precision value nearest 4E+11 (Tuning).
    return CurrentTuning().mapPrice[lv == 1 ? 1 : 2];
}

void MapInfo::SetData() {
    m_Num = LocalSave::GetInt(NUM, 0);
    // The map window marks the chosen map by this index; one that is no map
    // marks none. The nearest map is played and the stored value kept.
    if (m_Num < 0 || m_Num >= kMapCount) {
        const int played = std::clamp(m_Num, 0, kMapCount - 1);
        if (LocalSave::MarkUnreadable(NUM))
            Log::Error(fmt::format("MapInfo: \"{0}\" holds {1}, which is no map from 0 to {2}; playing map {3}", NUM,
                                   m_Num, kMapCount - 1, played));
        // Assigned directly, since set_Num would write over the stored value: a saved 7 plays map
        // 2 and stays 7 in the save.
        m_Num = played;
    }
}

void MapInfo::Buy(int index) {
    // Tested before money moves, because GetCost would price an index of 5 like map 2.
    if (index < 0 || index >= kMapCount) {
        Log::Error("MapInfo: there is no map " + std::to_string(index) + " to buy");
        return;
    }
    CurrencyMgr::Instance().AddMoney(-GetCost(index));
    mapOnceInfos[static_cast<size_t>(index)].set_Lock(false);
}

void MapInfo::Go(int index) {
    if (index < 0 || index >= kMapCount) {
        Log::Error("MapInfo: there is no map " + std::to_string(index) + " to go to");
        return;
    }
    CurrencyMgr& currency = CurrencyMgr::Instance();
    // Tested before set_Num: SetLevel drops a call made during a switch, so Num would already hold
    // the new index.
    if (currency.IsSwitching()) {
        Log::Info("MapInfo: a map switch is running; go to map " + std::to_string(index) + " ignored");
        return;
    }
    set_Num(index);
    currency.SetLevel(index);
    Send::SendMsg(SendType::MoneyChange);
}
