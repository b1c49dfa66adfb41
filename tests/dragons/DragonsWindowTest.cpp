/*
 * Plays the dragon window in a booted game: each test sets a starting balance and dragon level,
 * opens the window through the window manager, presses buttons and reads back what the widgets
 * show. Money, the dragon and the open windows live in singletons, so a change made through one is
 * visible in the others within the same test. Texts and button visibility are read straight after
 * the change, while the bar is read after a frame has run.
 */
#include "dragons/DragonFixture.h"
#include "dragons/DragonsWindow.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "track/BackgroundMgr.h"
#include "ui/base/WindowMgr.h"
#include "ui/screens/MainWindow.h"
#include "ui/screens/ZetMsgTipWindow.h"

namespace {
class DragonsWindowTest : public DragonFixture {
protected:
    // The reference belongs to the window manager's window and is fetched right after the open
    // call, so the window must exist by the time that call returns.
    static DragonsWindow& Open() {
        WindowMgr::Instance().OpenWindow<DragonsWindow>();
        return *DragonsWindow::Instance();
    }
    // Depends on the node names under the window: renaming one on this path breaks the lookup.
    static float Bar(const DragonsWindow& w) {
        return w.node()->Find("bg/Dragonslider/sliderbg/Fill")->GetComponent<Image>()->fillAmount();
    }
    static bool Shown(const Button* b) { return b->node()->activeSelf(); }
};

TEST_F(DragonsWindowTest, WithoutADragonTheWindowIsSeeThroughAndTheEggsSellThemselves) {
    Boot(499);
    DragonsWindow& w = Open();
    EXPECT_FALSE(w.transDragonsilder->activeSelf());
    EXPECT_FALSE(w.imgBg->enabled());
    EXPECT_FALSE(w.transTitle->activeSelf());
    EXPECT_TRUE(BackgroundMgr::Instance().transBuy->activeSelf());
    // One coin lifts the balance to 500, the price of this egg, so the purchase ends at exactly 0.
    CurrencyMgr::Instance().AddMoney(1);
    EggControl(2).btnBuy->onClick().Invoke();
    EXPECT_EQ(CurrencyMgr::Instance().Money(), 0);
    EXPECT_EQ(Dragon().Num(), 2);
    EXPECT_TRUE(w.transDragonsilder->activeSelf());
    EXPECT_FALSE(BackgroundMgr::Instance().transBuy->activeSelf());
    EXPECT_EQ(w.txtLv->text(), "Level 1");
    EXPECT_EQ(w.txtTip->text(), "+1");
    Frames(1, kStep);
    // Level 1 of 50 gives 1/50 = 0.02.
    EXPECT_FLOAT_EQ(Bar(w), 0.02f);
}

// The dragon's view hides what belongs to the track view, the tutorial's
// pointers at the bottom buttons included, and gives it back on closing.
TEST_F(DragonsWindowTest, TheDragonsViewHidesTheTrackControlsUntilItCloses) {
    Boot(499);
    Node* bg = MainWindow::Instance()->transBg.get();
    const auto shown = [bg] {
        return std::vector<bool>{bg->Find("content")->activeSelf(), bg->Find("btnDoubleSpeed")->activeSelf(),
                                 bg->Find("Tutorial")->activeSelf()};
    };
    // Without this baseline the hidden state below would prove nothing.
    ASSERT_EQ(shown(), (std::vector<bool>{true, true, true}));
    Open();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
    WindowMgr::Instance().CloseWindow<DragonsWindow>();
    // Leaves the close 60 frames to finish before the controls are looked at again.
    Frames(60, kStep);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
}

TEST_F(DragonsWindowTest, TheMoneyButtonShowsWhenTheMoneyCoversTheUpgradeAndTheAdvertOtherwise) {
    Boot(2499, 5);
    DragonsWindow& w = Open();
    EXPECT_TRUE(Shown(w.btnAD.get()));
    EXPECT_FALSE(Shown(w.btnUp.get()));
    EXPECT_EQ(w.txtUp->text(), "2.5K");
    // The window stays open and is not refreshed by hand, so the buttons have to follow the
    // balance themselves. At 2499 the upgrade is one short of 2500; this coin covers it.
    CurrencyMgr::Instance().AddMoney(1);
    EXPECT_FALSE(Shown(w.btnAD.get()));
    EXPECT_TRUE(Shown(w.btnUp.get()));
    w.btnUp->onClick().Invoke();
    EXPECT_EQ(CurrencyMgr::Instance().Money(), 0);
    EXPECT_EQ(Dragon().Level(), 6);
    EXPECT_EQ(w.txtLv->text(), "Level 6");
    EXPECT_TRUE(Shown(w.btnAD.get()));
}

TEST_F(DragonsWindowTest, TheLastUpgradeFillsTheBarAndHidesBothButtons) {
    Boot(1381900, 49);
    DragonsWindow& w = Open();
    // The balance starts at the exact price, 1381900. Taking one coin and giving it back checks
    // both sides of the limit before the purchase.
    CurrencyMgr::Instance().AddMoney(-1);
    ASSERT_TRUE(Shown(w.btnAD.get())) << "one short of the price";
    CurrencyMgr::Instance().AddMoney(1);
    w.btnUp->onClick().Invoke();
    EXPECT_EQ(Dragon().Level(), 50);
    EXPECT_FALSE(Shown(w.btnUp.get()));
    EXPECT_FALSE(Shown(w.btnAD.get())) << "an advertisement would grant nothing";
    EXPECT_EQ(w.txtLv->text(), "Level 50");
    EXPECT_EQ(w.txtTip->text(), "+1600");
    Frames(1, kStep);
    EXPECT_FLOAT_EQ(Bar(w), 1.0f);
}

TEST_F(DragonsWindowTest, TheAdvertButtonWithoutAnAdvertSaysSoAndChangesNothing) {
    Boot(0, 5);
    // Must come before the click, so that no advertisement is available when the button asks for
    // one.
    AdNetwork::Current().SetFill(false);
    DragonsWindow& w = Open();
    ASSERT_TRUE(Shown(w.btnAD.get()));
    w.btnAD->onClick().Invoke();
    EXPECT_EQ(Dragon().Level(), 5);
    EXPECT_EQ(ZetMsgTipWindow::Instance()->txtTitle->text(), "Please wait, AD not ready");
}
}  // namespace
