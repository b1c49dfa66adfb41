// The game played from the keyboard: the hotkeys tap the main screen's
// controls as a finger does (and only when a finger could), Escape closes the
// window in front, "?" shows the keys.

#include <algorithm>

#include "economy/CurrencyMgr.h"
#include "economy/InfoMainMgr.h"
#include "fx/SoundMgr.h"
#include "game/Launch.h"
#include "platform/input/Input.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Text.h"
#include "save/LocalSave.h"
#include "support/MainScreenFixture.h"
#include "ui/base/WindowMgr.h"
#include "ui/screens/GameKeys.h"
#include "ui/screens/MainWindow.h"

namespace {
class GameKeysTest : public MainScreenFixture {
protected:
    // Reaches the amount by adding the difference: with 100 in hand, a target of 10 adds -90.
    static void SetMoney(double money) { CurrencyMgr::Instance().AddMoney(money - CurrencyMgr::Instance().Money()); }
    // A key, then long enough for a window's open or close animation.
    static void Press(Key key, bool shift = false) {
        Input::FeedKey(key, shift);
        Frames(30);
    }
    // A window that was never built counts as closed. hasOpen turns false when a close begins, so
    // this does not wait for the animation.
    static bool Open(const char* window) {
        const BaseWindow* built = WindowMgr::Instance().FindWindow(window);
        return built && built->hasOpen;
    }
    static int CarLevel() { return InfoMainMgr::Instance().Track(BottomCdt::MineCar)->Level(); }
};

TEST_F(GameKeysTest, TheBottomKeysBuyAsATapDoesAndNothingUnderAWindow) {
    Boot();
    SetMoney(10);
    Press(Key::Digit1);
    EXPECT_EQ(CarLevel(), 0) << "too little money: the grey cover takes the key's tap, as a finger's";
    EXPECT_EQ(CurrencyMgr::Instance().Money(), 10);
    // The same key with enough money shows that only the price stood in the way before: 100 - 20
    // leaves 80.
    SetMoney(100);
    Press(Key::Digit1);
    EXPECT_EQ(CarLevel(), 1);
    EXPECT_EQ(CurrencyMgr::Instance().Money(), 80);

    Press(Key::W);
    ASSERT_TRUE(Open("MapWindow"));
    // There is still money for another car, so an unchanged level can only come from the window
    // lying over the button.
    Press(Key::Digit1);
    EXPECT_EQ(CarLevel(), 1) << "the map window is in front";
    Press(Key::Escape);
    EXPECT_FALSE(Open("MapWindow"));
    Press(Key::Escape);  // nothing in front: nothing happens
    EXPECT_TRUE(Open("MainWindow"));
}

TEST_F(GameKeysTest, EscapeClosesTheWindowInFrontAndQuestionMarkShowsTheKeys) {
    Boot();
    Press(Key::Question, true);
    ASSERT_TRUE(Open("KeysWindow"));
    // The text is compared with what GameKeys itself supplies, so a key added there needs no
    // change here.
    const auto* list = WindowMgr::Instance().FindWindow("KeysWindow")->node()->Find("bg/Keys/What");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetComponent<Text>()->text(), GameKeys::WhatColumn());
    Press(Key::Question, true);
    EXPECT_FALSE(Open("KeysWindow")) << "the same key puts it away";

    // MapWindow opens first and KeysWindow on top of it, so the first Escape has to take
    // KeysWindow and leave the map for the second.
    Press(Key::W);
    Press(Key::Question, true);
    Press(Key::Escape);
    EXPECT_FALSE(Open("KeysWindow"));
    EXPECT_TRUE(Open("MapWindow")) << "one window a key, the front one first";
    Press(Key::Escape);
    EXPECT_FALSE(Open("MapWindow"));
}

TEST_F(GameKeysTest, TabReachesTheMainScreensControlsAndEnterTapsThem) {
    Boot();
    SetMoney(100);
    std::vector<std::string> reached;
    // Collects the names of the nodes the keyboard can reach. The loop below asks only that the
    // listed controls are among them, so further targets do no harm.
    for (const Node* n : KeyboardFocus::Targets()) reached.push_back(n->name());
    for (const char* control : {"Buttn_map", "Btn_dragons", "Btn_sound", "btnDoubleSpeed",
                                "Btn_buycar", "Btn_free"})
        EXPECT_NE(std::find(reached.begin(), reached.end(), control), reached.end()) << control;
    EXPECT_EQ(std::find(reached.begin(), reached.end(), "btn_Gem"), reached.end()) << "off the screen";

    // Sets the focus directly instead of pressing Tab a number of times, so the order of the
    // targets does not matter to this test.
    KeyboardFocus::Focus(MainWindow::Instance()->node()->Find("bg/content/Btn_buycar"));
    Press(Key::Enter);
    EXPECT_EQ(CarLevel(), 1);
}

TEST_F(GameKeysTest, MTurnsTheSoundOffAndOnAsTheSpeakerDoes) {
    Boot();
    Press(Key::M);
    EXPECT_TRUE(SoundMgr::Instance()->muted());
    // The default is the opposite of the expected value, here and after the second press. A key
    // that was never stored would return the default and fail the check.
    EXPECT_FALSE(LocalSave::GetBool("SoundOn", true));
    Press(Key::M);
    EXPECT_FALSE(SoundMgr::Instance()->muted());
    EXPECT_TRUE(LocalSave::GetBool("SoundOn", false));
}

}  // namespace
