#pragma once
// The player's dragon on the map being played: its level (0 until an egg is
// bought, then 1 to 50) and the egg chosen, both saved per map. It prices the
// egg and the upgrades on the current map and gives the income bonus that
// every car's dig adds. It checks no money: the purchase controls do.

#include <string>

#include "core/Send.h"
#include "refdata/Tuning.h"

class DragonsInfo : public Lifetime {
public:
    DragonsInfo();
    DragonsInfo(const DragonsInfo&) = delete;
    DragonsInfo& operator=(const DragonsInfo&) = delete;

    static constexpr int kEggCount = 3;  // the eggs on the stand

    std::string LEVEL;  // save key of the level on the current map
    int LvMax = 50;
    std::string NUM;               // save key of the egg bought on the current map
    double DragonLockMoney = CurrentTuning().eggPrice;  // the egg's price on map 0 (500)

    int Level() const { return m_Level; }
    void set_Level(int value);  // stores unclamped and saves
    int Num() const { return m_Num; }
    void set_Num(int value);  // stores and saves; an egg index 0 to 2

    bool isLock() const { return m_Level < 1; }
    bool isMax() const { return m_Level >= LvMax; }

    void AddLevel();  // one level up to LvMax, saved; sends nothing
    double GetDragonLockMoney() const;
    double GetDragonLvMoney() const { return GetDragonLvMoney(m_Level); }
    double GetDragonLvMoney(int Lv) const;                 // the upgrade from Lv to Lv + 1 on the current map
    float GetIncome() const { return IncomeAt(m_Level); }  // added to every car's base pay per dig
    static float IncomeAt(int level);                      // the bonus of a dragon of `level`
    float GetFill() const;                                 // the level bar, 0 to 1

private:
    void InitMsg();
    void LevelInfoChange(const Args&) { SetData(); }
    void SetData();  // the keys and values of the current map
    // `saved` when it is from 0 to `highest`, else the nearest of those, with one error.
    static int Checked(const std::string& key, int saved, int highest, const char* what);

    int m_Level = 0;
    int m_Num = 0;
    Subscriptions subscriptions;  // the bus, removed with the model
};
