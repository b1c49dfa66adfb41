// The settings panel behind the main screen's gear: sound on or off with the
// main screen's speaker, reduced motion kept in the save, the keys list; and
// the keys that reach it.

#include "fx/SoundMgr.h"
#include "game/Launch.h"
#include "platform/input/Input.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/scene/Node.h"
#include "platform/services/Motion.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Text.h"
#include "support/MainScreenFixture.h"
#include "ui/base/WindowMgr.h"
#include "ui/screens/GameKeys.h"
#include "ui/screens/MainWindow.h"
#include "ui/screens/OptionsWindow.h"

namespace {
// Press and Tap both run 30 frames after the input, so a check that follows sees the window
// settled rather than in mid-animation. The helpers go through the singletons, so Boot has to come
// before them in a test.
class OptionsWindowTest : public MainScreenFixture {
protected:
    static void Press(Key key) {
        Input::FeedKey(key);
        Frames(30);  // and the window's animation
    }
    static void Tap(const Node* control) {
        // A failed ASSERT leaves only this helper: no tap is sent, but the calling test goes on to
        // its next line.
        ASSERT_TRUE(KeyboardFocus::IsTarget(control)) << control->Path();
        KeyboardFocus::Tap(control);
        Frames(30);
    }
    static bool Open(const char* window) {
        // A window that was never built counts as closed, so any name can be asked about.
        const BaseWindow* built = WindowMgr::Instance().FindWindow(window);
        return built && built->hasOpen;
    }
    static std::string Label(const Button* button) {
        return button->node()->Find("Text")->GetComponent<Text>()->text();
    }
    static Node* Gear() { return MainWindow::Instance()->node()->Find("bg/Btn_settings"); }
};

TEST_F(OptionsWindowTest, TheGearOpensThePanelAndEscapeOrATapOutsideClosesIt) {
    Boot();
    ASSERT_NE(Gear(), nullptr);
    Tap(Gear());
    ASSERT_TRUE(Open("OptionsWindow"));
    const Node* panel = OptionsWindow::Instance()->node();
    // Compared with the list the game itself builds, so a changed key needs no edit here.
    EXPECT_EQ(panel->Find("bg/Keys/Keys")->GetComponent<Text>()->text(), GameKeys::KeysColumn());
    // Under the panel the main screen's controls are out of reach, its own are in.
    EXPECT_FALSE(KeyboardFocus::IsTarget(Gear()));
    EXPECT_TRUE(KeyboardFocus::IsTarget(OptionsWindow::Instance()->btnSound->node()));
    Press(Key::Escape);
    EXPECT_FALSE(Open("OptionsWindow"));

    Press(Key::O);
    ASSERT_TRUE(Open("OptionsWindow")) << "O taps the gear";
    Press(Key::Question);
    // With two windows up, one Escape may take only the front one. The panel has to survive it, or
    // the next O would open the panel instead of closing it.
    Press(Key::Escape);
    EXPECT_FALSE(Open("KeysWindow"));
    EXPECT_TRUE(Open("OptionsWindow")) << "one window a key, the front one first";
    Press(Key::O);
    EXPECT_FALSE(Open("OptionsWindow")) << "O again puts it away";
}

TEST_F(OptionsWindowTest, TheSoundSwitchIsTheMainScreensAndMReachesItUnderThePanel) {
    Boot();
    Tap(Gear());
    OptionsWindow* panel = OptionsWindow::Instance();
    EXPECT_EQ(Label(panel->btnSound.get()), "On");
    Tap(panel->btnSound->node());
    EXPECT_TRUE(SoundMgr::Instance()->muted());
    // The default of -1 tells a missing key from a saved 0.
    EXPECT_EQ(PreferenceStore::Current().GetInt("SoundOn", -1), 0);
    EXPECT_EQ(Label(panel->btnSound.get()), "Off");
    EXPECT_EQ(MainWindow::Instance()->imgSound->sprite(), "Atlas/UI/sound_off") << "the speaker shows it too";
    // The panel is still open and nothing on it is tapped, so the label can return to "On" only if
    // the panel follows a change made elsewhere.
    Press(Key::M);
    EXPECT_FALSE(SoundMgr::Instance()->muted());
    EXPECT_EQ(Label(panel->btnSound.get()), "On");
}

TEST_F(OptionsWindowTest, ReducedMotionIsSwitchedAndKeptInTheSave) {
    // Saved before Boot, so the "On" below has to come from the save and not from a tap.
    PreferenceStore::Current().SetInt("ReducedMotion", 1);
    Boot();
    Tap(Gear());
    OptionsWindow* panel = OptionsWindow::Instance();
    EXPECT_EQ(Label(panel->btnMotion.get()), "On");
    Tap(panel->btnMotion->node());
    EXPECT_FALSE(Motion::reduced());
    EXPECT_EQ(Label(panel->btnMotion.get()), "Off");
    EXPECT_EQ(PreferenceStore::Current().GetInt("ReducedMotion", -1), 0);
    // The second tap checks the way back: 1 to 0 and then 0 to 1, with the flag and the save in
    // step both times.
    Tap(panel->btnMotion->node());
    EXPECT_TRUE(Motion::reduced());
    EXPECT_EQ(PreferenceStore::Current().GetInt("ReducedMotion", -1), 1);
}
}  // namespace
