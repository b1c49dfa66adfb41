#include "game/FastEconomy.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <utility>

#include "game/Launch.h"
#include "minecars/MinecarInfo.h"
#include "minecars/MinecarItemView.h"
#include "minecars/MinecarMgr.h"
#include "platform/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/services/Time.h"
#include "platform/spline/SplinePath.h"
#include "track/Excavator.h"
#include "track/LineCtrl.h"

namespace {
// The route is mapped in stretches this long; a car anywhere in a stretch
// marked for an excavator is placed and tested against it. The shorter the
// stretch and the slack, the fewer frames a car is placed on its way in.
constexpr float kStretch = 0.01f;
// Sampled this finely, a point between two samples lies within half a step of one.
constexpr float kSampleStep = 0.01f;
// Slack on the reach of two triggers: four times what the sampling can miss.
constexpr float kSlack = 0.02f;
// A car's fastest run in a frame, in its normal run's: the speed window's
// boost and the merge's rush together.
constexpr float kFastestRun = 4.0f;
// Calls `f(k)` for each set bit k of `mask`, lowest first.
template <class F>
void ForEachBit(uint64_t mask, F&& f) {
    for (; mask; mask &= mask - 1) f(static_cast<size_t>(std::countr_zero(mask)));
}

}  // namespace

void FastEconomy::Begin() {
    m_running = true;
    m_steppedFor = UINT64_MAX;
    Send::HoldViews();
    if (!m_culling) return;
    m_launch = Launch::Instance();
    if (Launch* launch = m_launch.get()) launch->placeCars = [this] { PlaceNearCars(); };
    Send::RegisterMsg(SendType::MinecarInfoChange, Listener(this, &FastEconomy::CarsRedrawn), m_subscriptions);
    if (RouteChanged()) MapRoute();
    // Every car stands where the last whole frame placed it, so its contacts are those the physics world knows.
    m_enteredAt.fill(NAN);
    m_activitySeen = UINT64_MAX;  // the contacts below are looked at on the first frame
    m_cars.clear();
    TakeCars();
    for (Car& car : m_cars)
        for (size_t k = 0; k < m_excavators.size(); ++k)
            if (Touching(k, car)) car.contacts |= uint64_t{1} << k;
}

void FastEconomy::TakeStepped() {
    const Scene& scene = Scene::Current();
    m_steppedFor = scene.rulesChanges();
    m_stepped.clear();
    for (Component* c : scene.updatableRules())
        if (!m_culling || !dynamic_cast<MinecarItemView*>(c)) m_stepped.push_back(c);
}

bool FastEconomy::RouteChanged() const {
    const MinecarInfo* cars = MinecarMgr::Instance().minecarInfo.get();
    return LineCtrl::CarsTrack() != m_route || LineCtrl::CurrentRoute() != m_line || (cars && cars->maxLen != m_length);
}

void FastEconomy::MapRoute() {
    const std::vector<Mapped> before = std::move(m_excavators);
    const SplinePath* track = LineCtrl::CarsTrack();
    const LineItemCtrl* route = LineCtrl::CurrentRoute();
    const MinecarInfo* cars = MinecarMgr::Instance().minecarInfo.get();
    m_route = track;
    m_line = route;
    m_length = cars ? cars->maxLen : 0;
    m_excavators.clear();
    m_enteredAt.fill(NAN);
    const float trackLength = track ? track->Length(0, 1) : 0;
    m_near.assign(static_cast<size_t>(std::max(trackLength, m_length) / kStretch) + 2, 0);
    if (track && route) {
        // Hidden excavators are mapped too: a purchase shows them between two frames.
        for (const auto& excavator : route->excavators) {
            if (m_excavators.size() == kMaxExcavators) break;
            if (auto* trigger = excavator->ObjGo->GetComponent<SphereCollider>())
                m_excavators.push_back({excavator.get(), trigger, trigger->WorldShape()});
        }
        float carRadius = MinecarItemView::kTriggerRadius;
        for (const auto& [info, view] : MinecarMgr::Instance().mineInfoViewCtrl.DicItem)
            if (view->sphereCollider) carRadius = std::max(carRadius, view->sphereCollider->WorldShape().radius);
        // Where the route comes nearer an excavator more than once within its
        // reach, a car can leave it and come back: its exits must be told exactly.
        std::vector<float> last(m_excavators.size(), INFINITY);
        std::vector<int> minima(m_excavators.size(), 0);
        std::vector<bool> nearing(m_excavators.size(), false);
        m_exact = 0;
        for (float s = 0; s <= trackLength + kSampleStep; s += kSampleStep) {
            const glm::vec3 at = track->EvaluatePosition(track->PercentAtDistance(s));
            uint64_t& stretch = m_near[std::min(m_near.size() - 1, static_cast<size_t>(s / kStretch))];
            for (size_t k = 0; k < m_excavators.size(); ++k) {
                const float d = glm::distance(at, m_excavators[k].shape.center);
                const bool within = d <= m_excavators[k].shape.radius + carRadius + kSlack;
                if (!within) minima[k] = 0;
                if (within) stretch |= uint64_t{1} << k;
                if (within && nearing[k] && d >= last[k] && ++minima[k] > 1) m_exact |= uint64_t{1} << k;
                nearing[k] = d < last[k];
                last[k] = d;
            }
        }
        // A car between two samples may stand in the stretch before or after the nearer one.
        std::vector<uint64_t> widened(m_near);
        for (size_t i = 0; i < m_near.size(); ++i) {
            if (i > 0) widened[i] |= m_near[i - 1];
            if (i + 1 < m_near.size()) widened[i] |= m_near[i + 1];
        }
        m_near.swap(widened);
    }
    // The contacts follow their excavators into the new map; those of an excavator it lacks end.
    for (Car& car : m_cars) {
        uint64_t contacts = 0;
        for (size_t k = 0; k < before.size(); ++k) {
            if (!(car.contacts >> k & 1)) continue;
            const auto now = std::find_if(m_excavators.begin(), m_excavators.end(),
                                          [&](const Mapped& m) { return m.trigger == before[k].trigger; });
            if (now != m_excavators.end())
                contacts |= uint64_t{1} << (now - m_excavators.begin());
            else if (Collider* trigger = car.trigger.get())
                Physics::Notify(before[k].trigger, trigger, false);
        }
        car.contacts = contacts;
    }
}

