#pragma once
// Money and the map being played. Money gains are doubled while the
// double-money boost runs; every change is saved at once and announced with
// MoneyChange. A map switch waits a covered second, then lets every per-map
// model save, reload and redraw, in that order.

#include <array>
#include <string>

#include "core/Singleton.h"
#include "platform/scene/Routine.h"
#include "save/SaveKeys.h"

// Where a gain came from, as the balancing tool counts it (income.csv).
enum class MoneySource : int {
    CarDigs,        // the owned cars' digs
    VipCar,         // the VIP car's digs, lent for an advertisement
    Dragon,         // the flying dragon's gold
    Offline,        // the time away's pay, collected plainly
    OfflineAd,      // the time away's pay, collected doubled after an advertisement (both halves)
    IncomeAd,       // the fly reward's coins, after an advertisement
    DoubleMoneyAd,  // what the double-money boost's advertisement added to any gain
    Other,          // any other gain
};
constexpr int kMoneySourceCount = 8;
// "car_digs", "vip_car_ad", "dragon", "offline", "offline_ad", "income_ad", "double_money_ad", "other".
const char* MoneySourceName(MoneySource source);

class CurrencyMgr : public Singleton<CurrencyMgr> {
public:
    static constexpr int kMapCount = 3;

    const std::string MONEY{SaveKeys::MONEY};
    const std::string LEVEL{SaveKeys::LEVEL};
    double DoubleGold = 1.0;  // 2 while the double-money boost runs

    double Money() const { return m_Money; }
    void set_Money(double value);  // stores and saves; sends nothing

    int Level() const { return m_Level; }
    void set_Level(int value);  // stores and saves; only the map switch writes it

    // Prices and income on the current map are their map-0 values times this:
    // 50000 to the power of the map, in single precision (1, 50000, 2500000000).
    double MapMultiplier() const;

    void Init();  // loads money (65 on a first start) and the map (0)
    void Clear() {}
    void AddMoney(double num) { AddMoney(num, MoneySource::Other); }
    // Gains doubled by DoubleGold, spends never; saves; sends MoneyChange. A
    // gain is counted by its source, and the doubling as DoubleMoneyAd.
    void AddMoney(double num, MoneySource source);
    // A lump gain (offline pay, an offer's coins, the dragon's gold): AddMoney,
    // put on disk when its frame ends, as a spend is, so that a kill right
    // after the player took it does not lose it.
    void AddReward(double num, MoneySource source);
    void AddReward(double num) { AddReward(num, MoneySource::Other); }
    // The gains since Init, by source (nothing saved: a run's count starts with it).
    const std::array<double, kMoneySourceCount>& Earned() const { return m_earned; }
    // The covered map switch; nothing when Lv is the current map or while a
    // switch runs (the second would land on a map the player did not choose last).
    void SetLevel(int Lv);
    bool IsSwitching() const { return m_switching; }
    void DoubleMoney();  // below 50 becomes 50, else doubles; saves; sends MoneyChange

private:
    Routine Next(int Lv);
    std::array<double, kMoneySourceCount> m_earned{};

    double m_Money = 0;
    int m_Level = 0;
    bool m_switching = false;
};
