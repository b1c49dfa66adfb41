/*
 * Builds and edits the scene tree and keeps two caches in step with it: the active flag, pushed
 * down to the subtree on every change, and the world matrix, marked dirty downwards and rebuilt on
 * demand from the root towards the node. Each node is owned by its parent's child list or by the
 * scene's roots, so moving one means moving its unique_ptr between lists. Flags are refreshed
 * across the whole subtree before components are notified, so hooks see a settled hierarchy.
 * Destruction only marks and queues here; Scene::FlushDestroyed frees later.
 */
#include "platform/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/scene/Scene.h"
#include "platform/services/Log.h"

Node* Node::Create(std::string name, Node* parent) {
    Scene& scene = Scene::Current();
    std::unique_ptr<Node> node(new Node(std::move(name)));
    Node* raw = node.get();
    // Scene::FreeNode subtracts the freed subtree from this count.
    ++scene.m_nodeCount;
    if (parent) {
        raw->m_parent = parent;
        raw->m_activeInHierarchy = parent->m_activeInHierarchy;
        parent->m_children.push_back(std::move(node));
    } else {
        scene.m_roots.push_back(std::move(node));
    }
    return raw;
}

Node::~Node() = default;

// The list that owns this node. It follows m_parent, so SetParent calls it once before changing
// m_parent and once after.
std::vector<std::unique_ptr<Node>>& Node::Siblings() {
    return m_parent ? m_parent->m_children : Scene::Current().m_roots;
}

Node* Node::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return m_children[static_cast<size_t>(index)].get();
}

std::vector<Node*> Node::children() const {
    std::vector<Node*> out;
    out.reserve(m_children.size());
    for (const auto& child : m_children) out.push_back(child.get());
    return out;
}

int Node::GetSiblingIndex() const {
    auto& siblings = const_cast<Node*>(this)->Siblings();
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Node::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    const int from = GetSiblingIndex();
    // The target is the index after removal: in A B C D, moving A to 2 erases it first (B C D),
    // then inserts at 2, giving B C A D. Clamping turns the huge index of SetAsLastSibling into
    // the last place.
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from < 0 || from == to) return;
    std::unique_ptr<Node> self = std::move(siblings[static_cast<size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(self));
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    // The walk starts at the new parent itself, so a node is also refused as its own parent. A
    // cycle would cut the subtree off from the roots and make these recursive walks endless.
    for (Node* p = parent; p; p = p->m_parent) {
        if (p == this) {
            Log::Error("SetParent: " + Path() + " cannot become a child of its own descendant " + parent->Path());
            return;
        }
    }
    // Read before the move, since all four depend on the old parent chain.
    const bool wasActive = activeInHierarchy();
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();

    auto& oldSiblings = Siblings();
    auto it = std::find_if(oldSiblings.begin(), oldSiblings.end(), [&](auto& n) { return n.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    oldSiblings.erase(it);
    m_parent = parent;
    Siblings().push_back(std::move(self));
    RefreshActiveInHierarchy();
    // A node already marked for destruction stays marked, so it must still be
    // freed wherever it goes; left behind it would be neither updated nor
    // destroyable. One moved under a marked parent is marked with it.
    if (m_destroyPending)
        Scene::Current().QueueDestroy(this);
    else if (parent && parent->m_destroyPending)
        MarkDestroyPending();

    if (worldPositionStays) {
        set_position(worldPos);
        set_rotation(worldRot);
        const glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1);
        set_localScale(worldScale / parentScale);
    }
    // Needed even when the local values stay as they were: the parent has changed, and a clean
    // node under a dirty parent would be missed by later marking, which stops at that parent.
    MarkWorldDirty();
    // Hooks run last, once the links, flags and transform are all in place.
    if (wasActive != activeInHierarchy()) NotifyActiveChanged();
}

// Takes the first child matching each part and does not backtrack: with two children named A,
// "A/B" is null if only the second has a B. An empty path gives this node.
Node* Node::Find(std::string_view path) const {
    const Node* node = this;
    while (!path.empty() && node) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (const auto& child : node->m_children) {
            if (child->m_name == part) {
                next = child.get();
                break;
            }
        }
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(node);
}

std::string Node::Path() const { return m_parent ? m_parent->Path() + "/" + m_name : m_name; }

void Node::RefreshActiveInHierarchy() {
    NoteActivity();
    // Reads the parent's cached flag, so a parent must be refreshed before its children, as the
    // recursion does.
    m_activeInHierarchy = m_activeSelf && (!m_parent || m_parent->m_activeInHierarchy);
    for (const auto& child : m_children) child->RefreshActiveInHierarchy();
}

void Node::SetActive(bool active) {
    if (m_activeSelf == active) return;
    const bool was = activeInHierarchy();
    m_activeSelf = active;
    RefreshActiveInHierarchy();
    // Under an inactive parent only m_activeSelf changes, so no component hears of it until the
    // parent is activated.
    if (was != activeInHierarchy()) NotifyActiveChanged();
}

void Node::NotifyActiveChanged() {
    // Hooks may add components or children; index loops see the additions.
    for (size_t i = 0; i < m_components.size(); ++i) m_components[i]->SyncActive();
    // A child switched off itself was inactive before and after the change, so its whole subtree
    // is skipped.
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i]->m_activeSelf) m_children[i]->NotifyActiveChanged();
}