uint64_t FastEconomy::Near(float distance) const {
    if (m_near.empty()) return 0;
    // A distance off the route (a broken one reads NaN) may stand anywhere: every excavator then.
    if (!(distance >= 0 && distance <= m_length)) return ~uint64_t{0};
    return m_near[std::min(m_near.size() - 1, static_cast<size_t>(distance / kStretch))];
}

bool FastEconomy::SameCars() const {
    const auto& bound = MinecarMgr::Instance().mineInfoViewCtrl.DicItem;
    if (bound.size() != m_cars.size()) return false;
    for (size_t i = 0; i < bound.size(); ++i)
        if (bound[i].second != m_cars[i].view) return false;
    return true;
}

void FastEconomy::TakeCars() {
    // Most frames the cars on the track are those of the frame before, each where it has run to.
    if (SameCars()) {
        for (Car& car : m_cars) car.near = Near(car.view->Distance());
        return;
    }
    m_previous.swap(m_cars);
    m_cars.clear();
    size_t hint = 0;
    for (const auto& [info, view] : MinecarMgr::Instance().mineInfoViewCtrl.DicItem) {
        Car car{view, view->sphereCollider.get(), Near(view->Distance()), 0};
        // The list keeps its order from frame to frame, but for the cars that come and go.
        for (size_t i = 0; i < m_previous.size(); ++i) {
            const size_t at = (hint + i) % m_previous.size();
            if (m_previous[at].view != view) continue;
            car.contacts = m_previous[at].contacts;
            m_previous[at].contacts = 0;
            hint = at + 1;
            break;
        }
        m_cars.push_back(car);
    }
    // A car gone from the track leaves every excavator it touched, as its trigger leaves the world.
    for (Car& gone : m_previous) ForEachBit(gone.contacts, [&](size_t k) { Tell(k, gone, false); });
    m_previous.clear();
}

// Whether the pair overlaps now, as the physics world would find it.
bool FastEconomy::Overlapping(size_t excavator, const Car& car) const {
    const Collider* trigger = car.trigger.get();
    if (excavator >= m_excavators.size() || !trigger) return false;
    const Mapped& mapped = m_excavators[excavator];
    return mapped.trigger->InWorld() && trigger->InWorld() && Overlaps(mapped.shape, trigger->WorldShape());
}

// The same for a car within the excavator's reach; one out of reach never overlaps.
bool FastEconomy::Touching(size_t excavator, const Car& car) const {
    return (car.near >> excavator & 1) && Overlapping(excavator, car);
}

void FastEconomy::Tell(size_t excavator, Car& car, bool enter) {
    const uint64_t bit = uint64_t{1} << excavator;
    car.contacts = enter ? car.contacts | bit : car.contacts & ~bit;
    if (Collider* trigger = car.trigger.get()) Physics::Notify(m_excavators[excavator].trigger, trigger, enter);
}

bool FastEconomy::Felt(const Car& car) const {
    if ((car.near & ~car.contacts) || (car.contacts & m_exact)) return true;
    for (uint64_t held = car.contacts; held; held &= held - 1) {
        const size_t k = static_cast<size_t>(std::countr_zero(held));
        // NaN where the entry was not seen run (a redraw stood the car there): then it may dig.
        const float run = m_enteredAt[k] - car.view->Distance();
        if (m_excavators[k].excavator->MayDigWithin(car.view->node(), run, m_fastestStep)) return true;
    }
    return false;
}

