// The car views on a straight 40-unit track: models from the pool, the
// trigger, the ore pile, the smoke of a new car, the trails and the dig's pay.

#include <fmt/format.h>

#include <set>

#include "economy/CurrencyMgr.h"
#include "economy/InfoMainMgr.h"
#include "fx/ObjectPool.h"
#include "game/GameComponents.h"
#include "minecars/MineInfoViewCtrl.h"
#include "minecars/MinecarInfo.h"
#include "minecars/MinecarItemView.h"
#include "minecars/MinecarMgr.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneTemplate.h"
#include "platform/services/LayerMask.h"
#include "platform/services/Log.h"
#include "platform/spline/SplinePath.h"
#include "support/BusRecorder.h"
#include "support/EngineFixture.h"
#include "track/BackgroundMgr.h"

namespace {
constexpr float kTrackLength = 40;

// The car controller's per-frame step, as the startup node drives it.
class CarLoop : public Component {
protected:
    void Update() override { MinecarMgr::Instance().Update(); }
};

// Walks the tree depth first and takes inactive nodes too, so hidden pooled effects are found as
// well.
void CollectNamed(Node* node, const std::string& name, std::vector<Node*>& out) {
    if (node->name() == name) out.push_back(node);
    for (Node* child : node->children()) CollectNamed(child, name, out);
}

std::vector<Node*> NodesNamed(const std::string& name) {
    std::vector<Node*> out;
    for (const auto& root : Scene::Current().roots()) CollectNamed(root.get(), name, out);
    return out;
}

// Runs the model and the views together. SetUp prepares the managers, Start builds the route and
// binds the controller, and Enter puts a car on the track without the queue. Start must come
// before any use of info, ctrl or track, which are null until then and do not own what they point
// to.
class CarViewTest : public EngineFixture {
protected:
    MinecarInfo* info = nullptr;
    MineInfoViewCtrl* ctrl = nullptr;
    SplinePath* track = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        RegisterGameComponents();
        Resources::SetRoot(RAILMINE_SOURCE_ASSETS);
        SceneTemplate::ClearCache();
        ObjectPool::Instance().Init();
        CurrencyMgr::Instance().Init();
        InfoMainMgr::Instance().Init();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Resources::SetRoot({});
        SceneTemplate::ClearCache();
    }

    // A track of one straight route; the model loads the map's cars (a free
    // level-0 car on a fresh save) and the controller binds their views.
    void Start(int map = 0) {
        // The map has to be set before the cars load, since it decides which saved list and which
        // models they use.
        CurrencyMgr::Instance().set_Level(map);
        Node* line = Node::Create("Line");
        Node* route = Node::Create("Route0", line);
        Node::Create("Excavator", route);
        track = route->AddComponent<SplinePath>();
        // The points must be in place before MinecarMgr starts, because the limits and the views'
        // length are measured from them.
        track->set_points({{0, 0, 0}, {0, 0, kTrackLength}});
        LogCapture quiet;  // the fly-in excavator is no business of the cars
        BackgroundMgr::Instance().lineCtrl = std::make_unique<LineCtrl>(line);
        MinecarMgr& cars = MinecarMgr::Instance();
        cars.Init();
        info = cars.minecarInfo.get();
        ctrl = &cars.mineInfoViewCtrl;
        Node::Create("CarLoop")->AddComponent<CarLoop>();
    }

    // A car of `level` put straight on the track, with its view bound.
    MinecarItemView* Enter(int level) {
        // This passes by the queue and its timer; RefreshView then binds the view at once, where a
        // running game would wait for a frame.
        MinecarItemInfo* car = info->CreateInfo(level, false);
        ctrl->RefreshView();
        return ctrl->GetViewFromInfo(car);
    }

    // Lists the positions in transMine whose node is active, in order; an empty pile gives an
    // empty list.
    static std::vector<int> ShownStages(const MinecarItemView* view) {
        std::vector<int> shown;
        for (size_t i = 0; i < view->transMine.size(); ++i)
            if (view->transMine[i]->activeSelf()) shown.push_back(static_cast<int>(i));
        return shown;
    }
};

