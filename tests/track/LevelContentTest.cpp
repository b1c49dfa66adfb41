// The level's templates hold every node the code looks up, and their routes
// are laid out so that the game plays as designed.

#include <algorithm>
#include <cmath>
#include <set>

#include "Orvel/util/RotateProxy.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/spline/SplinePath.h"
#include "track/LevelFixture.h"
#include "ui/base/AbleProxy.h"
#include "ui/base/TriggerProxy.h"

namespace {
using LevelContent = LevelFixture;

// Most cars allowed on each route. Both tables are indexed by railway level, which is also the
// route's place among the children of Line.
const int kCarMax[] = {12, 14, 16, 18, 20};
const int kExcavators[] = {7, 11, 13, 17, 22};  // the add-route maximum of each railway level + 1

// What Excavator and MainEx look up on an excavator model.
void ExpectExcavatorModel(const Node& ex, const std::string& where) {
    // The same checks run for every excavator of every route, so the trace names the one that
    // failed. A failed ASSERT leaves only this helper; the calling test goes on to the next model.
    SCOPED_TRACE(where);
    const Node* body = ex.Find("Excavator");
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->GetComponent<MeshRenderer>(), nullptr);
    const Node* arm = ex.Find("Excavator/Excavator_Arm_1B");
    ASSERT_NE(arm, nullptr);
    EXPECT_NE(arm->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_GE(arm->childCount(), 5) << "one weapon model per railway level";
    std::set<std::string> spinners;
    // `true` takes in inactive nodes too, which matters because weapon models not in use are
    // switched off. Gathered in a set, the names may come in any order, but a missing or an
    // additional spinner fails.
    for (const RotateProxy* proxy : arm->GetComponentsInChildren<RotateProxy>(true))
        spinners.insert(proxy->node()->name());
    EXPECT_EQ(spinners, (std::set<std::string>{"wep02", "wep03", "wep04", "wep05"}));
}

TEST_F(LevelContent, TemplatesBuildWithoutErrors) {
    for (const char* path : {"Prefab/Bg/Background", "Prefab/Bg/Excavator", "Prefab/Camera/Camera"}) {
        // A new capture for each template, so the lines it holds belong to this path alone.
        LogCapture log;
        ASSERT_NE(SceneTemplate::Instantiate(path, nullptr), nullptr) << path;
        // The message is put together only when the check fails, that is when there is at least
        // one line, so front() is never called on an empty list.
        EXPECT_TRUE(log.Lines().empty()) << path << ": " << log.Lines().front().text;
    }
    for (const char* name : {"Excavator/minecar01", "Excavator/minecar02", "Excavator/minecar03"})
        EXPECT_NE(Material::Load(std::string("Material/") + name), nullptr) << name;
}

TEST_F(LevelContent, BackgroundHoldsEveryNodeTheSceneLooksUp) {
    const Node* bg = SceneTemplate::Instantiate("Prefab/Bg/Background", nullptr);
    ASSERT_NE(bg, nullptr);
    for (const char* path : {"World", "Line", "Dragon", "InitCar", "Buy"}) EXPECT_NE(bg->Find(path), nullptr) << path;
    EXPECT_EQ(bg->Find("World")->childCount(), CurrencyMgr::kMapCount);
    const Node* line = bg->Find("Line");
    // Has to stop the test on failure, since the loop below takes children 0 to 4 without asking.
    ASSERT_EQ(line->childCount(), 5);
    for (int r = 0; r < 5; ++r) {
        const Node* route = line->GetChild(r);
        EXPECT_NE(route->GetComponentInChildren<SplinePath>(true), nullptr) << route->name();
        const Node* excavators = route->Find("Excavator");
        ASSERT_NE(excavators, nullptr) << route->name();
        // A route may hold more excavators than its highest level uses, but not fewer. The loop
        // below checks the additional ones as well.
        EXPECT_GE(excavators->childCount(), kExcavators[r]) << route->name();
        for (const Node* ex : excavators->children()) {
            const std::string where = route->name() + "/" + ex->name();
            ExpectExcavatorModel(*ex, where);
            for (const char* path : {"Collider", "Text", "AttackPos"})
                EXPECT_NE(ex->Find(path), nullptr) << where << path;
            EXPECT_NE(ex->GetComponent<TriggerProxy>(), nullptr) << where;
            EXPECT_NE(ex->GetComponent<AbleProxy>(), nullptr) << where;
            const auto* trigger = ex->GetComponent<Collider>();
            ASSERT_NE(trigger, nullptr) << where;
            EXPECT_TRUE(trigger->isTrigger) << where;
        }
    }
}

TEST_F(LevelContent, FlyingExcavatorAndCameraRig) {
    const Node* flyer = SceneTemplate::Instantiate("Prefab/Bg/Excavator", nullptr);
    ASSERT_NE(flyer, nullptr);
    ExpectExcavatorModel(*flyer, "Prefab/Bg/Excavator");
    EXPECT_EQ(flyer->GetComponentInChildren<Collider>(true), nullptr) << "the flying excavator must not dig";
    const Node* rig = SceneTemplate::Instantiate("Prefab/Camera/Camera", nullptr);
    ASSERT_NE(rig, nullptr);
    EXPECT_NE(rig->GetComponent<Camera>(), nullptr);
}

TEST_F(LevelContent, EachRouteIsLongEnoughForItsCars) {
    const Node* line = SceneTemplate::Instantiate("Prefab/Bg/Background", nullptr)->Find("Line");
    for (int r = 0; r < 5; ++r) {
        const auto* spline = line->GetChild(r)->GetComponentInChildren<SplinePath>(true);
        // The car model allows length / 5 cars, truncated.
        EXPECT_EQ(static_cast<int>(spline->Length() / 5.0f), kCarMax[r]) << "route " << r << ": " << spline->Length();
    }
}

// A train of cars driven round each route as the car views move them, as
// close together as the entry queue lets them (4 units), meets every
// excavator of that route, and every car digs at each one.
TEST_F(LevelContent, EveryCarOfATrainDigsAtEveryExcavatorOfItsRoute) {
    BackgroundMgr& bg = Boot();
    constexpr int kCars = 3;
    constexpr float kSpacing = 4.0f, kSpeed = 8.0f;
    for (int r = 0; r < 5; ++r) {
        TrackOf(BottomCdt::Railway).set_Level(r);
        // The level is one less than the number of excavators, so level 6 gives the 7 of route 0.
        // Refresh comes after both levels are set, and the spline is fetched after Refresh because
        // the current route changes with it.
        TrackOf(BottomCdt::AddRoute).set_Level(kExcavators[r] - 1);
        bg.lineCtrl->Refresh();
        Frames(1);
        SplinePath* spline = bg.lineCtrl->GetSpline();
        const float length = spline->Length();
        std::vector<FakeCar*> cars;
        for (int c = 0; c < kCars; ++c) cars.push_back(FakeCar::Create(spline->EvaluatePosition(1)));
        // Each car runs one lap from the spline's end to its start, the next one 4 units behind.
        for (float lead = 0; lead < length + kSpacing * (kCars - 1); lead += kSpeed * Engine::kFixedStep) {
            // The last car trails the first by 4 * 2 = 8 units, so the lead runs 8 past the
            // route's length to let that car finish its lap too.
            for (int c = 0; c < kCars; ++c) {
                // With the lead at 10 the cars have moved 10, 6 and 2 units. The clamp holds a car
                // at the spline's end until its turn comes, and at the start once it is through.
                const float moved = std::clamp(lead - kSpacing * static_cast<float>(c), 0.0f, length);
                // Cars run against the spline's direction: 15 units into a route of 60 is position
                // 0.75.
                cars[static_cast<size_t>(c)]->node()->set_position(spline->EvaluatePosition((length - moved) / length));
            }
            Frames(1);
        }
        const int excavators = static_cast<int>(bg.lineCtrl->curLineItemCtrl->excavators.size());
        for (int c = 0; c < kCars; ++c) {
            // The count must match exactly, so a missed excavator and a second dig in one pass
            // both fail.
            EXPECT_EQ(cars[static_cast<size_t>(c)]->digs, excavators) << "route " << r << ", car " << c;
            cars[static_cast<size_t>(c)]->node()->Destroy();
        }
        // Lets the destroyed cars leave the scene before the next route is shown.
        Frames(1);
    }
}
}  // namespace
