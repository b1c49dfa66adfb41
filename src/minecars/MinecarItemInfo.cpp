/*
 * Advances a car along its lap and prices its digs. Progress is measured against the model's
 * current route length, so a new route changes the rate of a car already running.
 */
#include "minecars/MinecarItemInfo.h"

#include "economy/CurrencyMgr.h"
#include "economy/InfoMainMgr.h"
#include "minecars/MinecarInfo.h"
#include "platform/services/Time.h"
#include "refdata/Tuning.h"

double CarBaseMoney(int k) {
    // 1, 5, 25, 125, 625, 3130, 15600 and the VIP car's 78100 (Tuning).
    return k >= 0 && k <= MinecarItemInfo::kVipLevel ? CurrentTuning().carPay[static_cast<size_t>(k)] : 0;
}

void MinecarItemInfo::Init(MinecarInfo* owner, std::string key) {
    minecarInfo = owner;
    Orvel::ItemInfo::Init(owner, std::move(key));
}

void MinecarItemInfo::SetData(int index) {
    Index = index;
    Orvel::ItemInfo::SetData();
}

void MinecarItemInfo::ClearData() {
    lastRate = std::numeric_limits<float>::infinity();
    moveLen = 0;
    rate = 0;
    Orvel::ItemInfo::ClearData();
}

double MinecarItemInfo::GetMoney() const {
    // With NewCarIndex at 3 the VIP car digs for the level 3 base of 125, not for its own table
    // entry.
    return MoneyOfLevel(Index == kVipLevel ? minecarInfo->NewCarIndex() : Index);
}

double MinecarItemInfo::MoneyOfLevel(int k) {
    const DragonsInfo* dragon = InfoMainMgr::Instance().dragonsInfo.get();
    const double bonus = dragon ? static_cast<double>(dragon->GetIncome()) : 0;
    // The bonus is added before multiplying, so the map scales it too: base 25, bonus 5 and
    // multiplier 2 pay 60.
    return (CarBaseMoney(k) + bonus) * CurrencyMgr::Instance().MapMultiplier();
}

void MinecarItemInfo::Update(float speed) {
    moveLen += Time::deltaTime() * speed;
    // On a track of 40, a car that has run 10 has a rate of 0.75.
    rate = 1 - moveLen / minecarInfo->maxLen;
    if (moveLen < minecarInfo->maxLen) return;
    // The lap is over: off the track and to the back of the queue, still owned.
    ClearData();
    minecarInfo->ClearInfo(this, false);
    // Index has to outlast the clearing above, as it is the level that queues again.
    minecarInfo->AddToCarList(Index, false, false);
    Send::SendMsg(SendType::MinecarInfoChange);
}
