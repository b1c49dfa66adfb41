/*
 * Sets up the one shared root and maps window types to its layers. Awake claims the instance and
 * finds the four canvases by name; LayerOf and SortWindow rely on those references, so they have
 * no layer to give before it has run.
 */
#include "ui/base/UIRootTwoD.h"

#include "Orvel/util/Util.h"
#include "platform/services/Log.h"
#include "platform/ui/Canvas.h"

void UIRootTwoD::Awake() {
    if (s_instance && s_instance.get() != this) {
        // The return leaves the first root as the instance and this one's canvases unset.
        node()->Destroy();
        Log::Info(" UIRoot2D Already Awaked !!! ");
        return;
    }
    s_instance = this;
    normalCanvas = Util::GetChildControl<Canvas>(node(), "NormalPanel");
    modalCanvas = Util::GetChildControl<Canvas>(node(), "ModalPanel");
    tipCanvas = Util::GetChildControl<Canvas>(node(), "TipsPanel");
    systemCanvas = Util::GetChildControl<Canvas>(node(), "SystemPanel");
    node()->set_keepAlive(true);
}

Canvas* UIRootTwoD::LayerOf(WindowType winType) const {
    switch (winType) {
        case WindowType::Normal: return normalCanvas.get();
        case WindowType::Modal: return modalCanvas.get();
        case WindowType::Tips: return tipCanvas.get();
        case WindowType::System: return systemCanvas.get();
    }
    return nullptr;
}

void UIRootTwoD::SortWindow(Node* winTransform, WindowType winType) {
    Canvas* layer = LayerOf(winType);
    if (winTransform && layer) winTransform->SetParent(layer->node(), false);
}