// Maps count from 0 in the model but from 1 in the template names, so map 2 with level 3 asks for
// Minecar_3_03. Level 7 is the VIP car, whose name carries no map.
TEST_F(CarViewTest, ACarGetsItsMapsModelTurnedOnTheTrack) {
    const struct {
        int map, level;
        const char* model;
    } cases[] = {
        {0, 2, "Minecar_1_02(Clone)"}, {0, 0, "Minecar_1_00(Clone)"}, {1, 6, "Minecar_2_06(Clone)"},
        {2, 3, "Minecar_3_03(Clone)"}, {2, 7, "MinecarVIP(Clone)"},
    };
    for (const auto& c : cases) {
        // Every case boots a game of its own, so these calls come on top of the ones gtest makes
        // around the test; both functions have to bear being repeated.
        SetUp();
        Start(c.map);
        MinecarItemView* view = Enter(c.level);
        ASSERT_NE(view, nullptr);
        Node* model = view->transObj.get();
        ASSERT_NE(model, nullptr) << c.model;
        EXPECT_EQ(model->name(), c.model);
        EXPECT_EQ(model->parent(), view->node()) << c.model;
        // The model sits in the Default layer and the view's own node, which carries the trigger,
        // in mine.
        EXPECT_EQ(model->layer(), LayerMask::NameToLayer("Default")) << c.model;
        EXPECT_NEAR(model->localEulerAngles().y, 180, 1e-3) << c.model;
        EXPECT_EQ(model->localPosition(), glm::vec3(0)) << c.model;
        EXPECT_EQ(view->node()->layer(), LayerMask::NameToLayer("mine"));
        const auto* sphere = view->node()->GetComponent<SphereCollider>();
        ASSERT_NE(sphere, nullptr);
        EXPECT_TRUE(sphere->isTrigger);
        EXPECT_FLOAT_EQ(sphere->radius, 1.5f);
        TearDown();
    }
}

TEST_F(CarViewTest, TheViewStandsAtTheCarsShareOfTheTrack) {
    Start();
    MinecarItemView* view = Enter(1);
    EXPECT_NEAR(view->node()->position().z, kTrackLength, 1e-3) << "a car enters at the spline's end";
    // No frame runs after this, so the model cannot overwrite the rate before Update reads it:
    // 0.25 of 40 units puts the view at 10.
    info->ItemInfos().front()->rate = 0.25f;
    view->Update();
    EXPECT_NEAR(view->node()->position().z, 10, 1e-3);
    EXPECT_FLOAT_EQ(view->maxLen, kTrackLength);
}

TEST_F(CarViewTest, EachDigShowsTheNextPileStage) {
    // The two levels use the pile differently. Level 1 shows just the stage reached, while level 4
    // shows that stage and the ones after it, so its pile loses a part with each dig. From the
    // third dig on, both stay at stage 3.
    const struct {
        int level;
        std::vector<std::vector<int>> shown;
    } cases[] = {
        {1, {{1}, {2}, {3}, {3}}},
        {4, {{1, 2, 3}, {2, 3}, {3}, {3}}},
    };
    Start();
    for (const auto& c : cases) {
        MinecarItemView* view = Enter(c.level);
        ASSERT_EQ(view->showNumMax, 4) << c.level;
        for (size_t dig = 0; dig < c.shown.size(); ++dig) {
            view->GetAttack();
            // showNum stops at showNumMax - 1, so the fourth dig still gives 3 and does not run
            // past the four stages.
            EXPECT_EQ(view->showNum, std::min<int>(static_cast<int>(dig) + 1, 3)) << c.level;
            EXPECT_EQ(ShownStages(view), c.shown[dig]) << "level " << c.level << ", dig " << dig + 1;
        }
    }
}

TEST_F(CarViewTest, ADigPaysTheCarsMoneyAndAnnouncesIt) {
    BusRecorder bus({SendType::MoneyAdd});
    Start();
    MinecarItemView* view = Enter(3);
    CurrencyMgr& wallet = CurrencyMgr::Instance();
    wallet.DoubleGold = 2;
    const double before = wallet.Money();
    // The doubling is applied in the wallet, not in the returned amount: 125 comes back while the
    // money grows by 250.
    EXPECT_DOUBLE_EQ(view->AddMoney(), 125) << "the amount before doubling";
    EXPECT_DOUBLE_EQ(wallet.Money(), before + 250);
    EXPECT_EQ(bus.Count(SendType::MoneyAdd), 1);
    EXPECT_EQ(view->CarLevel(), 3);
}

