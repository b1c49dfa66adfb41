#pragma once
// The persistent UI root: four screen layers (canvases) that windows are
// parented to by their WindowType. Their drawing order is authored on the
// layers; a window opened later lies in front of the others of its layer.

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "ui/base/WindowInfo.h"

class Canvas;

class UIRootTwoD : public Component {
public:
    // The live root, or null before one woke (or after it was freed).
    static UIRootTwoD* Instance() { return s_instance.get(); }

    Ref<Canvas> normalCanvas;  // "NormalPanel"
    Ref<Canvas> modalCanvas;   // "ModalPanel"
    Ref<Canvas> tipCanvas;     // "TipsPanel"
    Ref<Canvas> systemCanvas;  // "SystemPanel"

    // The layer of a window type; null for a value outside the enumeration.
    Canvas* LayerOf(WindowType winType) const;
    // Moves the window under its layer, keeping its local placement; any
    // other type value leaves it where it is.
    void SortWindow(Node* winTransform, WindowType winType);

protected:
    // A second root destroys itself: windows must have one home.
    void Awake() override;

private:
    static inline Ref<UIRootTwoD> s_instance;
};