void Node::Destroy() {
    if (m_destroyPending) return;
    MarkDestroyPending();
    // Only the top of the subtree is queued; freeing it takes the descendants along.
    Scene::Current().QueueDestroy(this);
}

void Node::MarkDestroyPending() {
    NoteActivity();
    m_destroyPending = true;
    for (auto& c : m_components) c->m_destroyPending = true;
    for (auto& child : m_children) child->MarkDestroyPending();
}

Component* Node::AddComponentObject(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The node link, ownership and registration come before SyncActive, because hooks may already
    // look at the node or add further components.
    raw->m_node = this;
    m_components.push_back(std::move(component));
    Scene::Current().Register(raw);
    raw->SyncActive();
    return raw;
}

// --- transform ---

glm::quat QuatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor applies first: roll about Z, then pitch about X, then yaw about Y.
    return glm::normalize(qy * qx * qz);
}

// Reads the angles out of Ry * Rx * Rz, whose third column is (cos x sin y, -sin x, cos x cos y).
// Pitch comes from asin, so the triple may differ from the one set: (100, 0, 0) reads back as (80,
// 180, 180), the same rotation.
glm::vec3 EulerFromQuat(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));  // m[column][row]
    auto wrap = [](float degrees) {
        float d = std::fmod(degrees, 360.0f);
        // fmod keeps the sign, so -90 becomes 270. A tiny negative angle would land just below 360
        // and is returned as 0 instead.
        if (d < 0) d += 360.0f;
        return d >= 359.9999f ? 0.0f : d;
    };
    // Rounding can push the entry slightly past 1, where asin gives NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // looking straight up or down: fold the roll into the yaw
        // Here cos x is near 0 and only a combination of yaw and roll remains: (90, 50, 20) reads
        // back as (90, 30, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

glm::vec3 Node::localEulerAngles() const { return EulerFromQuat(m_localRotation); }
void Node::set_localEulerAngles(const glm::vec3& degrees) { set_localRotation(QuatFromEuler(degrees)); }

void Node::MarkWorldDirty() {
    if (m_worldDirty) return;
    m_worldDirty = true;
    for (const auto& child : m_children) child->MarkWorldDirty();
}

const glm::mat4& Node::localToWorld() const {
    if (m_worldDirty) {
        // Translation * rotation * scale, written out: the rotation's columns
        // scaled, the position last, without two full matrix products.
        glm::mat4 local = glm::mat4_cast(m_localRotation);
        for (int i = 0; i < 3; ++i) local[i] *= m_localScale[i];
        local[3] = glm::vec4(m_localPosition, 1);
        // The recursion cleans the ancestors first, so a clean node never sits below a dirty one,
        // which MarkWorldDirty relies on.
        m_localToWorld = m_parent ? m_parent->localToWorld() * local : local;
        m_worldDirty = false;
        // One counter serves all nodes and starts handing out numbers at 1, so the initial
        // m_inverseOf of 0 never matches a built matrix.
        static std::uint64_t rebuilds = 0;
        m_worldVersion = ++rebuilds;
    }
    return m_localToWorld;
}

const glm::mat4& Node::worldToLocal() const {
    // Asking for the version also rebuilds m_localToWorld if dirty, so it must come before the
    // inverse.
    const std::uint64_t version = worldVersion();
    if (m_inverseOf != version) {
        m_worldToLocal = glm::inverse(m_localToWorld);
        m_inverseOf = version;
    }
    return m_worldToLocal;
}

glm::vec3 Node::TransformPoint(const glm::vec3& local) const { return glm::vec3(localToWorld() * glm::vec4(local, 1)); }
glm::vec3 Node::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1));
}

// Uses the parent's matrix only: under an unrotated parent at (10, 0, 0) with scale 2, local (1,
// 0, 0) gives (12, 0, 0).
glm::vec3 Node::position() const { return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition; }
void Node::set_position(const glm::vec3& p) { set_localPosition(m_parent ? m_parent->InverseTransformPoint(p) : p); }

glm::quat Node::rotation() const { return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation; }
void Node::set_rotation(const glm::quat& q) {
    // Solves parent * local = q for the local rotation.
    set_localRotation(m_parent ? glm::inverse(m_parent->rotation()) * q : q);
}

glm::vec3 Node::eulerAngles() const { return EulerFromQuat(rotation()); }
void Node::set_eulerAngles(const glm::vec3& degrees) { set_rotation(QuatFromEuler(degrees)); }

// A per-axis product that ignores rotation, so it is not exact when a turned child sits under an
// unevenly scaled parent.
glm::vec3 Node::lossyScale() const { return m_parent ? m_parent->lossyScale() * m_localScale : m_localScale; }

void Node::LookAt(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 dir = target - position();
    // A target at the node's own position gives no direction, so the rotation is kept.
    if (glm::length(dir) < 1e-6f) return;
    const glm::vec3 forward = glm::normalize(dir);
    // Left-handed look-at keeps +Z as forward, which is the convention above.
    glm::vec3 lean = up;
    // With `up` parallel to the view direction their cross product vanishes and no roll can be
    // found, so +Z takes its place.
    if (std::abs(glm::dot(forward, glm::normalize(up))) > 0.9999f) lean = {0, 0, 1};
    set_rotation(glm::quatLookAtLH(forward, lean));
}
