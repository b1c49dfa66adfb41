#include "game/Launch.h"
#include "platform/scene/Node.h"
#include "platform/services/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "support/EngineFixture.h"

namespace {
class LaunchScaleTest : public EngineFixture {
protected:
    void TearDown() override {
        // The screen size is static state that outlives a test, so it is put back for the next
        // one.
        Screen::SetSize(750, 1334);
        EngineFixture::TearDown();
    }

    // The UI root as the first scene carries it, each layer authored at match 0.5.
    static std::vector<CanvasScaler*> MakeUiRoot() {
        Node* root = Node::Create("UIRoot");
        std::vector<CanvasScaler*> scalers;
        for (const char* layer : {"NormalPanel", "ModalPanel", "TipsPanel", "SystemPanel"}) {
            Node* node = Node::Create(layer, root);
            scalers.push_back(node->AddComponent<CanvasScaler>());
            // Differs from the 0.2 expected on a known screen, so a layer that startup skipped
            // would show.
            scalers.back()->set_matchWidthOrHeight(0.5f);
            node->AddComponent<Canvas>();
        }
        return scalers;
    }
};

TEST_F(LaunchScaleTest, AKnownScreenSetsTheMatchOfAllFourLayers) {
    Screen::SetSize(1242, 2688);
    const auto scalers = MakeUiRoot();
    LoadFirstScene();
    Frames(1);
    for (const CanvasScaler* scaler : scalers) EXPECT_EQ(scaler->matchWidthOrHeight(), 0.2f) << scaler->node()->name();
}

TEST_F(LaunchScaleTest, AnUnknownScreenMatchesTheSideShortOfTheDesignsAspect) {
    const struct {
        int width, height;
        float match;  // 0: the width, 1: the height
    } cases[] = {
        {1080, 2340, 0},  // taller than 9:16: the controls keep their width and spread up and down
        {1536, 2048, 1},  // a 3:4 tablet: they keep their height and spread sideways
        {1080, 1920, 1},  // the design's own aspect, where either gives the same scale
    };
    for (const auto& c : cases) {
        Screen::SetSize(c.width, c.height);
        const auto scalers = MakeUiRoot();
        LoadFirstScene();
        Frames(1);
        for (const CanvasScaler* scaler : scalers)
            EXPECT_EQ(scaler->matchWidthOrHeight(), c.match) << c.width << "x" << c.height;
        Engine::Reset();
        ISingleton::DestroyAll();
    }
}
}  // namespace
