#pragma once
// The balancing tool's fast path: frames that step only what decides money
// and time, and reach the very same money, levels and cars as whole frames.
//
// A fast frame is a whole frame (Engine::Step) less what no pay or timer
// depends on. Every component whose Update is rules is stepped, in scene
// order, as a frame with visuals off steps them (Scene::updatableRules): the
// managers (Launch: the cars' model, the route's excavators, the dragon, the
// fly-reward timer), the main window's timers, the ads facade, the toast, the
// map switch's cover. None declared presentation runs (no animator, particle,
// spinner or floating text), there is no input, and the views
// (Send::RegisterView) redraw once, on Settle. The clock, the ad network,
// routines, tweens, deferred destroys and the store's commits run as in a
// whole frame.
//
// Without culling (set_culling(false)) that is all: every car's view is
// placed and the physics world finds the contacts, as in a whole frame. With
// culling (the default) a car's view is placed only while an excavator can
// feel it: from where the
// route comes within reach of the excavator until the excavator has dug it.
// Its trigger is then tested against the excavator's as the physics world
// tests it, so the excavator hears the car's entry on the same frame, sees it
// at the same points and digs on the same frame. Once dug, a car's exit only
// ever matters to the next car the excavator takes, so it is told when the
// car is out of reach, when its view leaves the track, or (placed and tested
// then) just before another car comes in, and at the latest on Settle; only
// where the route comes back towards an excavator within its reach, so that
// a car may leave and enter again, is it placed and tested until it leaves.
// A redraw of the cars late in a frame (a merge, the VIP car's end) stands
// every view at the track's end, and only the views whose own Update comes
// later that frame stand where they run again, as in whole frames; such a
// frame tests every pair where it stands.
//
//   FastEconomy fast;
//   for (...) fast.Step(Engine::kFixedStep);   // no input in between
//   fast.Show();                                // to look at the screen meanwhile
//   fast.Settle();                              // before the next Engine::Step
//
// Settle places every car where a whole frame would have, and hands the
// physics world the contacts of this moment, so whole frames go on from the
// same state.

#include <array>
#include <cstdint>
#include <vector>

#include "core/Send.h"
#include "platform/physics/Shape.h"
#include "platform/scene/Object.h"

class Collider;
class Component;
class Excavator;
class Launch;
class LineItemCtrl;
class MinecarItemView;
class SplinePath;

class FastEconomy : public Lifetime {
public:
    FastEconomy() = default;
    FastEconomy(const FastEconomy&) = delete;
    FastEconomy& operator=(const FastEconomy&) = delete;
    ~FastEconomy() { Settle(); }

    // One frame of `dt` seconds.
    void Step(float dt);
    // Redraws the held views, so that the screen shows this moment; fast frames go on from here.
    void Show();
    // Back to whole frames; nothing when no fast frame ran since the last Settle.
    void Settle();
    // With culling (the default) only the cars' views that an excavator can
    // feel are placed each frame; without, every view is stepped as in a
    // whole frame and the physics world finds the contacts. Set between runs
    // of fast frames (before the first Step or after a Settle).
    void set_culling(bool culling) { m_culling = culling; }
    bool culling() const { return m_culling; }

private:
    // One bit per excavator in a mask.
    static constexpr size_t kMaxExcavators = 64;

    // A car on the track as the fast frames see it.
    struct Car {
        MinecarItemView* view;
        Ref<Collider> trigger;  // gone when its view is freed
        uint64_t near;          // the excavators that may reach it where it stands
        uint64_t contacts;      // the excavators it touches, one bit each
    };
    struct Mapped {
        const Excavator* excavator;
        Collider* trigger;
        Shape shape;
    };

    void Begin();
    // The rules components whose Update runs, in scene order (with culling,
    // less the cars' views, which it places itself); again whenever the
    // scene's list of them changes.
    void TakeStepped();
    // Which excavators can reach each stretch of the current route.
    void MapRoute();
    bool RouteChanged() const;
    // The excavators that may reach a car `distance` along the route, one bit each.
    uint64_t Near(float distance) const;
    // Whether the track holds the very views of the cars taken last.
    bool SameCars() const;
    // The cars of the track this frame, with the contacts each had.
    void TakeCars();
    // Whether an excavator can tell where the car stands this frame: one it
    // may enter, or one that holds it and has not dug it yet.
    bool Felt(const Car& car) const;
    void PlaceNearCars();
    void FindTriggers();
    // A redraw of the cars after they were placed stands every car's view at
    // the track's end for the rest of the frame: every pair is tested as it stands.
    void CarsRedrawn(const Args&);
    void FindEveryTrigger();
    bool Overlapping(size_t excavator, const Car& car) const;
    bool Touching(size_t excavator, const Car& car) const;
    void Tell(size_t excavator, Car& car, bool enter);

    bool m_running = false;
    bool m_culling = true;
    bool m_placed = false;   // this frame's cars stand where they run
    bool m_redrawn = false;  // and have been stood at the track's end since
    // The Update running (its sequence; past every one after the Updates),
    // and the one during which the cars were last redrawn: a car's view whose
    // own Update comes later stands itself where it runs again.
    uint64_t m_updatingNow = 0, m_redrawnDuring = 0;
    Ref<Launch> m_launch;
    // The components whose Update runs, live and listed while the scene's
    // count of changes to its rules list is the one taken with them.
    std::vector<Component*> m_stepped;
    uint64_t m_steppedFor = UINT64_MAX;
    // The route mapped: its spline, length and the excavators' triggers.
    const SplinePath* m_route = nullptr;
    float m_length = 0;
    const LineItemCtrl* m_line = nullptr;
    std::vector<Mapped> m_excavators;
    std::vector<uint64_t> m_near;  // per kStretch of route: the excavators within reach
    uint64_t m_exact = 0;          // the excavators a car may leave and come back to in one reach
    std::vector<Car> m_cars, m_previous;
    // Where along the route each excavator's car was when it came in (NaN: not seen).
    std::array<float, kMaxExcavators> m_enteredAt{};
    float m_fastestStep = 0;  // the farthest a car can run in a frame
    // Node::activityVersion() when every trigger in a contact was last seen in the world.
    uint64_t m_activitySeen = UINT64_MAX;
    Subscriptions m_subscriptions;  // the bus, from Begin to End
};
