// The keyboard in a real window: SDL's key events reach the game as its keys,
// and Tab and Enter play the main screen through the same taps a finger makes.

#include <gtest/gtest.h>

#include "economy/CurrencyMgr.h"
#include "economy/InfoMainMgr.h"
#include "game/Launch.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/render/FrameBuilder.h"
#include "platform/scene/Node.h"
#include "platform/sdl/GameWindow.h"
#include "platform/services/Screen.h"
#include "platform/ui/KeyboardFocus.h"
#include "support/EngineFixture.h"
#include "window/GameWindowFixture.h"
#include "ui/screens/MainWindow.h"

namespace {
class KeyboardWindowTest : public GameWindowFixture {
protected:
};

TEST_F(KeyboardWindowTest, KeysFromTheWindowFocusAndTapTheMainScreen) {
    PreferenceStore::Current().SetInt("TutorialID", 4);
    ASSERT_NO_FATAL_FAILURE(Open({450, 800}));
    LoadFirstScene();
    Play(30);

    window->PushKey(Key::Tab, true);
    window->PushKey(Key::Question);
    window->PumpEvents();
    Engine::Step(Engine::kFixedStep);
    ASSERT_EQ(Input::keyInputs().size(), 2u);
    EXPECT_EQ(Input::keyInputs()[0].key, Key::Tab);
    EXPECT_TRUE(Input::keyInputs()[0].shift);
    EXPECT_EQ(Input::keyInputs()[1].key, Key::Question);
    window->PushKey(Key::Escape);  // the list goes again
    Play(30);

    CurrencyMgr::Instance().AddMoney(100 - CurrencyMgr::Instance().Money());
    Node* buy = MainWindow::Instance()->node()->Find("bg/content/Btn_buycar");
    // Tab round to the car button, as a player would, then Enter.
    for (int i = 0; i < 20 && KeyboardFocus::focused() != buy; ++i) {
        window->PushKey(Key::Tab);
        Play(1);
    }
    ASSERT_EQ(KeyboardFocus::focused(), buy);
    EXPECT_TRUE(KeyboardFocus::ringShown());
    window->PushKey(Key::Enter);
    Play(2);
    EXPECT_EQ(InfoMainMgr::Instance().Track(BottomCdt::MineCar)->Level(), 1);
    EXPECT_EQ(CurrencyMgr::Instance().Money(), 80);
}
}  // namespace
