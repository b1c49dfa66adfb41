/*
 * Runs the window manager against small windows that each test writes as JSON, and checks hooks,
 * open list, sibling order, backdrops and logged errors. The first request for a key, be it
 * Instance, an open or a close, builds the window from its template, so Author has to come before
 * it. The probe windows append their hooks to one global list, and TakeHooks empties that list as
 * it reads it, so an expectation covers just what ran since the last take. Animations need Frames
 * to move on, while hooks that do not wait for one have already run when the call returns.
 */
#include "platform/services/Log.h"
#include "platform/services/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/base/UIRootTwoD.h"
#include "ui/base/WindowFixture.h"
#include "ui/base/WindowMgr.h"

namespace {
using WindowMgrTest = WindowFixture;
using Hooks = std::vector<std::string>;

// The last entry of each list is the hook that waits for the animation. The animated cases cut it
// off with end() - 1 and expect it alone later.
const Hooks kOpenHooks = {"AWindow.OnPreOpen", "AWindow.InitMsg", "AWindow.OnOpen"};
const Hooks kCloseHooks = {"AWindow.ClearMsg", "AWindow.OnPreClose", "AWindow.OnClose"};

TEST_F(WindowMgrTest, EveryAnimationRunsTheHooksInOrderOnRealTime) {
    const struct {
        const char* anim;
        // Which of scale and alpha the animation should move. Position has both false because it
        // moves neither, and its effect shows in the place where the window ends up.
        bool scales, fades;
    } cases[] = {
        {"None", false, false}, {"Position", false, false},    {"Scale", true, false},
        {"Alpha", false, true}, {"ScaleAndAlpha", true, true},
    };
    // Half way through a tween, a value is on its way; one not tweened stays at 1.
    auto midway = [](float value, bool tweened) { return tweened ? value > 0.05f && value < 0.95f : value == 1; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anim);
        // Each case starts the fixture over, which empties g_hooks and builds a new UI root. The
        // single InitCtrl expected below depends on the window being built again from this case's
        // template.
        SetUp();
        Author("AWindow", {{"openAnimType", c.anim},
                           {"closeAnimType", c.anim},
                           {"animTime", 0.5},
                           {"mask", true},
                           {"defaultPos", {0, -600, 0}},
                           {"openPos", {0, 40, 0}}});
        Time::set_timeScale(0);  // the game's pause must not hold windows up
        WindowMgr& mgr = WindowMgr::Instance();
        // Instance alone builds the window under the normal canvas and leaves it inactive.
        // InitCtrl therefore belongs to building and does not appear among the hooks of an open.
        AWindow* window = AWindow::Instance();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(TakeHooks(), Hooks{"AWindow.InitCtrl"});
        EXPECT_EQ(window->node()->name(), "Win_AWindow");
        EXPECT_EQ(window->node()->parent(), UIRootTwoD::Instance()->normalCanvas->node());
        EXPECT_FALSE(window->node()->activeSelf());

        mgr.OpenWindow<AWindow>();
        const bool animated = std::string(c.anim) != "None";
        // With "None" all three hooks run inside OpenWindow. With a tween only the first two do,
        // and OnOpen waits until the tween ends.
        EXPECT_EQ(TakeHooks(), animated ? Hooks(kOpenHooks.begin(), kOpenHooks.end() - 1) : kOpenHooks);
        EXPECT_TRUE(window->node()->activeSelf());
        Frames(16);  // about half of the half second
        EXPECT_TRUE(midway(window->node()->localScale().x, c.scales)) << window->node()->localScale().x;
        EXPECT_TRUE(midway(window->canvasGroup->alpha(), c.fades)) << window->canvasGroup->alpha();
        // 16 + 20 = 36 frames, at 60 a second, make 0.6 s, which is past the 0.5 s of animTime.
        Frames(20);
        if (animated) {
            EXPECT_EQ(TakeHooks(), Hooks{"AWindow.OnOpen"});
        }
        // The probe stored this flag inside OnOpen, so it shows that the backdrop was attached
        // before the hook ran and not merely by now.
        EXPECT_TRUE(window->maskAtOpen);
        EXPECT_EQ(window->node()->localPosition(), glm::vec3(0, 40, 0));
        EXPECT_EQ(window->node()->localScale(), glm::vec3(1));
        EXPECT_EQ(window->canvasGroup->alpha(), 1);
        EXPECT_EQ(mgr.openList, std::vector<std::string>{"AWindow"});

        mgr.CloseWindow<AWindow>();
        EXPECT_EQ(TakeHooks(), animated ? Hooks(kCloseHooks.begin(), kCloseHooks.end() - 1) : kCloseHooks);
        // The window leaves openList as soon as it is asked to close, even though its animation
        // still has 0.5 s to play.
        EXPECT_TRUE(mgr.openList.empty());
        Frames(36);
        if (animated) {
            EXPECT_EQ(TakeHooks(), Hooks{"AWindow.OnClose"});
        }
        EXPECT_FALSE(window->node()->activeSelf());
        EXPECT_EQ(window->mask, nullptr);
        // The window gives up its backdrop, but the item stays in the manager's list, inactive,
        // where a later open can take it.
        EXPECT_FALSE(mgr.maskItemViewList.at(0)->ItemGO->activeSelf());
        // Only the position animation is expected to leave the window at defaultPos.
        if (std::string(c.anim) == "Position") {
            EXPECT_EQ(window->node()->localPosition(), glm::vec3(0, -600, 0));
        }
    }
}

