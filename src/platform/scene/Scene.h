#pragma once
// The loaded scene: its root nodes, every live component in creation order,
// and the nodes and components waiting for their deferred destruction.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/scene/Node.h"

class Scene {
public:
    static Scene& Current();

    const std::vector<std::unique_ptr<Node>>& roots() const { return m_roots; }
    // A root node by name, or a slash-separated path starting at a root.
    Node* Find(std::string_view path) const;

    // Every live component of type T in creation order; inactive ones only when asked.
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const;
    template <class T>
    T* FindFirst(bool includeInactive = false) const;

    // Frame phases, called by Engine::Step.
    void StartPending();
    // Update of every enabled component with an Update of its own, in creation
    // order; while visuals are off (Visuals::shown) only of the rules ones.
    void UpdateAll();
    // The rules components UpdateAll steps while visuals are off, in creation
    // order, as they stand now. rulesChanges() moves whenever that list does,
    // so a caller that keeps a copy of it (the simulator's fast path) can tell
    // that every component in its copy is still live and listed.
    const std::vector<Component*>& updatableRules() const { return m_rules; }
    uint64_t rulesChanges() const { return m_rulesChanges; }
    // Update of one component on the terms of UpdateAll (the simulator's fast
    // path steps the rules ones itself, in creation order).
    static void UpdateOne(Component* component);
    void FlushDestroyed();
    void BroadcastFocus(bool focus);
    void BroadcastTimeAway(double seconds);

    // Destroys every root not marked keep-alive, as loading a new scene does.
    void UnloadNonPersistent();
    // Destroys everything at once (tests and shutdown).
    void Clear();

    int nodeCount() const { return m_nodeCount; }

private:
    // Calls `hook` on every enabled component of an active node, in creation order.
    template <class Hook>
    void BroadcastToEnabled(const Hook& hook);
    friend class Node;
    friend class Component;

    void Register(Component* component) {
        component->m_registryIndex = m_components.size();
        component->m_sequence = m_nextSequence++;
        m_components.push_back(component);
    }
    void TrackEnabled(Component* component, bool enabled);
    // Components that became active and enabled and have not started yet.
    void QueueStart(Component* component) { m_pendingStart.push_back(component); }
    bool IsRegistered(const Component* component) const;
    void Unregister(Component* component);
    void QueueDestroy(Node* node) { m_pendingNodes.push_back(node); }
    void QueueDestroy(Component* component) { m_pendingComponents.push_back(component); }
    void FreeNode(Node* node);

    std::vector<std::unique_ptr<Node>> m_roots;
    std::vector<Component*> m_components;  // null slots are compacted after the frame
    // Enabled on active nodes and with an Update of their own, in creation
    // order: all of them, and the rules ones alone.
    std::vector<Component*> m_updatable;
    std::vector<Component*> m_rules;
    uint64_t m_rulesChanges = 0;
    std::vector<Component*> m_updating;  // the snapshot UpdateAll walks; kept for its capacity
    uint64_t m_nextSequence = 0;
    std::vector<Ref<Component>> m_pendingStart;
    std::vector<Ref<Component>> m_starting;  // the batch StartPending walks; kept for its capacity
    std::vector<Ref<Node>> m_pendingNodes;
    std::vector<Ref<Component>> m_pendingComponents;
    int m_nodeCount = 0;
    bool m_hasHoles = false;
};

template <class T>
std::vector<T*> Scene::FindAll(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : m_components) {
        if (!c || c->destroyPending()) continue;
        if (auto* t = dynamic_cast<T*>(c); t && (includeInactive || c->node()->activeInHierarchy())) out.push_back(t);
    }
    return out;
}

template <class T>
T* Scene::FindFirst(bool includeInactive) const {
    for (Component* c : m_components) {
        if (!c || c->destroyPending()) continue;
        if (auto* t = dynamic_cast<T*>(c); t && (includeInactive || c->node()->activeInHierarchy())) return t;
    }
    return nullptr;
}
