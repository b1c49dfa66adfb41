/*
 * Opens the small windows, steps frames and checks what is on show and when it goes away. Time
 * passes only through Frames, at 60 frames a second, so each frame count stands for a moment just
 * before or just after a window's limit. Most tests build only the UI root and let the window
 * manager or ShowTip open windows on it; the last one loads the first scene and checks which
 * windows startup leaves open. Window pointers are kept across closing, since a closed window is
 * switched off and not destroyed.
 */
#include "core/GameState.h"
#include "game/GameComponents.h"
#include "game/Launch.h"
#include "platform/scene/SceneTemplate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "ui/base/WindowMgr.h"
#include "ui/screens/BlackWindow.h"
#include "ui/screens/LoadingWindow.h"
#include "ui/screens/MainWindow.h"
#include "ui/screens/ZetMsgTipWindow.h"

namespace {
// The shipped window templates on the shipped UI root.
class SmallWindowsTest : public EngineFixture {
protected:
    // The order matters: the engine first, then the component types, and only then the template
    // that is built from them.
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterGameComponents();
        SceneTemplate::Instantiate("ui/UIRoot");
    }
    static bool Open(BaseWindow* window) { return window && window->node()->activeSelf(); }
};

// The second tip comes at frame 60. At frame 115 the toast is still up and at frame 122 it is
// gone, though the second tip is then only 62 frames old, about 1.03 s. Had it restarted the
// timer, the toast would still be open.
TEST_F(SmallWindowsTest, ALaterTipReplacesTheTextAndTheToastClosesOnTheFirstOnesTime) {
    ZetMsgTipWindow::ShowTip("Please wait, AD not ready");
    ZetMsgTipWindow* tip = ZetMsgTipWindow::Instance();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->txtTitle->text(), "Please wait, AD not ready");
    Frames(60);
    ZetMsgTipWindow::ShowTip("Reached {0}!", {std::string("the desert")});
    EXPECT_EQ(tip->txtTitle->text(), "Reached the desert!");
    Frames(55);  // 1.92 s after the first tip
    EXPECT_TRUE(Open(tip));
    Frames(7);
    EXPECT_FALSE(Open(tip));
    // The manager's list has to agree with the node: the toast is closed there too, not just
    // hidden.
    EXPECT_TRUE(WindowMgr::Instance().openList.empty());
}

TEST_F(SmallWindowsTest, TheCloseButtonEndsTheShowingAndTheToastGoesHalfASecondLater) {
    ZetMsgTipWindow::ShowTip("Hello");
    ZetMsgTipWindow* tip = ZetMsgTipWindow::Instance();
    Frames(2);
    tip->btnClose->onClick().Invoke();
    Frames(30);  // the disappear animation plays
    EXPECT_TRUE(Open(tip));
    Frames(2);
    EXPECT_FALSE(Open(tip));
}

TEST_F(SmallWindowsTest, TheCoverClosesItselfAfterItsWaitTime) {
    WindowMgr::Instance().OpenWindow<BlackWindow>();
    BlackWindow* cover = BlackWindow::Instance();
    ASSERT_NE(cover, nullptr);
    // 58 frames are about 0.97 s and the 4 more make 1.03 s, so the two checks stand on either
    // side of one second.
    Frames(58);
    EXPECT_TRUE(Open(cover));
    Frames(4);
    EXPECT_FALSE(Open(cover));
    WindowMgr::Instance().OpenWindow<BlackWindow>();
    // Checked before any frame runs, so the zero comes from the opening itself.
    EXPECT_EQ(cover->nowTime, 0) << "the timer starts again at each opening";
}

TEST_F(SmallWindowsTest, TheLoadingWindowTakesProgressOnlyWhileOpen) {
    WindowMgr::Instance().OpenWindow<LoadingWindow>();
    LoadingWindow* loading = LoadingWindow::Instance();
    Send::SendMsg(SendType::LoadingProgress, {0.5f});
    // A message without a value has to leave the progress at 0.5 and not reset it.
    Send::SendMsg(SendType::LoadingProgress);
    EXPECT_EQ(loading->progress, 0.5f);
    WindowMgr::Instance().CloseWindow<LoadingWindow>();
    Send::SendMsg(SendType::LoadingProgress, {1.0f});
    EXPECT_EQ(loading->progress, 0.5f);
}

using StartupWindowsTest = EngineFixture;

TEST_F(StartupWindowsTest, StartupShowsLoadingThenOnlyTheMainWindow) {
    LoadFirstScene();
    Frames(1);
    EXPECT_EQ(WindowMgr::Instance().openList, std::vector<std::string>{"MainWindow"});
    EXPECT_FALSE(LoadingWindow::Instance()->node()->activeSelf());
    EXPECT_EQ(MainWindow::Instance()->txtMoney->text(), "65");

    // Switching again closes every open window of groups 0 to 4 and opens the state's own.
    ZetMsgTipWindow::ShowTip("Hello");
    // The tip is open at this point, so the switch has something to close, and the main window has
    // to end up in the list once, not twice.
    GameStateMgr::Instance().SwitchState(GameState::Main);
    EXPECT_EQ(WindowMgr::Instance().openList, std::vector<std::string>{"MainWindow"});
}
}  // namespace
