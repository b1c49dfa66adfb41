#include "game/Launch.h"

#include <clocale>
#include <locale>

#include "Orvel/util/Util.h"
#include "ads/AdManager.h"
#include "core/CoDelegator.h"
#include "core/GameState.h"
#include "dragons/DragonMgr.h"
#include "economy/AutoRewardMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/InfoMainMgr.h"
#include "economy/OfflineMgr.h"
#include "fx/GameFeedback.h"
#include "fx/ObjectPool.h"
#include "fx/SoundMgr.h"
#include "game/GameComponents.h"
#include "managers/BattleMgr.h"
#include "managers/GradeMgr.h"
#include "managers/ScoreMgr.h"
#include "managers/SettingsMgr.h"
#include "managers/ShopMgr.h"
#include "managers/SignMgr.h"
#include "managers/TaskMgr.h"
#include "minecars/MinecarMgr.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneTemplate.h"
#include "platform/services/AppSettings.h"
#include "platform/services/Screen.h"
#include "platform/ui/CanvasScaler.h"
#include "refdata/RefDataMgr.h"
#include "track/BackgroundMgr.h"
#include "track/CameraMgr.h"
#include "tutorial/TutorialMgr.h"
#include "ui/screens/GameKeys.h"
#include "ui/screens/OfflineWindow.h"
#include "ui/screens/PlayerOptions.h"
#include "ui/screens/StateWindows.h"

std::optional<ScreenFit> ScreenFitFor(int width, int height) {
    struct Row {
        int width, height;
        ScreenFit fit;
    };
    static const Row rows[] = {
        {750, 1334, {0.0f, std::nullopt}},
        {1242, 2688, {0.2f, 25.0f}},
        {1242, 2208, {0.3f, std::nullopt}},
        {2048, 2732, {1.0f, std::nullopt}},
    };
    for (const Row& row : rows)
        if (row.width == width && row.height == height) return row.fit;
    return std::nullopt;
}

void Launch::Awake() {
    Log::Info(" Launch Awake Begin......");
    Log::Info(" ZetFrameWork Version:0.2.2");
    // Number text (money, time stamps) is written and read with "." whatever
    // the device's language.
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
    Screen::set_sleepTimeout(Screen::NeverSleep);
    Screen::set_vSyncCount(1);
    Util::AddMissingComponent<CoDelegator>(node());
    Util::AddMissingComponent<SoundMgr>(node());
    Util::AddMissingComponent<GameFeedback>(node());
    Util::AddMissingComponent<GameKeys>(node());
    PlayerOptions::Apply();
    node()->set_keepAlive(true);
}

void Launch::InitClient() {
    // The ad network's own start-up: the facade is ready before any screen can ask for an advertisement.
    AdManager::Instance()->Init();
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    // The money suffixes must be in before any amount is shown.
    RefDataMgr::Instance().InitBasic();
    InitLogic();
}

// The one place that fixes the startup order: each manager reads what the
// ones before it set up (the per-map save keys need the map index first).
void Launch::InitLogic() {
    ObjectPool::Instance().Init();  // every later step takes its scene objects from the pool
    BattleMgr::Instance().Init();
    GameStateMgr::Instance().OnEnter(GameState::Battle, [] { BattleMgr::Instance().StartBattle(); });
    GradeMgr::Instance().Init();
    CurrencyMgr::Instance().Init();
    ScoreMgr::Instance().Init();
    ShopMgr::Instance().Init();
    TaskMgr::Instance().Init();
    SignMgr::Instance().Init();
    SettingsMgr::Instance().Init();
    CameraMgr::Instance().Init();
    InfoMainMgr::Instance().Init();
    BackgroundMgr::Instance().Init();
    DragonMgr::Instance().Init();
    MinecarMgr::Instance().Init();
    AutoRewardMgr::Instance().Init();
    TutorialMgr::Instance().Init();  // the bottom panel reads the step when the main window is built
    SetScale();
    GameStateMgr::Instance().SwitchState(GameState::Main);
    // Offered over the main window, never before it.
    OfflineMgr::Instance().OpenWindow = &OfflineWindow::Offer;
    OfflineMgr::Instance().Init();
    OfflineMgr::Instance().OnPause(false);
}

void Launch::SetScale() {
    // A screen the table does not know matches the canvases to the side that
    // is short of the design's aspect, so the controls keep their size and
    // spread to the edges of a taller or a wider screen.
    const glm::vec2 design(AppSettings::Current().designSize);
    const bool wider = static_cast<float>(Screen::width()) * design.y >= static_cast<float>(Screen::height()) * design.x;
    const ScreenFit fit = ScreenFitFor(Screen::width(), Screen::height()).value_or(ScreenFit{wider ? 1.0f : 0.0f, {}});
    for (const char* layer : {"ModalPanel", "NormalPanel", "SystemPanel", "TipsPanel"}) {
        Node* node = Scene::Current().Find(std::string("UIRoot/") + layer);
        if (auto* scaler = node ? node->GetComponent<CanvasScaler>() : nullptr)
            scaler->set_matchWidthOrHeight(fit.matchWidthOrHeight);
    }
    CameraMgr& cameras = CameraMgr::Instance();
    m_viewSize = fit.orthographicSize.value_or(cameras.baseOrthographicSize);
    if (Camera* camera = cameras.camera.get()) camera->set_orthographicSize(m_viewSize);
    m_viewLayout.Fit(m_viewSize);
}

void Launch::RefitToScreen() {
    if (auto* launch = Scene::Current().FindFirst<Launch>()) launch->SetScale();
}

void Launch::PlaceEveryCar() { MinecarMgr::Instance().PlaceCars(); }

void Launch::Update() {
    // A new route or a main window just built moves what the view must clear.
    m_viewLayout.FitWhenChanged(m_viewSize);
    CameraMgr::Instance().Update();
    MinecarMgr::Instance().UpdateModel();
    placeCars();
    BackgroundMgr::Instance().Update();
    DragonMgr::Instance().Update();
    AutoRewardMgr::Instance().Update();
}

void Launch::OnApplicationFocus(bool focus) { OfflineMgr::Instance().OnPause(!focus); }

void Launch::OnTimeAway(double seconds) { OfflineMgr::Instance().OnAwayFor(seconds); }

Node* LoadFirstScene() {
    RegisterGameComponents();
    InstallGameServices();
    StateWindows::Install();
    // The layers every window lives in; the first state switch opens one.
    SceneTemplate::Instantiate("ui/UIRoot");
    Node* startup = Node::Create("Launch");
    startup->AddComponent<Launch>();
    return startup;
}
