/*
 * Drives the tutorial's step machine without any window and compares three views of it: the step
 * in play, the walk step held in memory, and the number stored under "TutorialID". Init loads that
 * number, TutorFunction reports a purchase, and SetTutorialID with false shows a step without
 * storing it. Running Init again stands for a restart, so stored values are written before it. The
 * last test hangs hints on the manager and watches them follow the step.
 */
#include <limits>

#include "platform/persist/PreferenceStore.h"
#include "platform/scene/Node.h"
#include "platform/services/Log.h"
#include "support/EngineFixture.h"
#include "tutorial/TutorialMgr.h"
#include "tutorial/TutorialProxy.h"

namespace {
using TutorialMgrTest = EngineFixture;

TEST_F(TutorialMgrTest, EachPurchaseAdvancesOnlyTheStepThatAsksForIt) {
    // The purchase's calls, as the upgrade tracks make them.
    const std::vector<TutorialType> car = {TutorialType::BuyCar, TutorialType::BuyCar2};
    const std::vector<TutorialType> excavator = {TutorialType::BuyMac};
    const std::vector<TutorialType> merge = {TutorialType::MergeCar};
    // A purchase reports its steps in order, and a report counts only when it names the current
    // step. From 2, car reports BuyCar, which is ignored, then BuyCar2, which moves on to 3. From
    // 0, BuyCar moves to 1 and BuyCar2 no longer matches, so one purchase never advances two
    // steps.
    const struct {
        int from;
        std::vector<TutorialType> purchase;
        int to;
    } cases[] = {
        {0, car, 1},       {0, excavator, 0}, {0, merge, 0}, {1, car, 1}, {1, excavator, 2}, {2, car, 3},
        {2, excavator, 2}, {3, merge, 4},     {3, car, 3},   {4, car, 4}, {4, merge, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        PreferenceStore::Current().SetInt("TutorialID", c.from);
        TutorialMgr& tutorial = TutorialMgr::Instance();
        tutorial.Init();
        for (TutorialType step : c.purchase) tutorial.TutorFunction(step);
        EXPECT_EQ(tutorial.TutorialID(), c.to);
        EXPECT_EQ(static_cast<int>(tutorial.curTutorialType), c.to);
        EXPECT_EQ(PreferenceStore::Current().GetInt("TutorialID", -1), c.to);
    }
}

TEST_F(TutorialMgrTest, TheSideStepIsShownUnsavedAndAPurchaseDuringItStillAdvancesTheWalk) {
    TutorialMgr& tutorial = TutorialMgr::Instance();
    tutorial.Init();
    tutorial.SetTutorialID(TutorialType::Click, false);
    EXPECT_FALSE(tutorial.InTutorial());
    EXPECT_EQ(tutorial.TutorialID(), 0);
    EXPECT_FALSE(PreferenceStore::Current().HasKey("TutorialID"));

    // The purchase is judged against walk step 0, not against the Click step on show, so BuyCar
    // still moves on to 1.
    tutorial.TutorFunction(TutorialType::BuyCar);
    EXPECT_EQ(tutorial.curTutorialType, TutorialType::BuyMac);
    EXPECT_EQ(PreferenceStore::Current().GetInt("TutorialID", -1), 1);

    // A restart in the side step resumes the saved walk step.
    tutorial.SetTutorialID(TutorialType::Click, false);
    tutorial.Init();
    EXPECT_EQ(tutorial.curTutorialType, TutorialType::BuyMac);
    tutorial.SetTutorialID(TutorialType::Click, false);
    tutorial.BackTutorial();
    EXPECT_EQ(tutorial.curTutorialType, TutorialType::BuyMac);
}

TEST_F(TutorialMgrTest, AStoredStepOutsideTheWalkPlaysAsItsEndAndIsKept) {
    for (int stored : {9, -1, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(stored);
        PreferenceStore::Current().SetInt("TutorialID", stored);
        LogCapture log;
        TutorialMgr::Instance().Init();
        EXPECT_FALSE(TutorialMgr::Instance().InTutorial());
        EXPECT_EQ(TutorialMgr::Instance().curTutorialType, TutorialType::End);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "TutorialMgr: the saved step " + std::to_string(stored) +
                                                      " is not a step of the tutorial; playing as End"));
        // The fallback of 0 differs from all three stored values, so a deleted key would fail here
        // as well.
        EXPECT_EQ(PreferenceStore::Current().GetInt("TutorialID", 0), stored);
    }
}

TEST_F(TutorialMgrTest, AHintShowsExactlyDuringItsStep) {
    TutorialMgr::Instance().Init();
    auto hint = [](TutorialType step) {
        Node* holder = Node::Create("Hint");
        Node* graphic = Node::Create("hand", holder);
        // The holder is off while the proxy is added, so that tutorialType is set before the proxy
        // is first enabled. The child graphic is returned because that is the node the proxy
        // switches.
        holder->SetActive(false);
        holder->AddComponent<TutorialProxy>()->tutorialType = step;
        holder->SetActive(true);
        return graphic;
    };
    Node* buyCar = hint(TutorialType::BuyCar);
    Node* click = hint(TutorialType::Click);
    EXPECT_TRUE(buyCar->activeSelf());
    EXPECT_FALSE(click->activeSelf());
    TutorialMgr::Instance().SetTutorialID(TutorialType::Click, false);
    EXPECT_FALSE(buyCar->activeSelf());
    EXPECT_TRUE(click->activeSelf());
}
}  // namespace
