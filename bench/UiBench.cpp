// Cost of one UI hit test: the game's four layers, one window of 100 graphics
// (a background, 9 panels of 5 buttons with a label each), pointed at the
// front-most label, at a label found after most of the window has been
// tried, and at the background alone, after every panel has been tried.

#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
RectTransform* Element(Node* parent, const std::string& name, glm::vec2 size, glm::vec2 position) {
    Node* node = Node::Create(name, parent);
    auto* rect = node->AddComponent<RectTransform>();
    rect->set_sizeDelta(size);
    rect->set_anchoredPosition(position);
    return rect;
}

// 100 graphics in the normal layer; the other three layers are empty.
void BuildWindow() {
    Node* root = Node::Create("UIRoot");
    Node* normal = nullptr;
    int order = 0;
    for (const char* layer : {"NormalPanel", "ModalPanel", "TipsPanel", "SystemPanel"}) {
        Node* node = Node::Create(layer, root);
        node->AddComponent<CanvasScaler>();
        node->AddComponent<Canvas>()->set_sortingOrder(order++);
        if (!normal) normal = node;
    }
    Node* window = Element(normal, "Win_MainWindow", {750, 1334}, {0, 0})->node();
    window->AddComponent<Image>();
    for (int p = 0; p < 9; ++p) {
        Node* panel = Element(window, "panel", {700, 120}, {0, 500.0f - p * 125.0f})->node();
        panel->AddComponent<Image>();
        for (int b = 0; b < 5; ++b) {
            Node* button = Element(panel, "btn", {120, 100}, {-280.0f + b * 140.0f, 0})->node();
            button->AddComponent<Image>();
            Element(button, "Text", {120, 40}, {0, 0})->node()->AddComponent<Text>();
        }
    }
    Engine::Step(Engine::kFixedStep);  // lays the canvases out
}

void BM_UiHitTest(benchmark::State& state) {
    Engine::Reset();
    BuildWindow();
    // Canvas centre is screen (375, 667) on the reference screen.
    const glm::vec2 points[] = {
        {375 - 280, 667 + 500 - 8 * 125},  // the first button's label of the last panel: front-most
        {375 - 280, 667 + 500},            // the first panel's first label: found last among the buttons
        {375 + 360, 667 - 640},            // the window background only, after every panel is tried
    };
    const glm::vec2 point = points[state.range(0)];
    for (auto _ : state) benchmark::DoNotOptimize(EventSystem::Raycast(point));
    Engine::Reset();
}
BENCHMARK(BM_UiHitTest)->Arg(0)->Arg(1)->Arg(2);

// A frame with that window open and no input: the input phase lays out the
// four canvases and hit-tests nothing. Compare with BM_EmptyFrame.
void BM_FrameWithUiWindow(benchmark::State& state) {
    Engine::Reset();
    BuildWindow();
    for (auto _ : state) Engine::Step(Engine::kFixedStep);
    Engine::Reset();
}
BENCHMARK(BM_FrameWithUiWindow);
}  // namespace
