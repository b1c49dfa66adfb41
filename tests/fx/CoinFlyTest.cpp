/*
 * Plays coin bursts and number labels against the shipped assets, moving time on by hand in frames
 * of a sixtieth of a second. The fixture registers the component types before it opens the assets
 * and fills the pool, since the coin templates are built from those types. Coins are then found by
 * searching the current scene, which also finds inactive ones, so a coin handed back to the pool
 * still counts.
 */
#include "fx/AnimText.h"
#include "fx/FxCoinProxy.h"
#include "fx/FxComponents.h"
#include "fx/GainCoinCtrl.h"
#include "fx/ObjectPool.h"
#include "platform/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/services/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace {
class CoinFlyTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterEngineComponents();
        RegisterFxComponents();
        UseAssets(RAILMINE_SOURCE_ASSETS);
        ObjectPool::Instance().Init();
    }
    static std::vector<FxCoinProxy*> Coins() { return Scene::Current().FindAll<FxCoinProxy>(); }
};

TEST_F(CoinFlyTest, WithoutARadiusEveryCoinFliesStraightAtTenUnitsASecond) {
    const glm::vec3 start{0, 0, 0}, final{0, 500, 0};  // five units
    GainCoinCtrl::Instance()->ShowFlyEffect(start, final, 15, 0, "Icon_coin");
    ASSERT_EQ(Coins().size(), 15u);
    for (FxCoinProxy* coin : Coins()) {
        EXPECT_EQ(coin->node()->position(), start);
        EXPECT_EQ(coin->flyPos, start);
        EXPECT_EQ(coin->imgCoin->sprite(), "Atlas/UI/Icon_coin");
    }
    // Five units at ten a second take 0.5 s, which is 30 frames. After 27 the coins are still out,
    // and after 33 they have landed.
    Frames(27);  // 0.45 s
    for (FxCoinProxy* coin : Coins()) EXPECT_TRUE(coin->node()->activeSelf());
    Frames(6);
    for (FxCoinProxy* coin : Coins()) {
        EXPECT_FALSE(coin->node()->activeSelf()) << "back in the pool";
        EXPECT_EQ(coin->node()->position(), final);
    }
    // The next burst reuses the same coins.
    GainCoinCtrl::Instance()->ShowFlyEffect(start, final, 15, 0, "Icon_coin");
    EXPECT_EQ(Coins().size(), 15u);
}

TEST_F(CoinFlyTest, ABurstSpreadsTheCoinsOnACircleOfItsRadius) {
    Random::Seed(4);
    const glm::vec3 start{100, 200, 0};
    GainCoinCtrl::Instance()->ShowFlyEffect(start, {0, 600, 0}, 15, 0.75f, "Icon_coin");
    for (FxCoinProxy* coin : Coins()) EXPECT_NEAR(glm::distance(coin->flyPos, start), 0.75f * FxCoinProxy::kUnit, 1e-3);
    // 0.375 s is 22.5 frames, so 22 stops at the rim of the circle, before the coins leave for the
    // target.
    Frames(22);  // the burst takes 0.375 s
    for (FxCoinProxy* coin : Coins()) EXPECT_NEAR(glm::distance(coin->node()->position(), start), 75, 1.0);
}

TEST_F(CoinFlyTest, AnimTextJumpsSmallStepsAndCountsBigOnes) {
    Node* node = Node::Create("Label");
    auto* text = node->AddComponent<Text>();
    auto* label = node->AddComponent<AnimText>();
    label->headStr = "x";
    label->skipNumLimit = 5;
    label->animTime = 1;
    label->SetTarget(4);
    EXPECT_EQ(text->text(), "x4");
    label->SetTarget(104);
    // The step from 4 to 104 is over the limit of 5, so it is counted over one second. Half way,
    // 30 frames in, the label holds 4 + 100 / 2 = 54.
    Frames(30);
    EXPECT_EQ(label->Current(), 54);
    Frames(31);
    EXPECT_EQ(text->text(), "x104");
    node->SetActive(false);
    node->SetActive(true);
    label->SetTarget(500);
    EXPECT_EQ(text->text(), "x500") << "a label that was hidden jumps";
}
}  // namespace
