#pragma once
// A row of "shop": one item of the framework's shop and how it unlocks.

#include <map>
#include <string>

#include "refdata/RefBase.h"

enum class UnLockType : int { None = 0, Gold = 1, Task = 2 };
inline constexpr EnumMember<UnLockType> kUnLockTypeNames[] = {
    {UnLockType::None, "None"}, {UnLockType::Gold, "Gold"}, {UnLockType::Task, "Task"}};
constexpr EnumNames<UnLockType> EnumNamesOf(UnLockType) { return kUnLockTypeNames; }

class RefShop : public RefBase {
public:
    static std::map<int, RefShop> cacheMap;

    int ItemId = 0;
    ::UnLockType UnLockType = ::UnLockType::None;
    int Param = 0;  // the price for Gold, the task id for Task
    std::string Desc;

    std::string GetFirstKeyName() const override { return "ItemId"; }
    void LoadByLine(const TableRow& _value, int _line) override;
    // None, logged, for a key with no row.
    static const RefShop* GetRef(int id);
};
