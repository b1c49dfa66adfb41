#pragma once
// A list model of reusable items. It keeps every item it ever created; a
// request hands back the first free one before it creates another, so the
// number of items stays at the most that were in use at the same time.
//
//   Take into use:  T* car = info.GetInfo(); car->SetData(level); info.AddInfo(car);
//   Release:        car->ClearData(); info.RemoveInfo(car);
//   Release all:    info.Clear();

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <concepts>
#include <memory>
#include <string>
#include <vector>

#include "Orvel/items/ItemInfo.h"

namespace Orvel {

template <class T>
    requires std::derived_from<T, ItemInfo> && std::default_initializable<T>
class MainInfo : public IMainInfo {
public:
    std::string SaveKey() const override { return "Main"; }
    // The items in use, in the order their owner keeps.
    virtual std::vector<T*>& ItemInfos() { return m_itemInfos; }
    // Every item ever created, in creation order; never shrinks.
    virtual const std::vector<std::unique_ptr<T>>& TotalItemInfos() const { return m_totalItemInfos; }

    // Frees every item in use and empties ItemInfos; the items stay for reuse.
    virtual void Clear() {
        for (T* info : m_itemInfos) info->ClearData();
        m_itemInfos.clear();
    }

    // The first free item, else a new one. It is not in ItemInfos yet and its
    // state is unchanged.
    virtual T* GetInfo() {
        for (const auto& info : m_totalItemInfos)
            if (info->itemState == ItemState::None) return info.get();
        m_totalItemInfos.push_back(NewInfo());
        set_SID(SID() + 1);
        return m_totalItemInfos.back().get();
    }

    // A new item keyed "<SaveKey>_<SID>".
    virtual std::unique_ptr<T> NewInfo() {
        auto info = std::make_unique<T>();
        // Through the base, as item types may hide Init with one for their own model.
        static_cast<ItemInfo&>(*info).Init(this, fmt::format("{0}_{1}", SaveKey(), SID()));
        return info;
    }

    virtual void CreateInfo() {}

    int SID() const { return m_sid; }
    // The serial wraps to 0 rather than reaching the largest int.
    void set_SID(int value) { m_sid = value == INT_MAX ? 0 : value; }

    void RemoveInfo(T* info) {
        auto it = std::find(m_itemInfos.begin(), m_itemInfos.end(), info);
        if (it != m_itemInfos.end()) m_itemInfos.erase(it);
    }

    void AddInfo(T* info) {
        if (std::find(m_itemInfos.begin(), m_itemInfos.end(), info) == m_itemInfos.end()) m_itemInfos.push_back(info);
    }

protected:
    int m_sid = 0;
    std::vector<T*> m_itemInfos;
    std::vector<std::unique_ptr<T>> m_totalItemInfos;
};

template <class T>
class MainInfoIndex;

// An item that knows its position in the in-use list of its model.
class ItemInfoIndex : public ItemInfo {
public:
    int Index = 0;
    MainInfoIndex<ItemInfoIndex>* mainInfo = nullptr;

    void Init(MainInfoIndex<ItemInfoIndex>* owner, std::string key);
};

template <class T>
class MainInfoIndex : public MainInfo<T> {
public:
    // Index of the item at position k of ItemInfos becomes k.
    virtual void RefreshIndex() {
        auto& items = this->ItemInfos();
        for (size_t k = 0; k < items.size(); ++k) items[k]->Index = static_cast<int>(k);
    }
};

inline void ItemInfoIndex::Init(MainInfoIndex<ItemInfoIndex>* owner, std::string key) {
    mainInfo = owner;
    ItemInfo::Init(owner, std::move(key));
}

}  // namespace Orvel
