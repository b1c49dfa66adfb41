#pragma once
// A scene node: name, place in the hierarchy, active flag, transform and the
// components that give it behaviour.
//
// Axis and angle convention, used everywhere (templates, tweens, look-at):
// +X right, +Y up, +Z forward. Euler angles are in degrees and apply in the
// order Z, then X, then Y (rotation = Ry * Rx * Rz); a positive angle about
// Y turns +Z towards +X. eulerAngles() reads back each angle in [0, 360).

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <type_traits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class Scene;

class Node : public Object {
public:
    // A new active node under `parent`, or at the root of the scene.
    static Node* Create(std::string name, Node* parent = nullptr);
    ~Node() override;

    const std::string& name() const { return m_name; }
    void set_name(std::string name) { m_name = std::move(name); }
    int layer() const { return m_layer; }
    void set_layer(int layer) { m_layer = layer; }

    // Hierarchy
    Node* parent() const { return m_parent; }
    // Keeps the world placement unless worldPositionStays is false.
    void SetParent(Node* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(m_children.size()); }
    Node* GetChild(int index) const;
    std::vector<Node*> children() const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // Slash-separated path of child names, inactive nodes included; null when absent.
    Node* Find(std::string_view path) const;
    // Path from the scene root, e.g. "UIRoot/NormalPanel/MainWindow".
    std::string Path() const;

    // Active state
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);
    // A number that changes whenever any node's activeInHierarchy, any
    // component's enabled flag or any destruction mark may have changed: while
    // it stays, whatever was active and enabled still is.
    static std::uint64_t activityVersion() { return s_activity; }
    static void NoteActivity() { ++s_activity; }

    bool keepAlive() const { return m_keepAlive; }
    void set_keepAlive(bool keep) { m_keepAlive = keep; }

    // Deferred to the end of the frame; the node, its children and their
    // components get OnDisable and OnDestroy then. A node moved out of the
    // subtree meanwhile goes all the same, and one moved into it goes too.
    void Destroy();
    bool destroyPending() const { return m_destroyPending; }

    // Transform, local to the parent
    const glm::vec3& localPosition() const { return m_localPosition; }
    void set_localPosition(const glm::vec3& p) {
        m_localPosition = p;
        MarkWorldDirty();
    }
    const glm::quat& localRotation() const { return m_localRotation; }
    void set_localRotation(const glm::quat& q) {
        m_localRotation = glm::normalize(q);
        MarkWorldDirty();
    }
    glm::vec3 localEulerAngles() const;
    void set_localEulerAngles(const glm::vec3& degrees);
    const glm::vec3& localScale() const { return m_localScale; }
    void set_localScale(const glm::vec3& s) {
        m_localScale = s;
        MarkWorldDirty();
    }

    // Transform, in the world
    glm::vec3 position() const;
    void set_position(const glm::vec3& p);
    glm::quat rotation() const;
    void set_rotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void set_eulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;
    const glm::mat4& localToWorld() const;
    // A number that changes whenever the world matrix is rebuilt, that is
    // after a change of this node's transform or a parent's: what is
    // derived from the node's place can be kept until it changes.
    std::uint64_t worldVersion() const {
        localToWorld();
        return m_worldVersion;
    }
    const glm::mat4& worldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    // Turns the node so that +Z points at the target and +Y leans to `up`.
    void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

    // Components
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetOrAddComponent();
    template <class T>
    std::vector<T*> GetComponents() const;
    // This node first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    Component* AddComponentObject(std::unique_ptr<Component> component);

private:
    friend class Scene;
    friend class Component;
    explicit Node(std::string name) : m_name(std::move(name)) {}

    std::vector<std::unique_ptr<Node>>& Siblings();
    void NotifyActiveChanged();
    // Recomputes the cached hierarchy flag of this node and its subtree.
    void RefreshActiveInHierarchy();
    // A dirty node's descendants are all dirty too, so marking stops at the
    // first node already marked.
    void MarkWorldDirty();
    void MarkDestroyPending();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::string m_name;
    Node* m_parent = nullptr;
    std::vector<std::unique_ptr<Node>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    bool m_activeSelf = true;
    // Cached: every frame asks it of every component's node, and walking the
    // parents each time was a third of a busy frame.
    bool m_activeInHierarchy = true;
    bool m_keepAlive = false;
    bool m_destroyPending = false;
    int m_layer = 0;
    glm::vec3 m_localPosition{0};
    glm::quat m_localRotation{1, 0, 0, 0};
    glm::vec3 m_localScale{1};
    // The world matrix, rebuilt on demand after a local change here or above.
    mutable glm::mat4 m_localToWorld{1};
    mutable bool m_worldDirty = true;
    mutable std::uint64_t m_worldVersion = 0;
    // Its inverse, kept for the world matrix of m_inverseOf (placing a child
    // in world space asks for it every time a car moves).
    mutable glm::mat4 m_worldToLocal{1};
    static inline std::uint64_t s_activity = 0;
    mutable std::uint64_t m_inverseOf = 0;
};

// Euler helpers of the convention above.
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);

template <class T, class... Args>
T* Node::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    // A type that leaves Update to Component never enters the scene's Update
    // list (one that overrides it, however privately, does).
    if constexpr (requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; })
        component->m_lacksUpdate = true;
    return static_cast<T*>(AddComponentObject(std::move(component)));
}

template <class T>
T* Node::GetComponent() const {
    for (const auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) return t;
    return nullptr;
}

template <class T>
T* Node::GetOrAddComponent() {
    if (T* t = GetComponent<T>()) return t;
    return AddComponent<T>();
}

template <class T>
std::vector<T*> Node::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) out.push_back(t);
    return out;
}

template <class T>
void Node::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : m_components) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (const auto& child : m_children) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}
