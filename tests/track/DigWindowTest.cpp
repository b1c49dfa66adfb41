// The excavator's dig window (Excavator::MayDigWithin) over the shapes a
// route takes past an excavator: whenever it says that a pass cannot dig this
// frame or the next, the excavator does not, at a car's normal step and at
// its fastest; and the window does close, or it would save nothing.

#include <cmath>
#include <vector>

#include "platform/spline/SplinePath.h"
#include "track/LevelFixture.h"

namespace {

constexpr float kNormalStep = 8.0f * Engine::kFixedStep;  // a car's run in a frame, without boosts
constexpr float kFastestStep = 4 * kNormalStep;           // the speed boost and a merge's rush together

class DigWindowTest : public LevelFixture {
protected:
    struct Seen {
        int digs = 0, passes = 0;
        int closedFrames = 0;  // frames of an armed pass on which the window was closed
    };

    // Runs `car` along `route` from its end to its start, as the cars run,
    // `step` a frame, checking the window of each of `excavators` every frame.
    static Seen Drive(FakeCar* car, const SplinePath& route, const std::vector<Excavator*>& excavators, float step) {
        Seen seen;
        const size_t n = excavators.size();
        std::vector<float> enteredAt(n, NAN);
        std::vector<bool> closedBefore(n, false), held(n, false);
        std::vector<int> digsBefore(n, 0);
        for (size_t k = 0; k < n; ++k) digsBefore[k] = excavators[k]->digs();
        const float length = route.Length();
        for (float s = length; s > -step; s -= step) {
            const float at = std::max(s, 0.0f);
            car->node()->set_position(route.EvaluatePosition(route.PercentAtDistance(at)));
            std::vector<bool> open(n, true);
            for (size_t k = 0; k < n; ++k) {
                const Excavator& ex = *excavators[k];
                if (!ex.Once || ex.transTemp.get() != car->node()) continue;
                open[k] = ex.MayDigWithin(car->node(), enteredAt[k] - at, kFastestStep);
                if (!open[k]) ++seen.closedFrames;
            }
            Frames(1);
            for (size_t k = 0; k < n; ++k) {
                const Excavator& ex = *excavators[k];
                if (ex.digs() != digsBefore[k]) {
                    EXPECT_TRUE(open[k]) << "excavator " << k << " dug at " << at << " with the window closed";
                    EXPECT_FALSE(closedBefore[k])
                        << "excavator " << k << " dug at " << at << " the frame after its window closed";
                    digsBefore[k] = ex.digs();
                    ++seen.digs;
                }
                const bool holds = ex.transTemp.get() == car->node();
                if (holds && !held[k]) {
                    enteredAt[k] = at;  // where the fast path notes the entry
                    ++seen.passes;
                }
                held[k] = holds;
                closedBefore[k] = !open[k];
            }
        }
        return seen;
    }
};

TEST_F(DigWindowTest, NeverClosedOnAFrameThatDigsOverEveryShapeOfRoute) {
    CurrencyMgr::Instance().Init();
    Node* slot = SceneTemplate::Instantiate("Prefab/Bg/ExcavatorSlot", nullptr);
    Excavator excavator(slot);
    Node::Create("Stepper")->AddComponent<ExcavatorStepper>()->excavator = &excavator;
    const glm::vec3 mid = excavator.transMid->position();
    const struct {
        const char* shape;
        std::vector<glm::vec3> points;  // around the dig point, in the order the car runs
        int passes;                     // each digs once
    } routes[] = {
        {"straight through the dig point", {{-8, 0, 0}, {8, 0, 0}}, 1},
        {"straight past, off to one side", {{-8, 0, 0.7f}, {8, 0, 0.7f}}, 1},
        {"a bend round the excavator", {{-8, 0, -1}, {-1, 0, -0.6f}, {0, 0, 0.5f}, {1, 0, -0.6f}, {8, 0, -1}}, 1},
        {"a bend towards it and away", {{-8, 0, 6}, {-0.5f, 0, 0.4f}, {0, 0, 0.3f}, {0.5f, 0, 0.4f}, {8, 0, 6}}, 1},
        // It leaves the excavator's reach and comes back towards it: two passes.
        {"a hairpin back past it", {{-8, 0, 0.4f}, {4, 0, 0.4f}, {6, 0, 0}, {4, 0, -0.4f}, {-8, 0, -0.4f}}, 2},
        // It comes nearer, draws back and comes nearer again without leaving.
        {"nearer, back and nearer within reach",
         {{-8, 0, 1.4f}, {-1.2f, 0, 1.0f}, {-0.6f, 0, 1.55f}, {0, 0, 0.9f}, {0.3f, 0, 0.15f}, {8, 0, 0.15f}},
         1},
    };
    for (const auto& r : routes) {
        // Cars run from a route's end to its start.
        std::vector<glm::vec3> points;
        for (auto p = r.points.rbegin(); p != r.points.rend(); ++p) points.push_back(mid + *p);
        Node* node = Node::Create("Route");
        auto* route = node->AddComponent<SplinePath>();
        route->set_points(points);
        for (const float step : {kNormalStep, kFastestStep}) {
            SCOPED_TRACE(std::string(r.shape) + (step == kNormalStep ? ", normal step" : ", fastest step"));
            FakeCar* car = FakeCar::Create(points.back() + glm::vec3(0, 0, 20));
            Frames(1);
            const Seen seen = Drive(car, *route, {&excavator}, step);
            EXPECT_EQ(seen.passes, r.passes);
            EXPECT_EQ(seen.digs, r.passes);
            // At its fastest a car may come in so far that the window is open at once.
            if (step == kNormalStep) {
                EXPECT_GT(seen.closedFrames, 0) << "the window never closed";
            }
            car->node()->Destroy();
            Frames(1);
        }
        node->Destroy();
        Frames(1);
    }
}

// The game's own routes, with every excavator each can hold.
TEST_F(DigWindowTest, NeverClosedOnAFrameThatDigsAlongTheGamesRoutes) {
    BackgroundMgr& bg = Boot();
    const int kExcavators[] = {7, 11, 13, 17, 22};
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE("route " + std::to_string(r));
        TrackOf(BottomCdt::Railway).set_Level(r);
        TrackOf(BottomCdt::AddRoute).set_Level(kExcavators[r] - 1);
        bg.lineCtrl->Refresh();
        Frames(1);
        std::vector<Excavator*> excavators;
        for (const auto& ex : LineCtrl::CurrentRoute()->excavators) excavators.push_back(ex.get());
        const SplinePath& route = *LineCtrl::CarsTrack();
        for (const float step : {kNormalStep, kFastestStep}) {
            FakeCar* car = FakeCar::Create(route.EvaluatePosition(1));
            const Seen seen = Drive(car, route, excavators, step);
            EXPECT_EQ(seen.digs, kExcavators[r]);
            if (step == kNormalStep) {
                EXPECT_GT(seen.closedFrames, 0);
            }
            car->node()->Destroy();
            Frames(1);
        }
    }
}
}  // namespace
