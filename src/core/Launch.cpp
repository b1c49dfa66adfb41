#include "core/Launch.h"

#include <clocale>
#include <locale>

#include "Orvel/util/Util.h"
#include "core/CoDelegator.h"
#include "core/GameState.h"
#include "core/GradeMgr.h"
#include "core/ScoreMgr.h"
#include "economy/CurrencyMgr.h"
#include "platform/Screen.h"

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
    node()->set_keepAlive(true);
}

void Launch::InitClient() {
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    InitLogic();
}

// The one place that fixes the startup order: each manager reads what the
// ones before it set up (the per-map save keys need the map index first).
void Launch::InitLogic() {
    BattleMgr::Instance().Init();
    GradeMgr::Instance().Init();
    CurrencyMgr::Instance().Init();
    ScoreMgr::Instance().Init();
    SettingsMgr::Instance().Init();
    GameStateMgr::Instance().SwitchState(GameState::Main);
}

Node* LoadFirstScene() {
    Node* startup = Node::Create("Launch");
    startup->AddComponent<Launch>();
    return startup;
}
