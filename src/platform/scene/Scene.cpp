#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/scene/EnabledList.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Visuals.h"

Scene& Scene::Current() {
    // Components stop their routines as the scene goes at exit, so the runner
    // must be built first: statics are destroyed in reverse order.
    RoutineRunner::Current();
    static Scene scene;
    return scene;
}

Node* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : m_roots) {
        if (root->name() != rootName) continue;
        return slash == std::string_view::npos ? root.get() : root->Find(path.substr(slash + 1));
    }
    return nullptr;
}

bool Scene::IsRegistered(const Component* component) const {
    const size_t slot = component->m_registryIndex;
    return slot < m_components.size() && m_components[slot] == component;
}

void Scene::Unregister(Component* component) {
    if (!IsRegistered(component)) return;
    m_components[component->m_registryIndex] = nullptr;
    m_hasHoles = true;
}

void Scene::StartPending() {
    // Components queued while these start wait for the next frame, as do
    // ones that are no longer active (they queue again when enabled).
    m_starting.swap(m_pendingStart);
    for (const Ref<Component>& ref : m_starting) {
        Component* c = ref.get();
        if (c && !c->m_started && !c->m_destroyPending && c->m_notifiedEnabled) {
            c->m_started = true;
            c->Start();
        }
    }
    m_starting.clear();
}

void Scene::TrackEnabled(Component* component, bool enabled) {
    const bool stepped = enabled && !component->m_lacksUpdate;
    KeepInCreationOrder(m_updatable, component, stepped);
    if (KeepInCreationOrder(m_rules, component, stepped && !component->m_presentation)) ++m_rulesChanges;
}

void Scene::UpdateAll() {
    // A snapshot: Update may enable or disable others. Freeing waits for the
    // end of the frame, so every pointer in it stays valid meanwhile.
    const std::vector<Component*>& stepped = Visuals::shown() ? m_updatable : m_rules;
    m_updating.assign(stepped.begin(), stepped.end());
    for (Component* c : m_updating) UpdateOne(c);
    const auto lacks = [](const Component* c) { return c->m_lacksUpdate; };
    std::erase_if(m_updatable, lacks);
    if (std::erase_if(m_rules, lacks) > 0) ++m_rulesChanges;
}

void Scene::UpdateOne(Component* c) {
    if (c->m_notifiedEnabled && c->m_started && !c->m_destroyPending && !c->m_lacksUpdate) c->Update();
}

template <class Hook>
void Scene::BroadcastToEnabled(const Hook& hook) {
    // Rare, so it walks every component rather than keeping a list in step.
    const size_t count = m_components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = m_components[i];
        if (c && c->m_notifiedEnabled && !c->m_destroyPending) hook(*c);
    }
}

void Scene::BroadcastFocus(bool focus) {
    BroadcastToEnabled([focus](Component& c) { c.OnApplicationFocus(focus); });
}

void Scene::BroadcastTimeAway(double seconds) {
    BroadcastToEnabled([seconds](Component& c) { c.OnTimeAway(seconds); });
}

void Scene::FreeNode(Node* node) {
    // OnDisable for everything that is enabled, then OnDestroy, then free.
    auto collect = [node] {
        std::vector<Node*> nodes{node};
        for (size_t i = 0; i < nodes.size(); ++i)
            for (const auto& child : nodes[i]->m_children) nodes.push_back(child.get());
        return nodes;
    };
    const std::vector<Node*> subtree = collect();
    Node::NoteActivity();
    for (Node* n : subtree) {
        for (const auto& c : n->m_components) {
            c->m_destroyPending = true;
            if (c->m_notifiedEnabled) {
                c->SetNotifiedEnabled(false);
                c->OnDisable();
            }
        }
    }
    for (Node* n : subtree) {
        for (const auto& c : n->m_components) {
            // A node that a hook moved out of a subtree being freed comes round
            // again on its own; its components have had their OnDestroy.
            if (!IsRegistered(c.get())) continue;
            if (c->m_awoken) c->OnDestroy();
            Unregister(c.get());
        }
    }
    // Counted as it is now: a hook may have moved nodes out of it.
    m_nodeCount -= static_cast<int>(collect().size());
    auto& siblings = node->Siblings();
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& n) { return n.get() == node; });
    if (it == siblings.end()) return;
    std::unique_ptr<Node> owned = std::move(*it);
    siblings.erase(it);
}

void Scene::FlushDestroyed() {
    while (!m_pendingNodes.empty() || !m_pendingComponents.empty()) {
        auto components = std::move(m_pendingComponents);
        m_pendingComponents.clear();
        for (Ref<Component>& ref : components) {
            Component* c = ref.get();
            if (!c) continue;
            if (c->m_notifiedEnabled) {
                c->SetNotifiedEnabled(false);
                c->OnDisable();
            }
            if (c->m_awoken) c->OnDestroy();
            Unregister(c);
            auto& owned = c->m_node->m_components;
            owned.erase(std::find_if(owned.begin(), owned.end(), [&](auto& p) { return p.get() == c; }));
        }
        auto nodes = std::move(m_pendingNodes);
        m_pendingNodes.clear();
        for (Ref<Node>& ref : nodes)
            if (Node* n = ref.get()) FreeNode(n);
    }
    if (m_hasHoles) {
        std::erase(m_components, nullptr);
        for (size_t i = 0; i < m_components.size(); ++i) m_components[i]->m_registryIndex = i;
        m_hasHoles = false;
    }
}

void Scene::UnloadNonPersistent() {
    for (const auto& root : m_roots)
        if (!root->keepAlive()) root->Destroy();
    FlushDestroyed();
}

void Scene::Clear() {
    for (const auto& root : m_roots) root->Destroy();
    FlushDestroyed();
    m_components.clear();
    m_updatable.clear();
    m_rules.clear();
    ++m_rulesChanges;
    m_pendingStart.clear();
}
