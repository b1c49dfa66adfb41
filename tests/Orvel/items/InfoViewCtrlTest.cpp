/*
 * Checks how a view controller pairs views with the items a model has in use. Items enter and
 * leave use through two small helpers, and the views are brought into line when RefreshView runs,
 * so the tests change the model, refresh, and then read the views' counters and bindings. The last
 * test repeats the cycle with views that are components on scene nodes.
 */
#include "Orvel/items/InfoViewCtrl.h"
#include "Orvel/items/MainInfo.h"
#include "platform/scene/Scene.h"
#include "platform/services/Random.h"
#include "support/EngineFixture.h"

namespace {
using namespace Orvel;

class Item : public ItemInfo {};
using Model = MainInfo<Item>;

// Records what the controller does to each view.
struct Calls {
    int inits = 0, sets = 0, clears = 0;
};

class PlainView : public ItemView<Item> {
public:
    Calls calls;
    void Init() override { ++calls.inits; }
    // Forwards to the base, so the binding read through itemInfo is the real one and the counter
    // only watches.
    void SetData(Item* info) override {
        ItemView::SetData(info);
        ++calls.sets;
    }
    void ClearData() override {
        ++calls.clears;
        ItemView::ClearData();
    }
};

class MonoView : public ItemViewMono<Item> {
public:
    Calls calls;
    void Init() override { ++calls.inits; }
};

// SetData has to come before the next GetInfo, which goes on returning the same item for as long
// as that item is free.
Item* TakeIntoUse(Model& model) {
    Item* item = model.GetInfo();
    item->SetData();
    model.AddInfo(item);
    return item;
}

void Release(Model& model, Item* item) {
    item->ClearData();
    model.RemoveInfo(item);
}

class InfoViewCtrlTest : public EngineFixture {
protected:
    Model model;
    InfoViewCtrl<Model, Item, PlainView> ctrl;
    void SetUp() override {
        EngineFixture::SetUp();
        ctrl.Init(&model);
    }
};

TEST_F(InfoViewCtrlTest, BindsOneViewPerItemInUseAndReusesFreedViewsWithoutASecondInit) {
    Item* a = TakeIntoUse(model);
    Item* b = TakeIntoUse(model);
    ctrl.RefreshView();
    ASSERT_EQ(ctrl.ItemViews.size(), 2u);
    PlainView* viewA = ctrl.GetViewFromInfo(a);
    PlainView* viewB = ctrl.GetViewFromInfo(b);
    ASSERT_TRUE(viewA && viewB);
    EXPECT_NE(viewA, viewB);
    EXPECT_EQ(viewA->itemInfo, a);
    EXPECT_EQ(viewA->calls.inits, 1);
    EXPECT_EQ(viewB->calls.inits, 1);

    Release(model, a);
    ctrl.RefreshView();
    EXPECT_EQ(viewA->calls.clears, 1);
    EXPECT_EQ(viewA->itemInfo, nullptr);
    EXPECT_EQ(ctrl.GetViewFromInfo(a), nullptr);
    EXPECT_EQ(ctrl.DicItem.size(), 1u);
    EXPECT_EQ(ctrl.ItemViews.size(), 2u) << "a freed view stays in the list";
    // One call came from the first refresh, which bound b, and one from the second, which freed
    // a's view.
    EXPECT_EQ(viewB->calls.sets, 2) << "a bound view is refreshed on every pass";
}

TEST_F(InfoViewCtrlTest, AnItemCreatedLaterTakesTheFreedView) {
    Item* a = TakeIntoUse(model);
    ctrl.RefreshView();
    PlainView* viewA = ctrl.GetViewFromInfo(a);
    // The model hands a itself out again first; take it, then a new item c.
    Release(model, a);
    ctrl.RefreshView();
    ASSERT_EQ(TakeIntoUse(model), a);
    // a is in use at this point, so the model has to create c. a is then released before the next
    // refresh, so the controller meets c while viewA is still free.
    Item* c = TakeIntoUse(model);
    Release(model, a);
    ctrl.RefreshView();
    ASSERT_NE(c, a);
    EXPECT_EQ(ctrl.GetViewFromInfo(c), viewA);
    EXPECT_EQ(ctrl.ItemViews.size(), 1u);
    EXPECT_EQ(viewA->calls.inits, 1);
}

TEST_F(InfoViewCtrlTest, AllFreeQueriesAndRandomPick) {
    EXPECT_TRUE(ctrl.JudgeStateAllUnUse());
    EXPECT_TRUE(ctrl.AllViewUnUse());
    // No item has been in use yet, so there is no view to pick.
    EXPECT_EQ(ctrl.GetRandomView(), nullptr);
    Item* a = TakeIntoUse(model);
    Item* b = TakeIntoUse(model);
    ctrl.RefreshView();
    EXPECT_FALSE(ctrl.JudgeStateAllUnUse());
    EXPECT_FALSE(ctrl.AllViewUnUse());
    Random::Seed(3);
    bool sawA = false, sawB = false;
    // With an even pick, fifty draws over two views are very unlikely to miss one, and the fixed
    // seed makes the outcome repeatable.
    for (int i = 0; i < 50; ++i) {
        PlainView* v = ctrl.GetRandomView();
        sawA |= v == ctrl.GetViewFromInfo(a);
        sawB |= v == ctrl.GetViewFromInfo(b);
    }
    EXPECT_TRUE(sawA && sawB);
}

using InfoViewCtrlMonoTest = EngineFixture;

TEST_F(InfoViewCtrlMonoTest, ComponentViewsLiveOnViewNodesShownOnlyWhileBound) {
    Model model;
    InfoViewCtrlMono<Model, Item, MonoView> ctrl;
    ctrl.Init(&model);
    Item* a = TakeIntoUse(model);
    ctrl.RefreshView();
    MonoView* view = ctrl.GetViewFromInfo(a);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->node()->name(), "View");
    EXPECT_EQ(view->node()->parent(), nullptr);
    EXPECT_TRUE(view->node()->activeSelf());

    Release(model, a);
    ctrl.RefreshView();
    EXPECT_FALSE(view->node()->activeSelf());
    EXPECT_TRUE(ctrl.AllViewUnUse());

    // Counted after the view was freed, so a node made for the next binding would show as a
    // difference.
    const int nodes = Scene::Current().nodeCount();
    // The model's one item is free, so it is handed out again; the lookup by a below relies on
    // that.
    TakeIntoUse(model);
    ctrl.RefreshView();
    EXPECT_EQ(ctrl.GetViewFromInfo(a), view);
    EXPECT_TRUE(view->node()->activeSelf());
    EXPECT_EQ(view->calls.inits, 1);
    EXPECT_EQ(Scene::Current().nodeCount(), nodes) << "no new view node";
}

}  // namespace
