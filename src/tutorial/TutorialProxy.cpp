#include "tutorial/TutorialProxy.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/CanvasGroup.h"

namespace {
// A control at least this opaque is ready; a dimmed one waits.
constexpr float kReadyAlpha = 0.999f;
}  // namespace

void TutorialProxy::Awake() {
    go = node()->childCount() > 0 ? node()->GetChild(0) : nullptr;
    if (go) go->SetActive(false);
    Refresh();
    Send::RegisterMsg(SendType::CheckTutorial, Listener(this, &TutorialProxy::CheckTutorial), subscriptions);
}

void TutorialProxy::OnDestroy() { subscriptions.RemoveAll(); }

void TutorialProxy::Refresh() {
    Node* hint = go.get();
    if (!hint) return;
    const Node* pointed = target.get();
    const bool ready = !pointed || (pointed->activeInHierarchy() && CanvasGroup::AlphaFor(pointed) >= kReadyAlpha);
    const bool show = tutorialType == TutorialMgr::Instance().curTutorialType && ready;
    if (hint->activeSelf() != show) hint->SetActive(show);
}

void TutorialProxy::Update() {
    if (target && tutorialType == TutorialMgr::Instance().curTutorialType) Refresh();
}

// A hint with a target leaves its showing to Update: the step's other
// listeners (the panel that shows and dims the buttons) hear the change after
// this one, and by the frame's update they have.
void TutorialProxy::CheckTutorial(const Args&) {
    if (!target)
        Refresh();
    else if (go && tutorialType != TutorialMgr::Instance().curTutorialType)
        go->SetActive(false);
}

void RegisterTutorialComponents() {
    ComponentRegistry::Get()
        .Register<TutorialProxy>("TutorialProxy")
        .Field("tutorialType", [](TutorialProxy& proxy, const nlohmann::json& value) {
            proxy.tutorialType = EnumFromTemplateName<TutorialType>(value.get<std::string>(), "tutorial step");
        })
        .Field("target", &TutorialProxy::target);
}