TEST_F(CarViewTest, AReleasedViewPaysNothing) {
    Start();
    MinecarItemView* view = Enter(3);
    // Without its car the view has no level and no pay, so a late dig adds nothing.
    view->ClearData();
    const double before = CurrencyMgr::Instance().Money();
    EXPECT_DOUBLE_EQ(view->AddMoney(), 0);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Money(), before);
    EXPECT_EQ(view->CarLevel(), -1);
}

TEST_F(CarViewTest, ANewCarPuffsSmokeOnlyOnItsFirstEntry) {
    Start();
    info->AddToCarList(2, true, false);  // as a bought car is queued
    Frames(32);                          // the entry timer reaches 0.5 s
    ASSERT_EQ(info->ItemInfos().size(), 1u);
    MinecarItemView* view = ctrl->GetViewFromInfo(info->ItemInfos().front());
    // The puff is searched under this one view, which shows that it hangs on the new car and not
    // elsewhere in the scene.
    std::vector<Node*> smoke;
    CollectNamed(view->node(), "SmokeAppear(Clone)", smoke);
    ASSERT_EQ(smoke.size(), 1u);
    EXPECT_TRUE(smoke[0]->activeSelf());
    EXPECT_TRUE(info->smokeCarQueue.empty());

    // Ten seconds are two laps of 5 s, so cars have come back in; by then the puff has to be
    // hidden and no new one lit.
    Frames(60 * 10);  // both cars have run a lap and come back
    ASSERT_EQ(info->ItemInfos().size(), 2u);
    // The search covers the whole scene, because a puff handed back to the pool need not hang on a
    // car any more.
    for (Node* puff : NodesNamed("SmokeAppear(Clone)")) EXPECT_FALSE(puff->activeSelf());
}

TEST_F(CarViewTest, ModelsGoBackToThePoolAndLapsCreateNoNodes) {
    Start();
    // Together with the free starter car this makes two cars, so models change hands on every lap.
    info->AddToCarList(1, false, false);
    Frames(60 * 12);  // every model has been used once
    // Counted only after the warm-up, since the pool may create nodes on first use; the next 30 s
    // are six laps and must add none.
    const int nodes = Scene::Current().nodeCount();
    Frames(60 * 30);
    EXPECT_EQ(Scene::Current().nodeCount(), nodes);
    // DicItem holds the views bound to a car, ItemViews the free ones as well, so the two loops
    // check both sides of the exchange.
    for (const auto& [car, view] : ctrl->DicItem) EXPECT_TRUE(view->transObj) << "a car on the track shows its model";
    for (MinecarItemView* view : ctrl->ItemViews)
        if (view->itemState == Orvel::ItemState::None) {
            EXPECT_FALSE(view->transObj);
            EXPECT_FALSE(view->node()->activeSelf()) << "a free view's trigger is out of the world";
        }
}

TEST_F(CarViewTest, TrailsFollowTheSpeedBoosts) {
    Start();
    info->AddToCarList(1, false, false);
    // At 60 frames a second this is about 1.17 s, enough for the entries at 0.5 s and 1 s.
    Frames(70);
    ASSERT_EQ(ctrl->DicItem.size(), 2u);
    // Reads the trail of each bound view at the moment of the call, so the same lambda serves
    // before, during and after a boost.
    auto trails = [this] {
        std::vector<bool> on;
        for (const auto& [car, view] : ctrl->DicItem) on.push_back(view->transTail->activeSelf());
        return on;
    };
    EXPECT_EQ(trails(), (std::vector<bool>{false, false}));
    MinecarMgr::Instance().DoubleSpeed();
    Frames(1);
    EXPECT_EQ(trails(), (std::vector<bool>{true, true})) << "the tap boost lights every trail in one frame";
    // The tap boost lasts 60 frames; with the one above, this goes a few past its end, so rounding
    // in the timer does not matter.
    Frames(62);
    EXPECT_EQ(trails(), (std::vector<bool>{false, false})) << "and they go out when it ends a second later";
    info->speedOffset = 2.0f;
    Frames(1);
    EXPECT_EQ(trails(), (std::vector<bool>{true, true})) << "the speed window's boost";
}

