#pragma once
// One upgrade track of the bottom panel: its level on the current map, its
// maximum and the price of its next level. Buying saves the level at once
// and announces it with MoneyChange and ContentInfoChange.

#include <climits>
#include <string>

#include "core/Send.h"
#include "platform/services/EnumNames.h"

enum class BottomCdt : int { MineCar = 0, MergeCar = 1, AddRoute = 2, Railway = 3 };
// The highest level read from a save on a track without a cap: more than any
// player buys (each costs more than the last), and far from int overflow.
constexpr int kMaxSavedLevel = 1'000'000;
constexpr int kBottomCdtCount = 4;
EnumNames<BottomCdt> EnumNamesOf(BottomCdt);

class ContentInfo : public Lifetime {
public:
    explicit ContentInfo(BottomCdt cdt);
    ContentInfo(const ContentInfo&) = delete;
    ContentInfo& operator=(const ContentInfo&) = delete;

    BottomCdt bottomCdt;
    std::string LEVEL;  // save key of the level on the current map
    int LevelMax;

    int Level() const { return m_Level; }
    void set_Level(int value);  // stores and saves

    bool isMax() const;

    void SetData();          // reloads the level of the current map
    void AddLv();            // one purchase; checks neither money nor the maximum
    double GetCost() const;  // price of the next level on the current map
    void ClearData() {}

private:
    void LevelInfoChange(const Args&) { SetData(); }
    void Function();  // the railway sets how many excavators its route takes

    int m_Level = 0;
    Subscriptions subscriptions;  // the bus, removed with the track
};

// Single-precision factor of the add-route price for route size x.
float RouteRate(int x);
