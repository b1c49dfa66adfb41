// The tutorial's hints on the real main window, through the whole walk from
// the first car to the first merge: a hint shows only while the button it
// points at is there to be tapped (shown at once by the new step, and not
// dimmed by a purchase's show, during which the panel ignores taps), and the
// hand is the one pointer: no affordable arrow beside it.

#include <gtest/gtest.h>

#include "economy/CurrencyMgr.h"
#include "game/Launch.h"
#include "minecars/MinecarMgr.h"
#include "platform/scene/Node.h"
#include "platform/ui/CanvasGroup.h"
#include "support/EngineFixture.h"
#include "tutorial/TutorialMgr.h"
#include "ui/screens/BottomProxy.h"
#include "ui/screens/MainWindow.h"

namespace {
class TutorialHintTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        UseAssets(RAILMINE_SOURCE_ASSETS);
        LoadFirstScene();
        Frames(1);
        ASSERT_NE(MainWindow::Instance(), nullptr);
        bg = MainWindow::Instance()->node()->Find("bg");
        ASSERT_NE(bg, nullptr);
    }

    static BottomProxy& Panel() { return *MainWindow::Instance()->bottomProxy; }
    static ContentView& Button(BottomCdt cdt) { return *Panel().Dic.at(cdt); }
    Node* Hint(const char* step) const { return bg->Find(std::string("Tutorial/Hint_") + step + "/Hint"); }

    // One frame, and what the player sees in it holds together.
    void Frame(const char* step, BottomCdt target) {
        Frames(1);
        const bool waiting = MinecarMgr::Instance().isMerge;
        // The show ends after the frame's update, which lights the panel in the next frame.
        if (waiting || !wasWaiting) {
            EXPECT_FLOAT_EQ(CanvasGroup::AlphaFor(Panel().ObjGo.get()), waiting ? BottomProxy::kWaitingAlpha : 1.0f)
                << step << ": the panel looks waiting while it ignores taps, and only then";
        }
        wasWaiting = waiting;
        Node* hint = Hint(step);
        ASSERT_NE(hint, nullptr) << step;
        if (hint->activeInHierarchy()) {
            EXPECT_TRUE(Button(target).ObjGo->activeInHierarchy()) << step << ": the hint points at a hidden button";
            EXPECT_FALSE(waiting) << step << ": the hint points at a button that ignores taps";
        }
        for (const auto& [cdt, view] : Panel().Dic)
            EXPECT_FALSE(view->transTips->activeInHierarchy())
                << step << ": an affordable arrow beside the tutorial's hand";
    }

    // Buys with a tap's handler, then plays until the next step's hint shows.
    void BuyAndReachTheHint(BottomCdt bought, const char* step, BottomCdt target) {
        CurrencyMgr::Instance().AddMoney(1000);
        Button(bought).OnClick();
        // The step's buttons are there from the tap on, though waiting while the show runs.
        EXPECT_TRUE(Button(target).ObjGo->activeInHierarchy()) << step;
        int frames = 0;
        for (; frames < 4 * 60 && !Hint(step)->activeInHierarchy() && !HasFatalFailure(); ++frames)
            Frame(step, target);
        EXPECT_TRUE(Hint(step)->activeInHierarchy()) << step << ": the hint never showed";
        EXPECT_FALSE(MinecarMgr::Instance().isMerge);
        for (int i = 0; i < 30; ++i) Frame(step, target);
    }

    Node* bg = nullptr;
    bool wasWaiting = false;
};

TEST_F(TutorialHintTest, EachHintWaitsForItsButtonAndIsTheOnePointer) {
    ASSERT_EQ(TutorialMgr::Instance().curTutorialType, TutorialType::BuyCar);
    CurrencyMgr::Instance().AddMoney(1000);
    for (int i = 0; i < 30; ++i) Frame("BuyCar", BottomCdt::MineCar);
    EXPECT_TRUE(Hint("BuyCar")->activeInHierarchy());

    const struct {
        BottomCdt bought;
        const char* step;
        BottomCdt target;
        TutorialType type;
    } walk[] = {{BottomCdt::MineCar, "BuyMac", BottomCdt::AddRoute, TutorialType::BuyMac},
                {BottomCdt::AddRoute, "BuyCar2", BottomCdt::MineCar, TutorialType::BuyCar2},
                {BottomCdt::MineCar, "MergeCar", BottomCdt::MergeCar, TutorialType::MergeCar}};
    for (const auto& step : walk) {
        ASSERT_NO_FATAL_FAILURE(BuyAndReachTheHint(step.bought, step.step, step.target));
        EXPECT_EQ(TutorialMgr::Instance().curTutorialType, step.type);
    }
}
}  // namespace
