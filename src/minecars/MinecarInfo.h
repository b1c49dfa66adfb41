#pragma once
// The cars of the map being played. `mineCars` lists the levels the player
// owns there (saved per map); each owned car waits in `createCarQueue`, enters
// the track at the spline's end, runs one lap and queues again. The in-use
// items (ItemInfos) are exactly the cars on the track, kept in ascending
// level, one view each (MineInfoViewCtrl).
//
//   Bought or merged car:  Owe(level) with its price, then Deliver(level) when its show lands it:
//                          front of the queue, smoke, owned
//   Loaded car:            AddToCarList(level, false, false) back of the queue
//
// Every change of `mineCars` is written at once under
// "MinecarInfo_<map>_mineCarIndex", followed by the cars owed whose show
// still runs, so that a game killed during a show has them on its next start
// (at the back of the queue, without the show); the list is written again before a map
// switch, and a switch empties both queues: cars still waiting belong to the
// old map.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Orvel/items/MainInfo.h"
#include "core/Send.h"
#include "economy/CarFleet.h"
#include "minecars/MinecarItemInfo.h"
#include "platform/scene/Object.h"

class SplinePath;

class MinecarInfo : public Orvel::MainInfo<MinecarItemInfo>, public CarFleet, public Lifetime {
public:
    static constexpr int kTopLevel = 6;       // ordinary cars are 0 to 6
    static constexpr int kTopMergeLevel = 5;  // three cars of a level up to 5 merge
    static constexpr int kCarsPerMerge = 3;

    // Registers for the map switch.
    MinecarInfo();
    MinecarInfo(const MinecarInfo&) = delete;
    MinecarInfo& operator=(const MinecarInfo&) = delete;

    std::vector<int> mineCars;  // owned levels in the order gained; never the VIP car
    float speed = 8.0f;         // track units per second
    float maxLen = 10.0f;       // length of the current route
    Ref<SplinePath> spline;
    float offsetLen = 5.0f;    // track reserved per car
    float offsetRate = 0.05f;  // offsetLen / maxLen
    // Cars on the track per level, in the order levels were first counted;
    // recounted only when a car enters, so leaving cars count until then.
    std::vector<std::pair<int, int>> DicMergeNum;
    bool Wait = false;            // while set, Update does nothing
    int carMax = 0;               // most cars the player may own on this map
    float aroundTime = 0;         // seconds per lap at base speed
    double secondIncome = 0;      // per second at one excavator, cars on the track
    double trueSecondIncome = 0;  // the same without the VIP car
    const std::string NEWCARINDEX = "NEWCARINDEX";
    float createTime = 0;             // the entry queue's timer
    float createTimeMax = 0.5f;       // seconds between two entries at normal speed
    float speedOffset = 1.0f;         // 2 while the speed window's boost runs
    std::vector<int> createCarQueue;  // levels waiting to enter, front first
    std::vector<int> smokeCarQueue;   // levels whose next view gets a smoke puff

    std::string SaveKey() const override { return "MinecarInfo"; }
    std::unique_ptr<MinecarItemInfo> NewInfo() override;

    bool isCarMax() const override { return static_cast<int>(mineCars.size()) >= carMax; }
    // The next car level whose entry shows an interstitial; also the earning
    // level of the VIP car. Starts at 1 on every run.
    int NewCarIndex() const { return m_NewCarIndex; }
    void set_NewCarIndex(int value);  // stores and writes "NEWCARINDEX"

    // Loads the current map's cars into an emptied queue; a map without cars
    // gets a free level-0 car.
    void Init();
    // Measures the current route; lengths and limits follow it.
    void ResetSpline();
    // Measures `route`; none, or one without length, keeps the track as it was.
    void ResetSpline(SplinePath* route);
    void AddToCarList(int num, bool isFirst, bool save);
    // A car of `level` bought or merged: saved with the purchase, played once Deliver lands it.
    void Owe(int level);
    // The show of an owed car ends: it joins the queue at the front, with smoke, and the owned
    // list. Nothing when it is owed no more (a map switch left it saved on its own map).
    void Deliver(int level);
    // Lets the front car of the queue onto the track.
    void UseCarList();
    int GetCarNum() const { return static_cast<int>(mineCars.size()); }
    // The base's CreateInfo() does nothing for cars; this one is theirs.
    using Orvel::MainInfo<MinecarItemInfo>::CreateInfo;
    MinecarItemInfo* CreateInfo(int num, bool save);
    // Takes a car off the track; the caller has already cleared the car.
    void ClearInfo(MinecarItemInfo* itemInfo, bool save);
    void RefreshDicMerge();
    void RefreshIncome();
    // Per second at one excavator if every owned car ran: what the cars earn
    // before any has entered the track.
    double OwnedSecondIncome() const;
    // A level up to 5 counts three cars or more.
    bool JudgeCanMerge() const override;
    // Up to three cars on the track of the first level that can merge; empty
    // (logged "bc") when none can. The cars stay on the track.
    std::vector<MinecarItemInfo*> MergeInfo();
    // The first car of that level on the track; null when none is there.
    MinecarItemInfo* GetInfoformIndex(int index) const;
    // The entry queue, then every car's run.
    void Update();

private:
    void LevelInfoChangeBefore(const Args&);
    void LevelInfoChange(const Args&);
    // "MinecarInfo_<current map>_<field>"
    std::string MapKey(std::string_view field) const;
    void SaveCars() const;

    int m_NewCarIndex = 0;
    std::vector<int> m_owed;  // levels paid for whose show has not landed them yet
    std::vector<MinecarItemInfo*> m_running;  // Update's copy of the track list, kept to reuse its room
    // The bus, removed with the model.
    Subscriptions m_subscriptions;
};
