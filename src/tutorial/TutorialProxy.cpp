#include "tutorial/TutorialProxy.h"


#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

void TutorialProxy::Awake() {
    go = node()->childCount() > 0 ? node()->GetChild(0) : nullptr;
    if (go) go->SetActive(false);
    Refresh();
    Send::RegisterMsg(SendType::CheckTutorial, Listener(this, &TutorialProxy::CheckTutorial));
}

void TutorialProxy::OnDestroy() {
    Send::UnregisterMsg(SendType::CheckTutorial, Listener(this, &TutorialProxy::CheckTutorial));
}

void TutorialProxy::Refresh() {
    Node* hint = go.get();
    if (!hint) return;
    const bool show = tutorialType == TutorialMgr::Instance().curTutorialType;
    if (hint->activeSelf() != show) hint->SetActive(show);
}

void TutorialProxy::CheckTutorial(const Args&) { Refresh(); }

void RegisterTutorialComponents() {
    ComponentRegistry::Get()
        .Register<TutorialProxy>("TutorialProxy")
        .Field("tutorialType", [](TutorialProxy& proxy, const nlohmann::json& value) {
            proxy.tutorialType = EnumFromTemplateName<TutorialType>(value.get<std::string>(), "tutorial step");
        });
}
