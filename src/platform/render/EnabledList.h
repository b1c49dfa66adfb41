#pragma once
// The components of one kind that are enabled on active nodes, in creation
// order (the order of Scene::FindAll), kept up to date by their OnEnable and
// OnDisable so that a frame reads them without searching the scene. A
// component is listed from its OnEnable to its OnDisable, which also comes
// before it is freed.

#include <algorithm>
#include <cstdint>
#include <vector>

template <class T>
class EnabledList {
public:
    void Add(T* component) { Keep(component, true); }
    void Remove(T* component) { Keep(component, false); }
    const std::vector<T*>& items() const { return m_items; }

private:
    void Keep(T* component, bool listed) {
        const uint64_t sequence = component->sequence();
        auto at = std::lower_bound(m_items.begin(), m_items.end(), sequence,
                                   [](const T* c, uint64_t s) { return c->sequence() < s; });
        const bool present = at != m_items.end() && *at == component;
        if (listed && !present)
            m_items.insert(at, component);
        else if (!listed && present)
            m_items.erase(at);
    }

    std::vector<T*> m_items;
};
