#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>
#include <utility>

#include "platform/physics/Collider.h"
#include "platform/scene/Node.h"

namespace {
struct Contact {
    Collider* first = nullptr;  // created before `second`
    Collider* second = nullptr;
    std::uint64_t firstSerial = 0, secondSerial = 0;
};

bool ByCreation(const Contact& x, const Contact& y) {
    return std::tie(x.firstSerial, x.secondSerial) < std::tie(y.firstSerial, y.secondSerial);
}

struct Placed {
    Collider* collider;
    const Shape* shape;  // the collider's own, unchanged until the step's events
};

struct World {
    std::uint64_t nextSerial = 0;
    std::vector<Collider*> colliders;  // creation order
    std::vector<Contact> contacts;     // touching at the last step, ordered by the pair's serials
    // Scratch of Step, kept between frames so that a steady scene allocates nothing.
    std::vector<Placed> placed;
    std::vector<float> nearEdges;  // of `placed`, along the sweep axis
    std::vector<size_t> byNearEdge;  // indices into `placed` by near edge, then index; kept from the last step
    std::vector<Contact> touching;
    std::vector<Contact> exits;
    std::vector<Contact> enters;
};

World& TheWorld() {
    // Never freed: colliders still unregister while the scene's statics are torn down at exit.
    static World* world = new World;
    return *world;
}

bool Involves(const Contact& c, const Collider* collider) { return c.first == collider || c.second == collider; }

Ray Normalized(const Ray& ray) {
    const float len = glm::length(ray.direction);
    return {ray.origin, len > 0 ? ray.direction / len : glm::vec3(0)};
}

// Orders the indices of `edges` by edge, then index. Colliders move little
// from one step to the next, so the last step's order is nearly sorted and
// an insertion sort puts it right in about one pass; a new count starts over.
void SortByNearEdge(std::vector<size_t>& order, const std::vector<float>& edges) {
    if (order.size() != edges.size()) {
        order.resize(edges.size());
        std::iota(order.begin(), order.end(), size_t{0});
    }
    auto before = [&edges](size_t x, size_t y) { return edges[x] < edges[y] || (edges[x] == edges[y] && x < y); };
    for (size_t i = 1; i < order.size(); ++i) {
        const size_t moving = order[i];
        size_t j = i;
        for (; j > 0 && before(moving, order[j - 1]); --j) order[j] = order[j - 1];
        order[j] = moving;
    }
}

bool Queryable(const Collider* c, int layerMask) {
    return c->InWorld() && LayerMask::Contains(layerMask, c->node()->layer());
}
}  // namespace

const std::vector<Collider*>& Physics::colliders() { return TheWorld().colliders; }

void Physics::Add(Collider* collider) {
    World& w = TheWorld();
    collider->m_serial = ++w.nextSerial;
    w.colliders.push_back(collider);
}

void Physics::Remove(Collider* collider) {
    World& w = TheWorld();
    std::erase(w.colliders, collider);
    std::erase_if(w.contacts, [&](const Contact& c) { return Involves(c, collider); });
    for (auto* events : {&w.exits, &w.enters})
        for (Contact& c : *events)
            if (Involves(c, collider)) c = Contact{};
}

void Physics::Forget(Collider* collider) {
    World& w = TheWorld();
    std::vector<Collider*> survivors;
    for (const Contact& c : w.contacts)
        if (Involves(c, collider)) survivors.push_back(c.first == collider ? c.second : c.first);
    std::erase_if(w.contacts, [&](const Contact& c) { return Involves(c, collider); });
    // Destroyed in the middle of a step's events: the exits it was due still arrive, its enters never.
    for (Contact& c : w.exits) {
        if (!Involves(c, collider)) continue;
        survivors.push_back(c.first == collider ? c.second : c.first);
        c = Contact{};
    }
    for (Contact& c : w.enters)
        if (Involves(c, collider)) c = Contact{};
    for (Collider* survivor : survivors) Deliver(survivor, collider, false);
}

void Physics::Deliver(Collider* to, Collider* other, bool enter) {
    Node* node = to->node();
    const auto& components = node->components();
    // Handlers may add components to the node; those hear the next event, not this one.
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components[i].get();
        if (c->destroyPending() || !c->isActiveAndEnabled()) continue;
        if (enter)
            c->OnTriggerEnter(other);
        else
            c->OnTriggerExit(other);
    }
}

