#include "minecars/MinecarInfo.h"

#include <fmt/format.h>

#include <algorithm>

#include "Orvel/util/Utils.h"
#include "ads/AdManager.h"
#include "economy/CurrencyMgr.h"
#include "economy/MainHud.h"
#include "minecars/MinecarMgr.h"
#include "platform/services/Log.h"
#include "platform/services/Time.h"
#include "platform/spline/SplinePath.h"
#include "save/LocalSave.h"
#include "save/SaveKeys.h"
#include "track/LineCtrl.h"

namespace {
// The buy-car track stops at the route's limit, so no game owns more cars
// than the route takes; a longer list was written by something else, and a
// hundred thousand cars would all queue and be stepped. What the route takes
// plays; the text stays as it is until the game writes the list, and the
// store copies it aside before that first write.
void BoundLoadedCars(std::vector<int>& mineCars, int carMax, const std::string& carsKey) {
    if (carMax <= 0 || static_cast<int>(mineCars.size()) <= carMax) return;
    if (LocalSave::MarkUnreadable(carsKey))
        Log::Error(fmt::format("MinecarInfo: \"{0}\" holds {1} cars, more than the {2} the route takes; playing the "
                               "first {2}, and the list is kept as it is",
                               carsKey, mineCars.size(), carMax));
    mineCars.resize(static_cast<size_t>(carMax));
}
}  // namespace

MinecarInfo::MinecarInfo() {
    Send::RegisterMsg(SendType::LevelInfoChange, Listener(this, &MinecarInfo::LevelInfoChange), m_subscriptions);
    Send::RegisterMsg(SendType::LevelInfoChangeBefore, Listener(this, &MinecarInfo::LevelInfoChangeBefore),
                      m_subscriptions);
}

std::unique_ptr<MinecarItemInfo> MinecarInfo::NewInfo() {
    auto info = std::make_unique<MinecarItemInfo>();
    info->Init(this, fmt::format("{0}_{1}", SaveKey(), SID()));
    return info;
}

void MinecarInfo::set_NewCarIndex(int value) {
    m_NewCarIndex = value;
    LocalSave::SetInt(NEWCARINDEX, value);
}

std::string MinecarInfo::MapKey(std::string_view field) const {
    return fmt::format(fmt::runtime(SaveKeys::MinecarInfoKey), SaveKey(), CurrencyMgr::Instance().Level(), field);
}

// The cars owned change only by a purchase, a merge or a map switch, none of which may be lost.
void MinecarInfo::SaveCars() const {
    std::vector<int> saved = mineCars;
    saved.insert(saved.end(), m_owed.begin(), m_owed.end());
    LocalSave::SetList(MapKey(SaveKeys::mineCarIndex), saved);
    LocalSave::CommitAtFrameEnd();
}

void MinecarInfo::Init() {
    Clear();
    Send::SendMsg(SendType::MinecarInfoChange);
    ResetSpline();
    // Cars still waiting belong to the map they were queued on.
    createCarQueue.clear();
    smokeCarQueue.clear();
    // Saved on the map they were bought on, before the switch.
    m_owed.clear();

    const std::string carsKey = MapKey(SaveKeys::mineCarIndex);
    // An unreadable list (logged by the save) is played as empty but not
    // written over with the starter car.
    const std::optional<std::vector<int>> stored = LocalSave::ReadList<int>(carsKey);
    mineCars = stored.value_or(std::vector<int>{});
    BoundLoadedCars(mineCars, carMax, carsKey);
    m_NewCarIndex = LocalSave::GetInt(MapKey(SaveKeys::newCarIndex), 1);
    for (int level : mineCars) {
        if (level < 0 || level > kTopLevel)
            Log::Warning(fmt::format("MinecarInfo: \"{0}\" holds car level {1}, which no car has", carsKey, level));
        AddToCarList(level, false, false);
    }
    if (createCarQueue.empty()) AddToCarList(0, false, stored.has_value());
    Send::SendMsg(SendType::MinecarInfoChange);
}

void MinecarInfo::ResetSpline() { ResetSpline(LineCtrl::CarsTrack()); }

void MinecarInfo::ResetSpline(SplinePath* route) {
    const float length = route ? route->Length(0, 1) : 0;
    // Returning before any assignment keeps the last good route and keeps a zero length out of the
    // divisions below.
    if (length <= 0) {
        Log::Warning(
            fmt::format("MinecarInfo: no route with a length to run on; the cars keep a track of {0}", maxLen));
        return;
    }
    spline = route;
    maxLen = length;
    // With 5 units per car and a speed of 8, a route of 42 units gives a rate of about 0.119, room
    // for 8 cars (8.4 cut down) and a lap of 5.25 seconds.
    offsetRate = offsetLen / maxLen;
    carMax = static_cast<int>(maxLen / offsetLen);
    aroundTime = maxLen / speed;
}

void MinecarInfo::AddToCarList(int num, bool isFirst, bool save) {
    if (isFirst) {
        createCarQueue.insert(createCarQueue.begin(), num);
        smokeCarQueue.push_back(num);
    } else {
        createCarQueue.push_back(num);
    }
    if (!save) return;
    mineCars.push_back(num);
    SaveCars();
}

void MinecarInfo::Owe(int level) {
    m_owed.push_back(level);
    SaveCars();
}

void MinecarInfo::Deliver(int level) {
    const auto owed = std::find(m_owed.begin(), m_owed.end(), level);
    if (owed == m_owed.end()) return;
    m_owed.erase(owed);
    AddToCarList(level, true, true);
}

void MinecarInfo::UseCarList() {
    if (createCarQueue.empty()) return;
    const int level = createCarQueue.front();
    createCarQueue.erase(createCarQueue.begin());
    // Not saved, because a queued level was recorded as owned when it was gained or loaded.
    CreateInfo(level, false);
    Send::SendMsg(SendType::MinecarInfoChange);
}