TEST_F(WindowMgrTest, OpeningAnOpenWindowChangesNothing) {
    Author("AWindow", {});
    Author("BWindow", {});
    WindowMgr& mgr = WindowMgr::Instance();
    mgr.OpenWindow<AWindow>();
    mgr.OpenWindow<BWindow>();
    TakeHooks();
    // AWindow lies behind BWindow here. A second open must neither run a hook nor bring it to the
    // front, in openList or among the siblings.
    mgr.OpenWindow<AWindow>();
    EXPECT_TRUE(TakeHooks().empty());
    EXPECT_EQ(mgr.openList, (std::vector<std::string>{"AWindow", "BWindow"}));
    EXPECT_LT(AWindow::Instance()->node()->GetSiblingIndex(), BWindow::Instance()->node()->GetSiblingIndex());
}

TEST_F(WindowMgrTest, ClosingAWindowNeverAskedForBuildsItHiddenAndRunsNoHook) {
    Author("AWindow", {});
    // Closing looks the window up the same way as opening does, so it builds one that does not
    // exist yet. As that window is not open, no close hook follows InitCtrl.
    WindowMgr::Instance().CloseWindow<AWindow>();
    EXPECT_EQ(TakeHooks(), Hooks{"AWindow.InitCtrl"});
    ASSERT_TRUE(WindowMgr::Instance().allList.contains("AWindow"));
    EXPECT_FALSE(AWindow::Instance()->node()->activeSelf());
}

TEST_F(WindowMgrTest, WindowsOfOneGroupCloseEachOtherAndGroupZeroNever) {
    Author("AWindow", {{"group", 1}, {"closeAnimType", "Scale"}});
    Author("BWindow", {{"group", 1}});
    Author("CWindow", {});
    WindowMgr& mgr = WindowMgr::Instance();
    mgr.OpenWindow<AWindow>();
    mgr.OpenWindow<CWindow>();
    // BWindow shares group 1 with AWindow and pushes it out, while CWindow, which names no group,
    // stays. The list goes from A, C to C, B.
    mgr.OpenWindow<BWindow>();
    EXPECT_EQ(mgr.openList, (std::vector<std::string>{"CWindow", "BWindow"}));
    EXPECT_FALSE(AWindow::Instance()->hasOpen);
    EXPECT_TRUE(AWindow::Instance()->node()->activeSelf()) << "the group's close plays its animation";
    Frames(30);
    EXPECT_FALSE(AWindow::Instance()->node()->activeSelf());

    // Windows of group zero do not close each other on opening, but an explicit call for group 0
    // still closes them: CWindow goes and BWindow of group 1 stays.
    mgr.CloseGroupWindow(0);
    EXPECT_EQ(mgr.openList, std::vector<std::string>{"BWindow"});
}

