#pragma once
// Lists of components kept in creation order (Component::sequence, the order of
// Scene::FindAll and of Update), so that a frame reads them without searching
// the scene.

#include <algorithm>
#include <cstdint>
#include <vector>

// Keeps `list` in creation order with `item` in it (`listed`) or out of it;
// whether that changed the list.
template <class T>
bool KeepInCreationOrder(std::vector<T*>& list, T* item, bool listed) {
    const uint64_t sequence = item->sequence();
    auto at = std::lower_bound(list.begin(), list.end(), sequence,
                               [](const T* c, uint64_t s) { return c->sequence() < s; });
    const bool present = at != list.end() && *at == item;
    if (listed && !present)
        list.insert(at, item);
    else if (!listed && present)
        list.erase(at);
    return listed != present;
}

// The components of one kind that are enabled on active nodes, kept up to
// date by their OnEnable and OnDisable. A component is listed from its
// OnEnable to its OnDisable, which also comes before it is freed.
template <class T>
class EnabledList {
public:
    void Add(T* component) { KeepInCreationOrder(m_items, component, true); }
    void Remove(T* component) { KeepInCreationOrder(m_items, component, false); }
    const std::vector<T*>& items() const { return m_items; }

private:
    std::vector<T*> m_items;
};