MinecarItemInfo* MinecarInfo::CreateInfo(int num, bool save) {
    MinecarItemInfo* car = GetInfo();
    car->SetData(num);
    AddInfo(car);
    // Sorting comes after the level is set and the car added, since the track list is kept in
    // ascending level.
    Orvel::Utils::SortList(ItemInfos());
    RefreshDicMerge();
    RefreshIncome();
    Send::SendMsg(SendType::MoneyChange);
    if (save) {
        mineCars.push_back(num);
        SaveCars();
    }
    // Every entry counts, a car back from its lap too, so after each start
    // the first entry of each higher level is a milestone.
    if (num == m_NewCarIndex) {
        // The test is for equality: with the index at 1, a level 2 car enters without effect, and
        // only a level 1 car moves the index on to 2.
        AdManager::Instance()->ShowInterstitialAD();
        ++m_NewCarIndex;
    }
    return car;
}

void MinecarInfo::ClearInfo(MinecarItemInfo* itemInfo, bool save) {
    RemoveInfo(itemInfo);
    Send::SendMsg(SendType::MoneyChange);
    RefreshIncome();
    if (!save) return;
    // The car's level is still read after its removal from the track. One matching entry is
    // erased, so other owned cars of that level stay; a level not in the list erases nothing.
    auto owned = std::find(mineCars.begin(), mineCars.end(), itemInfo->Index);
    if (owned != mineCars.end()) mineCars.erase(owned);
    SaveCars();
}

void MinecarInfo::RefreshDicMerge() {
    // Counts are zeroed rather than entries dropped, which keeps the order levels were first seen
    // in. MergeInfo depends on it: if level 2 was seen before level 0 and both have three cars,
    // level 2 merges first.
    for (auto& [level, count] : DicMergeNum) count = 0;
    for (const MinecarItemInfo* car : ItemInfos()) {
        auto entry = std::find_if(DicMergeNum.begin(), DicMergeNum.end(),
                                  [car](const auto& e) { return e.first == car->Index; });
        if (entry == DicMergeNum.end()) entry = DicMergeNum.insert(DicMergeNum.end(), {car->Index, 0});
        ++entry->second;
    }
}

// Two cars paying 10 each and a VIP car paying 30 on a 5 second lap give 10 per second in total
// and 4 without the VIP car.
void MinecarInfo::RefreshIncome() {
    double total = 0, owned = 0;
    for (const MinecarItemInfo* car : ItemInfos()) {
        const double money = car->GetMoney();
        total += money;
        if (car->Index != MinecarItemInfo::kVipLevel) owned += money;
    }
    const bool anyCar = !ItemInfos().empty();
    secondIncome = anyCar ? total / static_cast<double>(aroundTime) : 0;
    trueSecondIncome = anyCar ? owned / static_cast<double>(aroundTime) : 0;
    if (MainHud* hud = MainHud::Current()) hud->ShowMoney();
}

double MinecarInfo::OwnedSecondIncome() const {
    // The lap time is 0 until a route has been measured.
    if (aroundTime <= 0) return 0;
    double owned = 0;
    for (int level : mineCars) owned += MinecarItemInfo::MoneyOfLevel(level);
    return owned / static_cast<double>(aroundTime);
}

namespace {
// Three cars of level 5 pass; level 6 does not, however many there are.
bool CanMerge(const std::pair<int, int>& entry) {
    return entry.first <= MinecarInfo::kTopMergeLevel && entry.second >= MinecarInfo::kCarsPerMerge;
}
}  // namespace

bool MinecarInfo::JudgeCanMerge() const { return std::any_of(DicMergeNum.begin(), DicMergeNum.end(), CanMerge); }

std::vector<MinecarItemInfo*> MinecarInfo::MergeInfo() {
    auto chosen = std::find_if(DicMergeNum.begin(), DicMergeNum.end(), CanMerge);
    if (chosen == DicMergeNum.end()) {
        Log::Error("bc");
        return {};
    }
    std::vector<MinecarItemInfo*> cars;
    // The counts may still include cars that have left since the last entry, so this walk can find
    // fewer than three; callers must check the size.
    for (MinecarItemInfo* car : ItemInfos()) {
        if (car->Index != chosen->first) continue;
        cars.push_back(car);
        if (static_cast<int>(cars.size()) == kCarsPerMerge) break;
    }
    return cars;
}

MinecarItemInfo* MinecarInfo::GetInfoformIndex(int index) const {
    for (MinecarItemInfo* car : m_itemInfos)
        if (car->Index == index) return car;
    return nullptr;
}

void MinecarInfo::Update() {
    if (Wait) return;
    // The two boosts multiply: with both on the factor is 4, so cars run at 32 units per second
    // and the entry timer fills four times as fast.
    const float factor = speedOffset * (MinecarMgr::Instance().isSpeedUp ? 2.0f : 1.0f);
    if (createTime >= createTimeMax) {
        UseCarList();
        // Subtracting keeps the overshoot: steps of 0.2 reach 0.6, one car enters and 0.1 carries
        // over. The timer runs with an empty queue too.
        createTime -= createTimeMax;
    } else {
        createTime += factor * Time::deltaTime();
    }
    // A lap's end changes the track list under the walk.
    m_running = ItemInfos();
    for (MinecarItemInfo* car : m_running) car->Update(factor * speed);
}

// The save key contains the current map's level, so the list must be written while the old map is
// still current.
void MinecarInfo::LevelInfoChangeBefore(const Args&) { SaveCars(); }

void MinecarInfo::LevelInfoChange(const Args&) {
    Clear();
    Init();
}