TEST_F(CarViewTest, ARouteChangeRemeasuresModelAndViews) {
    Start();
    MinecarItemView* view = Enter(0);
    // New points alone do not reach the stored lengths; the RefreshSpline message makes the model
    // and the bound views measure again, from 40 to 80.
    track->set_points({{0, 0, 0}, {0, 0, 2 * kTrackLength}});
    Send::SendMsg(SendType::RefreshSpline);
    EXPECT_FLOAT_EQ(info->maxLen, 2 * kTrackLength);
    EXPECT_FLOAT_EQ(view->maxLen, 2 * kTrackLength);
}

// Every car template the views ask for holds what they look up: the pile
// stages under "mine" and a hidden "trail01"; each level is bigger than the
// last and each map paints its cars in its own colour.
TEST_F(CarViewTest, EveryCarTemplateHoldsWhatTheViewsLookUp) {
    ObjectPool& pool = ObjectPool::Instance();
    std::set<std::string> bodies;
    for (int map = 1; map <= 3; ++map) {
        // Sizes are compared within one map, so both marks start again at zero for the next.
        float lastScale = 0;
        size_t lastParts = 0;
        for (int level = 0; level <= 7; ++level) {
            const bool vip = level == 7;
            // The VIP car is looked up in the first map's folder only.
            if (vip && map > 1) continue;
            const std::string folder = fmt::format("Minecar0{0}", map);
            const std::string name = vip ? "MinecarVIP" : fmt::format("Minecar_{0}_0{1}", map, level);
            LogCapture log;
            Node* model = pool.Get(folder, name, false);
            ASSERT_NE(model, nullptr) << folder << "/" << name;
            // The text after the check is built only when it fails, so front() is not called on an
            // empty list.
            EXPECT_TRUE(log.Lines().empty()) << name << ": " << log.Lines().front().text;
            const Node* mine = model->Find("mine");
            ASSERT_NE(mine, nullptr) << name;
            EXPECT_EQ(mine->childCount(), 4) << name;
            const Node* trail = model->Find("trail01");
            ASSERT_NE(trail, nullptr) << name;
            EXPECT_FALSE(trail->activeSelf()) << name << ": the trail waits for a boost";
            if (vip) continue;
            // Counts the car's own renderers by taking those of the ore pile off the total; true
            // includes the hidden ones, so the pile's state does not change the result.
            const size_t parts = model->GetComponentsInChildren<MeshRenderer>(true).size() -
                                 mine->GetComponentsInChildren<MeshRenderer>(true).size();
            // The scale has to grow with each level, while the number of parts may stay equal.
            EXPECT_GT(model->localScale().x, lastScale) << name;
            EXPECT_GE(parts, lastParts) << name;
            lastScale = model->localScale().x;
            lastParts = parts;
            // Level 0 stands for its map: three maps with different body materials leave three
            // names in the set.
            if (level == 0) bodies.insert(model->Find("body")->GetComponent<MeshRenderer>()->sharedMaterial()->name());
        }
    }
    EXPECT_EQ(bodies.size(), 3u) << "one body colour per map";
}
TEST_F(CarViewTest, ACarWithoutAModelStillRunsAndPays) {
    Start();
    // The level is changed after Start, so the route and cars of map 0 stay, but the next view
    // asks for map number 6 and finds no template.
    CurrencyMgr::Instance().set_Level(5);  // a map the game has no cars for
    LogCapture log;
    MinecarItemView* view = Enter(1);
    EXPECT_FALSE(view->transObj);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "MinecarItemView: no car model Minecar06/Minecar_6_01; the car runs unseen"));
    // With no model there are no stages either, so the dig has to pass over the pile instead of
    // reading from it.
    view->GetAttack();  // no pile to grow
    info->ItemInfos().front()->rate = 0.5f;
    // Movement and pay hang on the view and its car, not on the model: half of 40 units still puts
    // the node at 20.
    view->Update();
    EXPECT_NEAR(view->node()->position().z, kTrackLength / 2, 1e-3);
    EXPECT_GT(view->AddMoney(), 0);
}
}  // namespace
