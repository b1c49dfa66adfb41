#pragma once
// One car on the track. It runs one lap of the route's spline from the
// spline's end to its start; at the end of the lap it leaves the track and
// queues again in its model.

#include <limits>
#include <string>

#include "Orvel/items/ItemInfo.h"
#include "Orvel/util/IIntClass.h"

class MinecarInfo;

class MinecarItemInfo : public Orvel::ItemInfo, public Orvel::IIntClass {
public:
    static constexpr int kVipLevel = 7;  // the car lent after a rewarded advertisement

    MinecarInfo* minecarInfo = nullptr;
    int Index = 0;  // car level, 0 to 6, or kVipLevel
    float lastRate = std::numeric_limits<float>::infinity();
    float moveLen = 0;  // track units run since the car entered
    float rate = 0;     // 1 at entry, 0 at the end of the lap

    using Orvel::ItemInfo::SetData;
    void Init(MinecarInfo* owner, std::string key);
    void SetData(int index);  // stores the level, then in use
    void ClearData() override;

    float GetSplineRate() const { return rate; }
    int GetValue() const override { return Index; }
    void SetValue(int num) override { Index = num; }

    // One dig's pay: the base of the level (the VIP car earns like a car of
    // the model's NewCarIndex) plus the dragon's bonus, times the map multiplier.
    double GetMoney() const;
    // What one dig of an ordinary car of level k pays on this map, dragon bonus included.
    static double MoneyOfLevel(int k);
    // One frame's run at `speed` track units per second; ends the lap at the
    // track's length.
    void Update(float speed);
};

// Money of one dig by a car of level k on map 0; 0 outside 0 to 7.
double CarBaseMoney(int k);
