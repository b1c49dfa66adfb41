/*
 * Provides what UI tests build on: a canvas to hang things from, then rectangles and images placed
 * by a Layout. MakeImage goes through MakeRect, so both place nodes by the same rules.
 */
#pragma once
// Small builders for UI trees in tests, and a fixture that restores the screen size.

#include <glm/gtc/epsilon.hpp>

#include "platform/scene/Node.h"
#include "platform/services/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

class UiFixture : public EngineFixture {
protected:
    // Screen size and the canvas mapping are static and would leak into the next test, so they are
    // put back before the base fixture tears down.
    void TearDown() override {
        Screen::SetSize(750, 1334);
        Canvas::ResetWorldToScreen();
        EngineFixture::TearDown();
    }

    static Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0, Node* parent = nullptr) {
        Node* node = Node::Create(name, parent);
        node->AddComponent<CanvasScaler>();
        Canvas* canvas = node->AddComponent<Canvas>();
        canvas->set_sortingOrder(sortingOrder);
        return canvas;
    }

    // The defaults give a centred 100 by 100 element, so a caller names only what differs. While
    // both anchors coincide, size is the real size; with spread anchors it is added to the span.
    struct Layout {
        glm::vec2 anchorMin{0.5f};
        glm::vec2 anchorMax{0.5f};
        glm::vec2 pivot{0.5f};
        glm::vec2 size{100.0f};
        glm::vec2 position{0};
    };

    static RectTransform* MakeRect(Node* parent, const std::string& name, const Layout& layout) {
        Node* node = Node::Create(name, parent);
        auto* rect = node->AddComponent<RectTransform>();
        rect->set_anchorMin(layout.anchorMin);
        rect->set_anchorMax(layout.anchorMax);
        rect->set_pivot(layout.pivot);
        rect->set_sizeDelta(layout.size);
        rect->set_anchoredPosition(layout.position);
        return rect;
    }

    static Image* MakeImage(Node* parent, const std::string& name, const Layout& layout) {
        return MakeRect(parent, name, layout)->node()->AddComponent<Image>();
    }
};

// Both coordinates must be within eps; one alone is not enough.
inline bool Near(const glm::vec2& a, const glm::vec2& b, float eps = 1e-3f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}
