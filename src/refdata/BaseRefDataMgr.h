#pragma once
// Loading reference tables into their row maps. A table's name is its row
// type's name without "Ref", in lower case (RefUnits -> "units"); its text is
// the resource "refdata/" + name. Rows that fail are logged and skipped;
// the rest of the table loads.

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Singleton.h"
#include "platform/scene/Routine.h"
#include "platform/services/Log.h"
#include "platform/services/TypeName.h"
#include "refdata/LocalAssetMgr.h"
#include "refdata/RefBase.h"

template <class TValue>
std::string TableName() {
    std::string name = TypeName<TValue>().substr(3);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

// A key column's text as the map's key: integers leniently (0 when it does
// not parse), texts as they are, enumerations by member name.
template <class TKey>
TKey TableKey(const std::string& text) {
    if constexpr (std::is_same_v<TKey, int>) {
        return LenientInt(text);
    } else if constexpr (std::is_enum_v<TKey>) {
        if (auto member = EnumFromName<TKey>(text)) return *member;
        throw RowError("the key \"" + text + "\" names no member of " + TypeName<TKey>());
    } else {
        static_assert(std::is_same_v<TKey, std::string>, "table keys are int, text or an enumeration");
        return text;
    }
}

// Fills `table` with one TValue per row, in line order; a later row with the
// same key replaces the earlier one.
template <class TKey, class TValue>
void LoadByTable(const std::string& tableName, const ParsedTable& rows, std::map<TKey, TValue>& table) {
    // Rows are numbered from the first content line on, whatever was skipped.
    int counter = 3;
    for (const auto& [rowKey, row] : rows) {
        try {
            TValue value;
            const auto keyCell = row.find(value.GetFirstKeyName());
            if (keyCell == row.end()) throw RowError("the row has no key column " + value.GetFirstKeyName());
            const TKey key = TableKey<TKey>(keyCell->second);
            value.LoadByLine(row, counter);
            RefBase::lineValue.clear();
            table.insert_or_assign(key, std::move(value));
        } catch (const std::exception& failure) {
            RefBase::lineValue.clear();
            Log::Error(failure.what());
            Log::Error(fmt::format("{0}表第{1}行解析错误 字段填写错误或是枚举不存在或是存在空行", tableName, counter));
        }
        ++counter;
    }
    Log::Info(fmt::format("LoadTable:<{0}> end !!! cnt:{1}", tableName, table.size()));
}

template <class T>
class BaseRefDataMgr : public Singleton<T> {
public:
    // Loads requested and not yet in their maps; 0 again once a synchronous load returns.
    int pendingLoads = 0;

    // Only tests free singletons: the tables go with the manager that filled
    // them, so that the next test starts without them.
    ~BaseRefDataMgr() override {
        for (const auto& clear : m_clearLoaded) clear();
    }

    template <class TKey, class TValue>
    void LoadGeneric(std::map<TKey, TValue>& _table) {
        ++pendingLoads;
        m_clearLoaded.push_back([&_table] { _table.clear(); });
        const std::string name = TableName<TValue>();
        Log::Info(fmt::format("LoadTable:<{0}> start ...", name));
        LocalAssetMgr::Instance().Load_RefData(name, [&](const std::optional<TextAsset>& text) {
            LoadByTable(name, D2TableMgr::LoadTable(text, 2, 3), _table);
            --pendingLoads;
        });
    }

    // LoadGeneric, then waits frame by frame until no load is pending.
    template <class TKey, class TValue>
    Routine Co_LoadGeneric(std::map<TKey, TValue>& _table) {
        LoadGeneric(_table);
        while (pendingLoads > 0) co_await NextFrame{};
    }

private:
    std::vector<std::function<void()>> m_clearLoaded;
};