TEST_F(WindowMgrTest, EachMaskedWindowHasItsBackdropDirectlyBehindIt) {
    Author("AWindow", {{"windowType", "Modal"}, {"mask", true}});
    Author("BWindow", {{"windowType", "Modal"}, {"mask", true}});
    WindowMgr& mgr = WindowMgr::Instance();
    mgr.OpenWindow<AWindow>();
    mgr.OpenWindow<BWindow>();
    Node* layer = UIRootTwoD::Instance()->modalCanvas->node();
    // Lists the layer's children in sibling order, so a name further right is drawn further in
    // front. Inactive children are left out, which hides closed windows and freed backdrops.
    auto names = [&] {
        std::vector<std::string> out;
        for (Node* child : layer->children())
            if (child->activeSelf()) out.push_back(child->name());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Mask", "Win_AWindow", "Mask", "Win_BWindow"}));
    mgr.CloseWindow<BWindow>();
    EXPECT_EQ(names(), (std::vector<std::string>{"Mask", "Win_AWindow"}));
    mgr.OpenWindow<BWindow>();
    EXPECT_EQ(names(), (std::vector<std::string>{"Mask", "Win_AWindow", "Mask", "Win_BWindow"}));
    EXPECT_EQ(mgr.maskItemViewList.size(), 2u) << "a freed backdrop is reused";
}

TEST_F(WindowMgrTest, ATapAroundThePanelClosesOnlyWindowsThatAskForIt) {
    // The first point falls in the authored 300 x 300 panel in the middle, the second well outside
    // it.
    const glm::vec2 centre(375, 667), corner(40, 40);
    const struct {
        bool closeOnEmpty;
        glm::vec2 tap;
        bool closes;
    } cases[] = {
        {true, corner, true},
        {true, centre, false},
        {false, corner, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closeOnEmpty);
        SetUp();
        Author("AWindow", {{"closeOnEmpty", c.closeOnEmpty}});
        WindowMgr::Instance().OpenWindow<AWindow>();
        Tap(c.tap);
        EXPECT_EQ(AWindow::Instance()->hasOpen, !c.closes) << c.tap.x;
        if (c.closeOnEmpty) {
            // Child 0 is drawn behind the panel, so the panel takes the taps that land on it and
            // only those around it reach EmptyClose.
            EXPECT_EQ(AWindow::Instance()->node()->GetChild(0)->name(), "EmptyClose");
        }
    }
}

TEST_F(WindowMgrTest, ReopeningDuringTheCloseAnimationCancelsTheClose) {
    Author("AWindow", {{"closeAnimType", "ScaleAndAlpha"}, {"mask", true}});
    WindowMgr& mgr = WindowMgr::Instance();
    mgr.OpenWindow<AWindow>();
    mgr.CloseWindow<AWindow>();
    Frames(5);
    // Drops the hooks of the first open and of the close that has begun, so that the list below
    // holds only what the second open causes.
    TakeHooks();
    mgr.OpenWindow<AWindow>();
    Frames(40);
    // 40 frames would have been enough for the old close to end. That OnClose is missing here
    // shows it was cancelled and not just delayed.
    EXPECT_EQ(TakeHooks(), kOpenHooks);
    AWindow* window = AWindow::Instance();
    EXPECT_TRUE(window->node()->activeSelf());
    EXPECT_EQ(window->node()->localScale(), glm::vec3(1));
    EXPECT_EQ(window->canvasGroup->alpha(), 1);
    ASSERT_NE(window->mask, nullptr);
    EXPECT_TRUE(window->mask->ItemGO->activeSelf());
}

TEST_F(WindowMgrTest, ACustomAnimationActsAsNoneAndSaysItIsMissing) {
    Author("AWindow", {{"openAnimType", "Custom"}, {"closeAnimType", "Custom"}});
    LogCapture log;
    WindowMgr::Instance().OpenWindow<AWindow>();
    WindowMgr::Instance().CloseWindow<AWindow>();
    // InitCtrl, three open hooks and three close hooks make seven. No frame runs in between, so
    // both animations ended at once.
    EXPECT_EQ(TakeHooks().size(), 7u);
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"未实现", "未实现"}));
}

TEST_F(WindowMgrTest, AWindowThatCannotBeBuiltIsLoggedAndStaysUnopenable) {
    // The type "-" makes Author leave the window component out: the template loads, but it holds
    // no BWindow.
    Author("BWindow", {}, "-");
    const struct {
        const char* key;
        std::vector<std::string> firstErrors;
    } cases[] = {
        {"Nowhere",
         {"Failed UIPrb_Local from ui/Win_Nowhere", "无法获得窗口Nowhere资源！",
          "open window fail window is null Nowhere"}},
        {"BWindow", {"预制上没有挂对应的脚本:BWindow", "open window fail window is null BWindow"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        LogCapture log;
        WindowMgr::Instance().OpenWindow(c.key);
        EXPECT_EQ(log.Texts(LogLevel::Error), c.firstErrors);
        LogCapture again;
        WindowMgr::Instance().CloseWindow(c.key);
        // The load errors do not come a second time, only the final message, which a close words
        // just as an open does.
        EXPECT_EQ(again.Texts(LogLevel::Error),
                  std::vector<std::string>{"open window fail window is null " + std::string(c.key)});
    }
}

TEST_F(WindowMgrTest, ASecondUiRootGoesAway) {
    UIRootTwoD* first = UIRootTwoD::Instance();
    LogCapture log;
    Node* second = SceneTemplate::Instantiate("ui/UIRoot");
    EXPECT_EQ(UIRootTwoD::Instance(), first);
    // Destruction is only pending at this point, so the second root still exists while Instance
    // already keeps to the first.
    EXPECT_TRUE(second->destroyPending());
    EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{" UIRoot2D Already Awaked !!! "});
}
}  // namespace