void FastEconomy::CarsRedrawn(const Args&) {
    if (!m_placed) return;
    m_redrawn = true;
    m_redrawnDuring = m_updatingNow;
}

void FastEconomy::PlaceNearCars() {
    const MinecarInfo* cars = MinecarMgr::Instance().minecarInfo.get();
    if (!cars) return;
    m_fastestStep = kFastestRun * cars->speed * Time::deltaTime();
    m_placed = true;
    TakeCars();
    for (const Car& car : m_cars)
        if (car.near && Felt(car)) car.view->Update();
}

void FastEconomy::FindTriggers() {
    if (std::exchange(m_redrawn, false)) {
        FindEveryTrigger();
        m_placed = false;
        return;
    }
    m_placed = false;
    // As the physics world orders them: every exit of the frame before its enters.
    // Every trigger in a contact was in the world when last looked at; while
    // nothing has been switched off or marked for destruction since, it still is.
    const uint64_t before = Node::activityVersion();
    for (Car& car : m_cars) {
        if (!car.contacts) continue;
        const bool look = Node::activityVersion() != m_activitySeen;
        // A trigger freed was marked for destruction first, which counts as a change.
        const Collider* trigger = look ? car.trigger.get() : nullptr;
        const bool inWorld = !look || (trigger && trigger->InWorld());
        ForEachBit(car.contacts, [&](size_t k) {
            if (!inWorld || !(car.near >> k & 1) || (look && !m_excavators[k].trigger->InWorld()) ||
                ((m_exact >> k & 1) && !Touching(k, car)))
                Tell(k, car, false);
        });
    }
    if (Node::activityVersion() == before) m_activitySeen = before;
    const uint64_t mapped = m_excavators.size() == kMaxExcavators ? ~uint64_t{0}
                                                                   : (uint64_t{1} << m_excavators.size()) - 1;
    for (Car& car : m_cars) {
        ForEachBit(car.near & ~car.contacts & mapped, [&](size_t k) {
            if (!Touching(k, car)) return;
            // The car the excavator held may have left while nobody looked.
            for (Car& other : m_cars)
                if (&other != &car && (other.contacts >> k & 1)) {
                    other.view->Update();
                    if (!Touching(k, other)) Tell(k, other, false);
                }
            Tell(k, car, true);
            m_enteredAt[k] = car.view->Distance();
        });
    }
}

void FastEconomy::FindEveryTrigger() {
    TakeCars();
    for (const Car& car : m_cars)
        if (car.view->sequence() > m_redrawnDuring) car.view->Update();
    for (Car& car : m_cars)
        for (size_t k = 0; k < m_excavators.size(); ++k)
            if ((car.contacts >> k & 1) && !Overlapping(k, car)) Tell(k, car, false);
    for (Car& car : m_cars)
        for (size_t k = 0; k < m_excavators.size(); ++k)
            if (!(car.contacts >> k & 1) && Overlapping(k, car)) {
                Tell(k, car, true);
                m_enteredAt[k] = NAN;  // at the track's end, where the redraw stood it
            }
}

void FastEconomy::Step(float dt) {
    if (!m_running) Begin();
    Engine::StepFast(
        dt,
        [this] {
            if (m_culling && RouteChanged()) MapRoute();
            // Taken as the frame's Updates begin, as UpdateAll takes its snapshot.
            if (Scene::Current().rulesChanges() != m_steppedFor) TakeStepped();
            for (Component* c : m_stepped) {
                m_updatingNow = c->sequence();
                Scene::UpdateOne(c);
            }
            m_updatingNow = UINT64_MAX;
        },
        [this] {
            if (m_culling)
                FindTriggers();
            else
                Physics::Step();
        });
}

void FastEconomy::Show() {
    if (!m_running) return;
    Send::ReleaseViews();
    Send::HoldViews();
}

void FastEconomy::Settle() {
    if (!m_running) return;
    m_running = false;
    m_stepped.clear();
    if (!m_culling) {
        Send::ReleaseViews();
        return;
    }
    if (Launch* launch = m_launch.get()) launch->placeCars = Launch::PlaceEveryCar;
    Launch::PlaceEveryCar();
    // The exits not told yet, now that every car stands where it is.
    TakeCars();
    for (Car& car : m_cars)
        ForEachBit(car.contacts, [&](size_t k) {
            if (!Touching(k, car)) Tell(k, car, false);
        });
    Physics::Resync();
    m_cars.clear();
    m_subscriptions.RemoveAll();
    Send::ReleaseViews();
}
