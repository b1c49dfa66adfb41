/*
 * Tweens UI properties, a button's anchored position and a group's alpha, and checks their timing
 * and their end when the component is destroyed. Both go through the same Tween handle and options
 * as node tweens.
 */
#include "platform/scene/Node.h"
#include "platform/services/Time.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {
using UiTweensTest = EngineFixture;

TEST_F(UiTweensTest, MovesAButtonAndFadesAWindow) {
    Node* window = Node::Create("Win_MainWindow");
    auto* group = window->AddComponent<CanvasGroup>();
    auto* button = Node::Create("Btn_dragons", window)->AddComponent<RectTransform>();
    button->set_anchoredPosition({-300, 100});

    // At half speed 18 frames give the button 0.15 s, so it reaches -270. After 120 frames it has
    // had its full second.
    Tweens::AnchorPos(button, {-100, 100}, 1.0f).SetEase(Ease::Linear);
    group->set_alpha(0);
    Tweens::Fade(group, 1.0f, 0.3f).SetUnscaledTime();
    Time::set_timeScale(0.5f);  // the window's fade does not slow down; the button does
    Frames(18);
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_NEAR(button->anchoredPosition().x, -300 + 200 * 0.15f, 0.01f);
    Frames(102);
    EXPECT_EQ(button->anchoredPosition(), glm::vec2(-100, 100));
}

TEST_F(UiTweensTest, AFadeStopsWhenItsGroupGoes) {
    auto* group = Node::Create("Toast")->AddComponent<CanvasGroup>();
    bool done = false;
    Tween fade = Tweens::Fade(group, 0.0f, 0.5f).OnComplete([&] { done = true; });
    Frames(5);
    // The component is destroyed here, not its node, and that alone ends the fade without a
    // completion.
    group->Destroy();
    Frames(60);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(done);
}
}  // namespace
