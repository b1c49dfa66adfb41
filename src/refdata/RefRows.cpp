// The row types' column readers.

#include <fmt/format.h>

#include "platform/services/Log.h"
#include "refdata/RefLanguage.h"
#include "refdata/RefShop.h"
#include "refdata/RefSign.h"
#include "refdata/RefTask.h"
#include "refdata/RefUnits.h"

std::map<int, RefUnits> RefUnits::cacheMap;
std::map<int, RefShop> RefShop::cacheMap;
std::map<std::string, RefLanguage> RefLanguage::cacheMap;
std::map<int, RefSign> RefSign::cacheMap;
std::map<int, RefTask> RefTask::cacheMap;

namespace {
template <class Row>
const Row* FindRef(const std::map<int, Row>& map, int id) {
    // The lookup uses find rather than operator[], so asking for an unknown id leaves the table as
    // it was instead of adding a blank row. The pointer refers to the row inside the map, so it
    // lasts as long as that row stays there.
    if (auto row = map.find(id); row != map.end()) return &row->second;
    Log::Error(fmt::format("error {0} key:{1}", TypeName<Row>(), id));
    return nullptr;
}
}  // namespace

void RefUnits::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    UnitsID = GetInt("UnitsID");
    Part = GetString("Part");
}

const RefUnits* RefUnits::GetRef(int id) { return FindRef(cacheMap, id); }

void RefShop::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    ItemId = GetInt("ItemId");
    // The leading :: picks the enumeration, since inside the class the plain name means the field.
    // An unknown name throws here, so Param and Desc are then not read.
    UnLockType = GetEnum<::UnLockType>("UnLockType");
    Param = GetInt("Param");
    Desc = GetString("Desc");
}

const RefShop* RefShop::GetRef(int id) { return FindRef(cacheMap, id); }

void RefLanguage::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Key = GetString("Key");
    CN = GetString("CN");
}

void RefSign::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Day = GetInt("Day");
    // An empty cell reads as Coin, the zero member, so a row with a blank type still loads and
    // rewards coins.
    RewardType = GetEnum<::RewardType>("RewardType");
    RewardNum = GetInt("RewardNum");
}

void RefTask::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    TaskId = GetInt("TaskId");
    TaskType = GetEnum<::TaskType>("TaskType");
    Condition = GetInt("Condition");
}
