#include "economy/CurrencyMgr.h"

#include <fmt/format.h>

#include <cmath>

#include "core/CoDelegator.h"
#include "core/Send.h"
#include "platform/services/Log.h"
#include "refdata/Tuning.h"
#include "save/LocalSave.h"
#include "ui/base/WindowMgr.h"

namespace {
constexpr double kFirstStartMoney = 65;
}

void CurrencyMgr::set_Money(double value) {
    m_Money = value;
    LocalSave::SetDouble(MONEY, m_Money);
}

void CurrencyMgr::set_Level(int value) {
    m_Level = value;
    LocalSave::SetInt(LEVEL, m_Level);
    LocalSave::CommitAtFrameEnd();
}

double CurrencyMgr::MapMultiplier() const {
    // 50000^map in single precision (Tuning).
    if (m_Level >= 0 && m_Level < Tuning::kMaps) return CurrentTuning().mapMultiplier[static_cast<size_t>(m_Level)];
    return static_cast<double>(std::pow(50000.0f, static_cast<float>(m_Level)));
}

void CurrencyMgr::Init() {
    m_earned = {};
    m_Money = LocalSave::GetDouble(MONEY, kFirstStartMoney);
    // No spend goes below 0 (a purchase is offered only when affordable); a
    // debt in the save plays as none and stays stored until the first gain.
    if (m_Money < 0) {
        Log::Error(fmt::format("CurrencyMgr: \"MONEY\" holds {0}, which is less than no money; playing 0", m_Money));
        LocalSave::MarkUnreadable(MONEY);
        m_Money = 0;
    }
    m_Level = LocalSave::GetInt(LEVEL, 0);
    // Per-map keys and the multiplier assume a known map; an odd saved index
    // plays map 0 and stays stored until the player switches maps.
    if (m_Level < 0 || m_Level >= kMapCount) {
        Log::Error("CurrencyMgr: \"LEVEL\" holds " + std::to_string(m_Level) + ", which is no map; playing map 0");
        LocalSave::MarkUnreadable(LEVEL);
        m_Level = 0;
    }
}

const char* MoneySourceName(MoneySource source) {
    static constexpr const char* names[kMoneySourceCount] = {"car_digs",  "vip_car_ad", "dragon",          "offline",
                                                             "offline_ad", "income_ad", "double_money_ad", "other"};
    const int k = static_cast<int>(source);
    return k >= 0 && k < kMoneySourceCount ? names[k] : "other";
}

void CurrencyMgr::AddMoney(double num, MoneySource source) {
    if (num > 0) {
        const double doubled = DoubleGold * num;
        m_earned[static_cast<size_t>(source)] += num;
        m_earned[static_cast<size_t>(MoneySource::DoubleMoneyAd)] += doubled - num;
    }
    set_Money(m_Money + (num > 0 ? DoubleGold * num : num));
    if (num < 0) LocalSave::CommitAtFrameEnd();
    Send::SendMsg(SendType::MoneyChange);
}

void CurrencyMgr::AddReward(double num, MoneySource source) {
    AddMoney(num, source);
    LocalSave::CommitAtFrameEnd();
}

void CurrencyMgr::SetLevel(int Lv) {
    if (Lv == m_Level || m_switching) return;
    m_switching = true;
    CoDelegator::Coroutine(Next(Lv));
    // By key: the cover is one of the screens, which sit above the economy.
    WindowMgr::Instance().OpenWindow("BlackWindow");
}

void CurrencyMgr::DoubleMoney() {
    set_Money(m_Money < 50 ? 50 : m_Money * 2);
    Send::SendMsg(SendType::MoneyChange);
}

Routine CurrencyMgr::Next(int Lv) {
    co_await WaitForSeconds{1.0f};
    Send::SendMsg(SendType::LevelInfoChangeBefore);
    set_Level(Lv);
    Send::SendMsg(SendType::LevelInfoChange);
    Send::SendMsg(SendType::LevelViewChange);
    m_switching = false;
}