void Physics::FindTouching() {
    World& w = TheWorld();
    w.placed.clear();
    for (Collider* c : w.colliders)
        if (c->InWorld()) w.placed.push_back({c, &c->PlacedShape()});

    // Broad phase: sorted by the near edge of their bounds along the axis the
    // colliders spread most on, a collider need only be tested against those
    // that start before its far edge. A broken transform's NaN edge sorts
    // first and is tested against all, as without the broad phase.
    glm::vec3 low(INFINITY), high(-INFINITY);
    for (const Placed& p : w.placed) {
        low = glm::min(low, p.shape->boundsMin);
        high = glm::max(high, p.shape->boundsMin);
    }
    const glm::vec3 spread = high - low;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : spread.y >= spread.z ? 1 : 2;
    w.nearEdges.clear();
    for (const Placed& p : w.placed) {
        const float edge = p.shape->boundsMin[axis];
        w.nearEdges.push_back(std::isnan(edge) ? -INFINITY : edge);
    }
    SortByNearEdge(w.byNearEdge, w.nearEdges);
    w.touching.clear();
    for (size_t a = 0; a < w.byNearEdge.size(); ++a) {
        const size_t leftIndex = w.byNearEdge[a];
        const Placed& left = w.placed[leftIndex];
        for (size_t b = a + 1; b < w.byNearEdge.size(); ++b) {
            const size_t rightIndex = w.byNearEdge[b];
            const Placed& right = w.placed[rightIndex];
            if (right.shape->boundsMin[axis] > left.shape->boundsMax[axis]) break;
            const bool leftFirst = leftIndex < rightIndex;
            const Placed& p = leftFirst ? left : right;
            const Placed& q = leftFirst ? right : left;
            if (!p.collider->isTrigger && !q.collider->isTrigger) continue;
            if (p.collider->node() == q.collider->node()) continue;
            if (Overlaps(*p.shape, *q.shape))
                w.touching.push_back({p.collider, q.collider, p.collider->m_serial, q.collider->m_serial});
        }
    }
    std::sort(w.touching.begin(), w.touching.end(), ByCreation);
}

void Physics::Step() {
    World& w = TheWorld();
    FindTouching();

    w.exits.clear();
    w.enters.clear();
    std::set_difference(w.contacts.begin(), w.contacts.end(), w.touching.begin(), w.touching.end(),
                        std::back_inserter(w.exits), ByCreation);
    std::set_difference(w.touching.begin(), w.touching.end(), w.contacts.begin(), w.contacts.end(),
                        std::back_inserter(w.enters), ByCreation);
    std::swap(w.contacts, w.touching);

    // Each event is taken off its list before delivery; a handler that frees
    // a collider outright (a scene unload) blanks the events still waiting.
    for (auto* events : {&w.exits, &w.enters}) {
        const bool enter = events == &w.enters;
        for (size_t i = 0; i < events->size(); ++i) {
            const Contact c = std::exchange((*events)[i], Contact{});
            if (c.first) Notify(c.first, c.second, enter);
        }
    }
    w.exits.clear();
    w.enters.clear();
}

void Physics::Notify(Collider* first, Collider* second, bool enter) {
    const Ref<Collider> a = first, b = second;
    Deliver(first, second, enter);
    if (a && b) Deliver(second, first, enter);
}

void Physics::Resync() {
    World& w = TheWorld();
    FindTouching();
    std::swap(w.contacts, w.touching);
}

void Physics::Reset() {
    World& w = TheWorld();
    w.contacts.clear();
    w.exits.clear();
    w.enters.clear();
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    const Ray r = Normalized(ray);
    if (r.direction == glm::vec3(0)) return std::nullopt;
    std::optional<RaycastHit> best;
    for (Collider* c : TheWorld().colliders) {
        if (!Queryable(c, layerMask)) continue;
        const float limit = best ? best->distance : maxDistance;
        if (auto hit = ::Raycast(c->PlacedShape(), r, limit); hit && (!best || hit->distance < best->distance))
            best = RaycastHit{c, hit->point, hit->distance, hit->normal};
    }
    return best;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    const Ray r = Normalized(ray);
    if (r.direction == glm::vec3(0)) return hits;
    for (Collider* c : TheWorld().colliders)
        if (Queryable(c, layerMask))
            if (auto hit = ::Raycast(c->PlacedShape(), r, maxDistance))
                hits.push_back({c, hit->point, hit->distance, hit->normal});
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return hits;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask) {
    std::vector<Collider*> found;
    const Shape probe = Shape::Sphere(center, std::abs(radius));
    for (Collider* c : TheWorld().colliders)
        if (Queryable(c, layerMask) && Overlaps(probe, c->PlacedShape())) found.push_back(c);
    return found;
}
