// Reduced motion: the player's option, kept in the save, leaves out the
// particle bursts and the coin fly, and nothing that a rule decides.

#include "economy/CurrencyMgr.h"
#include "fx/FxCoinProxy.h"
#include "fx/FxCtrl.h"
#include "fx/FxMgr.h"
#include "fx/ObjectPool.h"
#include "game/Launch.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/services/Motion.h"
#include "platform/ui/KeyboardFocus.h"
#include "support/MainScreenFixture.h"
#include "ui/screens/MainWindow.h"
#include "ui/screens/NotYetNudge.h"
#include "ui/screens/PlayerOptions.h"

namespace {
class ReducedMotionTest : public MainScreenFixture {
protected:
    // Counts a coin only while it and all its ancestors are active, so coins lying switched off in
    // the pool are left out.
    static int FlyingCoins() {
        int coins = 0;
        for (const FxCoinProxy* coin : Scene::Current().FindAll<FxCoinProxy>())
            if (coin->node()->activeInHierarchy()) ++coins;
        return coins;
    }
};

TEST_F(ReducedMotionTest, TheSavedOptionIsInForceFromTheStartAndAbsentIsTheSystemsWish) {
    // The first row takes its expected value from the platform, the other two fix it: a saved 0 or
    // 1 overrides the system's wish.
    const struct {
        int saved;  // -1: nothing saved
        bool reduced;
    } cases[] = {{-1, Motion::systemPrefersReduced()}, {0, false}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        // gtest sets the fixture up once per test, but this loop boots once per case, so the
        // set-up is run again by hand.
        SetUp();
        if (c.saved >= 0) PreferenceStore::Current().SetInt("ReducedMotion", c.saved);
        // Starts from the opposite of the expected value, so a Boot that leaves the flag alone
        // fails. With 1 saved, the flag is set to false here and Boot has to turn it true.
        Motion::set_reduced(!c.reduced);
        Boot();
        EXPECT_EQ(Motion::reduced(), c.reduced);
    }
    EXPECT_FALSE(Motion::systemPrefersReduced()) << "the desktop asks for nothing";
    PlayerOptions::SetReducedMotion(false);
    EXPECT_EQ(PreferenceStore::Current().GetInt("ReducedMotion", -1), 0);
}

TEST_F(ReducedMotionTest, NoBurstAndNoCoinFlyButTheSameMoney) {
    Boot();
    Node* anchor = MainWindow::Instance()->node();
    // The same call has to succeed with motion on, or the nullptr expected further down would
    // prove nothing.
    EXPECT_NE(Orvel::FxMgr::Instance().CreateFxF("Particle", "SmokeAppear", anchor, 1), nullptr);
    MainWindow::Instance()->FlyCoinsToMoney(glm::vec3(0));
    Frames(1);
    EXPECT_GT(FlyingCoins(), 0);
    Frames(300);  // the coins land and go back to the pool
    // Has to be zero before the second half, or a coin left from the first flight would be counted
    // as one flown under reduced motion.
    ASSERT_EQ(FlyingCoins(), 0);

    PlayerOptions::SetReducedMotion(true);
    EXPECT_EQ(Orvel::FxMgr::Instance().CreateFxF("Particle", "SmokeAppear", anchor, 1), nullptr);
    EXPECT_EQ(Orvel::FxMgr::Instance().CreateFx("Particle", "SmokeAppear", glm::vec3(0), 1), nullptr);
    // Read before the reward, so the last check covers both calls: the reward adds its 50 at once,
    // and the coin fly that is left out neither adds nor takes money.
    const double before = CurrencyMgr::Instance().Money();
    CurrencyMgr::Instance().AddReward(50);
    MainWindow::Instance()->FlyCoinsToMoney(glm::vec3(0));
    Frames(1);
    EXPECT_EQ(FlyingCoins(), 0);
    EXPECT_EQ(CurrencyMgr::Instance().Money(), before + 50);
}

TEST_F(ReducedMotionTest, AnEffectsTextShowsWithoutItsSparkle) {
    Boot();
    PlayerOptions::SetReducedMotion(true);
    Node* text = ObjectPool::Instance().Get("Particle", "Text_Income", false);
    ASSERT_NE(text, nullptr);
    auto* fx = text->GetComponent<FxCtrl>();
    ASSERT_NE(fx, nullptr);
    // With an empty list the loop at the end would pass without checking anything.
    ASSERT_FALSE(fx->particleSystems.empty());
    fx->OnPlay();
    // The effect's own node has to be on while its particle nodes are off: only the sparkle goes,
    // and the income text stays readable.
    EXPECT_TRUE(text->activeSelf());
    for (const Ref<ParticleSystem>& ps : fx->particleSystems) EXPECT_FALSE(ps->node()->activeInHierarchy());
}

TEST_F(ReducedMotionTest, AGreyButtonSaysNotYetWithoutTheWiggle) {
    Boot();
    PlayerOptions::SetReducedMotion(true);
    // Adds the difference to bring the money to exactly 5 whatever it was: from 65 the amount is
    // -60.
    CurrencyMgr::Instance().AddMoney(5 - CurrencyMgr::Instance().Money());
    Node* cover = MainWindow::Instance()->node()->Find("bg/content/Btn_buycar/gray");
    ASSERT_NE(cover, nullptr);
    const NotYetNudge* nudge = cover->GetComponent<NotYetNudge>();
    ASSERT_NE(nudge, nullptr);
    // A copy taken before the tap. The rotation is read from the cover's parent, the button
    // itself, since that is what would wiggle.
    const glm::quat rest = cover->parent()->localRotation();
    ASSERT_TRUE(KeyboardFocus::Tap(cover));
    // Few enough frames that the nudge is still running, so the rotation is compared during it and
    // not after it has ended.
    Frames(5);
    EXPECT_GT(nudge->secondsLeft(), 0) << "the shortfall shows";
    EXPECT_EQ(cover->parent()->localRotation(), rest) << "and the button stays still";
}
}  // namespace
