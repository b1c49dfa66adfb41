// Costs of the physics world at the game's size: 20 cars' trigger spheres
// running round a loop past 22 excavator boxes.

#include <benchmark/benchmark.h>

#include <cmath>

#include "AllocationCounter.h"
#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Node.h"

namespace {
// Radius of the circle the cars run on, in world units; the boxes and the raycast below are placed
// from it too.
constexpr float kLoopRadius = 12.0f;

// The angle is in radians, from +z towards +x, so angle 0 is (0, 0, 12).
glm::vec3 OnLoop(float angle) { return {std::sin(angle) * kLoopRadius, 0, std::cos(angle) * kLoopRadius}; }

// Resets the engine on both ends of its life, so keep one at a time: a second would reset the
// world under the first one's raw car pointers.
struct Track {
    std::vector<Node*> cars;

    Track() {
        Engine::Reset();
        for (int i = 0; i < 22; ++i) {
            Node* n = Node::Create("Excavator");
            // Radius 13.2, so a box centre lies 1.2 outside the cars' circle, within the 1.5
            // radius of a car's sphere: passing cars do overlap the boxes.
            n->set_position(OnLoop(6.2831853f * static_cast<float>(i) / 22) * 1.1f);
            n->set_localEulerAngles({0, 360.0f * static_cast<float>(i) / 22, 0});
            auto* box = n->AddComponent<BoxCollider>();
            box->size = {3, 2, 2};
            box->isTrigger = true;
        }
        for (int i = 0; i < 20; ++i) {
            Node* n = Node::Create("View");
            n->set_layer(LayerMask::NameToLayer("mine"));
            auto* sphere = n->AddComponent<SphereCollider>();
            sphere->radius = 1.5f;
            sphere->isTrigger = true;
            cars.push_back(n);
        }
    }
    ~Track() { Engine::Reset(); }

    // Positions depend on the frame number alone: 0.01 radians a frame, cars 0.31 apart.
    void Drive(long frame) {
        for (size_t i = 0; i < cars.size(); ++i)
            cars[i]->set_position(OnLoop(static_cast<float>(frame) * 0.01f + static_cast<float>(i) * 0.31f));
    }
};

void BM_TriggerFrame(benchmark::State& state) {
    Track track;
    long frame = 0;
    for (int i = 0; i < 600; ++i) {  // a lap, so every scratch list has grown to its size
        track.Drive(frame++);
        Physics::Step();
    }
    // Read after the warm-up, so that set-up allocations stay out of the average.
    const long before = AllocationCount();
    for (auto _ : state) {
        track.Drive(frame++);
        Physics::Step();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TriggerFrame);

void BM_Raycast(benchmark::State& state) {
    Track track;
    // Puts car 0 at (0, 0, 12), where the ray from (0, 30, 0) along (0, -30, 12) comes down.
    track.Drive(0);
    // A tap seen from above, on the first car.
    const Ray ray{{0, 30, 0}, glm::normalize(glm::vec3(0, -30, kLoopRadius))};
    int hits = 0;
    for (auto _ : state) {
        auto hit = Physics::Raycast(ray, Physics::kInfinity, LayerMask::kAllLayers);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit"] = hits > 0 ? 1 : 0;
}
BENCHMARK(BM_Raycast);
}  // namespace
