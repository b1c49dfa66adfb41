#include "economy/DragonsInfo.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "economy/CurrencyMgr.h"
#include "platform/services/Log.h"
#include "save/LocalSave.h"
#include "save/SaveKeys.h"

DragonsInfo::DragonsInfo() {
    SetData();
    InitMsg();
}

void DragonsInfo::set_Level(int value) {
    m_Level = value;
    LocalSave::SetInt(LEVEL, value);
}

void DragonsInfo::set_Num(int value) {
    m_Num = value;
    LocalSave::SetInt(NUM, value);
}

void DragonsInfo::InitMsg() {
    Send::RegisterMsg(SendType::LevelInfoChange, Listener(this, &DragonsInfo::LevelInfoChange), subscriptions);
}

void DragonsInfo::SetData() {
    const int map = CurrencyMgr::Instance().Level();
    LEVEL = fmt::format(SaveKeys::DragonLv, map);
    NUM = fmt::format(SaveKeys::DragonNum, map);
    // A level or egg no purchase gives would price, pay and paint what the
    // player never had (a level of -1 paid no income at all): play the nearest
    // there is, and keep the stored value until a purchase writes over it.
    m_Level = Checked(LEVEL, LocalSave::GetInt(LEVEL, 0), LvMax, "a level");
    m_Num = Checked(NUM, LocalSave::GetInt(NUM, 0), kEggCount - 1, "an egg");
}

int DragonsInfo::Checked(const std::string& key, int saved, int highest, const char* what) {
    if (saved >= 0 && saved <= highest) return saved;
    const int played = std::clamp(saved, 0, highest);
    // Told once, not at every map switch back to this map.
    if (LocalSave::MarkUnreadable(key))
        Log::Error(fmt::format("DragonsInfo: \"{0}\" holds {1}, which is not {2} from 0 to {3}; playing {4}", key,
                               saved, what, highest, played));
    return played;
}

void DragonsInfo::AddLevel() {
    m_Level = std::min(m_Level + 1, LvMax);
    LocalSave::SetInt(LEVEL, m_Level);
}

double DragonsInfo::GetDragonLockMoney() const { return DragonLockMoney * CurrencyMgr::Instance().MapMultiplier(); }

double DragonsInfo::GetDragonLvMoney(int Lv) const {
    // The table of the prices (Tuning), from 1000 up in steps of one size per block of five levels.
    const int row = std::clamp(Lv, 0, Tuning::kDragonLevels - 1);
    return CurrentTuning().dragonPrice[static_cast<size_t>(row)] * CurrencyMgr::Instance().MapMultiplier();
}

float DragonsInfo::IncomeAt(int L) {
    // The table of the bonuses (Tuning): L to level 10, then steeper by each ten levels.
    if (L < 0) return static_cast<float>(L);
    if (L < Tuning::kDragonLevels) return CurrentTuning().dragonIncome[static_cast<size_t>(L)];
    return 1;
}

float DragonsInfo::GetFill() const { return static_cast<float>(m_Level) * 0.02f; }
