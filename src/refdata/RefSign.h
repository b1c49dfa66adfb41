#pragma once
// A row of "sign": the reward of one day of the framework's sign-in.

#include <map>
#include <string>

#include "refdata/RefBase.h"

enum class RewardType : int { Coin = 0, Item = 1 };
inline constexpr EnumMember<RewardType> kRewardTypeNames[] = {{RewardType::Coin, "Coin"}, {RewardType::Item, "Item"}};
constexpr EnumNames<RewardType> EnumNamesOf(RewardType) { return kRewardTypeNames; }

class RefSign : public RefBase {
public:
    static std::map<int, RefSign> cacheMap;

    int Day = 0;
    ::RewardType RewardType = ::RewardType::Coin;
    int RewardNum = 0;

    std::string GetFirstKeyName() const override { return "Day"; }
    void LoadByLine(const TableRow& _value, int _line) override;
};
