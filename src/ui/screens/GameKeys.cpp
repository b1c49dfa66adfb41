#include "ui/screens/GameKeys.h"

#include <initializer_list>
#include <utility>

#include "platform/scene/Node.h"
#include "platform/services/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/RectTransform.h"
#include "ui/base/WindowMgr.h"

namespace {
constexpr GameKeys::Line kList[] = {
    {"Tab / Shift+Tab", "next / previous"},
    {"Arrows", "move around"},
    {"Enter / Space", "press the ringed one"},
    {"1", "buy a car"},
    {"2", "merge cars"},
    {"3", "add an excavator"},
    {"4", "upgrade the railway"},
    {"S", "speed up"},
    {"W", "maps"},
    {"D", "dragon"},
    {"G", "catch the dragon's gold"},
    {"M", "sound on / off"},
    {"O", "settings"},
    {"Esc", "close the window"},
    {"?", "this list"},
};

constexpr const char* kMain = "MainWindow";
constexpr const char* kKeysWindow = "KeysWindow";
constexpr const char* kOptionsWindow = "OptionsWindow";

// A window's control by the window's key and a path under it; null while the window is not built.
Node* Control(const char* window, const char* path) {
    const BaseWindow* built = WindowMgr::Instance().FindWindow(window);
    return built && built->node() ? built->node()->Find(path) : nullptr;
}

// Taps the first of the controls that a finger could tap now.
bool TapFirstReachable(std::initializer_list<std::pair<const char*, const char*>> controls) {
    for (const auto& [window, path] : controls)
        if (Node* control = Control(window, path); control && KeyboardFocus::IsTarget(control))
            return KeyboardFocus::Tap(control);
    return false;
}

// The dragon's gold is no control but a tap on the flying dragon, while the
// ring round it ("Dragon/Cue/Ring", on a world-space canvas) shows: G taps
// there as a finger does, through the pointer feed that the dragon reads.
bool TapDragonGold() {
    for (const Canvas* canvas : Canvas::RootCanvasesFrontToBack()) {
        if (canvas->node()->name() != "Cue") continue;
        const Node* ring = canvas->node()->Find("Ring");
        const auto* rect = ring && ring->activeInHierarchy() ? ring->GetComponent<RectTransform>() : nullptr;
        const auto screen = rect ? rect->screenRect() : std::nullopt;
        if (!screen) continue;
        const glm::vec2 centre = screen->center();
        if (centre.x < 0 || centre.y < 0 || centre.x >= static_cast<float>(Screen::width()) ||
            centre.y >= static_cast<float>(Screen::height()))
            continue;
        Input::FeedMouseMove(centre);
        Input::FeedMouseButton(0, true);
        Input::FeedMouseButton(0, false);
        return true;
    }
    return false;
}

bool IsOpen(const char* window) {
    const BaseWindow* built = WindowMgr::Instance().FindWindow(window);
    return built && built->hasOpen;
}

// The window the player opened last of those in front: the dialogs over the
// HUD, or the dragon's view on it; never the HUD itself, a toast or a cover.
BaseWindow* FrontWindow() {
    BaseWindow* front = nullptr;
    int frontLayer = -1;
    for (const std::string& key : WindowMgr::Instance().openList) {
        BaseWindow* window = WindowMgr::Instance().FindWindow(key);
        if (!window || !window->hasOpen || key == kMain) continue;
        const WindowType type = window->windowInfo()->windowType;
        if (type == WindowType::Tips || type == WindowType::System) continue;
        if (static_cast<int>(type) >= frontLayer) {
            front = window;
            frontLayer = static_cast<int>(type);
        }
    }
    return front;
}

// Escape: the front window's own close, tapped; else what a tap outside it does.
bool CloseFront() {
    BaseWindow* front = FrontWindow();
    if (!front) return false;
    const std::string key = front->WindowKey();
    // Closes that are not a "bg/btnClose" of the window itself.
    if (key == "DragonsWindow") return TapFirstReachable({{kMain, "bg/btn_Gem"}});
    if (key == "RateWindow") return TapFirstReachable({{"RateWindow", "bg/Btn_yes"}});
    if (TapFirstReachable({{key.c_str(), "bg/btnClose"}})) return true;
    if (!front->windowInfo()->closeOnEmpty) return false;
    front->CloseWindow();
    return true;
}

bool Toggle(const char* window) {
    if (IsOpen(window))
        WindowMgr::Instance().CloseWindow(window);
    else
        WindowMgr::Instance().OpenWindow(window);
    return true;
}
}  // namespace

std::span<const GameKeys::Line> GameKeys::List() { return kList; }

std::string GameKeys::KeysColumn() {
    std::string text;
    for (const Line& line : kList) text += std::string(text.empty() ? "" : "\n") + line.keys;
    return text;
}

std::string GameKeys::WhatColumn() {
    std::string text;
    for (const Line& line : kList) text += std::string(text.empty() ? "" : "\n") + line.what;
    return text;
}

bool GameKeys::OnKey(const KeyInput& key) {
    switch (key.key) {
        case Key::Digit1: return TapFirstReachable({{kMain, "bg/content/Btn_buycar"}});
        case Key::Digit2: return TapFirstReachable({{kMain, "bg/content/Btn_merge"}});
        case Key::Digit3: return TapFirstReachable({{kMain, "bg/content/Btn_route"}});
        case Key::Digit4: return TapFirstReachable({{kMain, "bg/content/Btn_railway"}});
        case Key::S: return TapFirstReachable({{kMain, "bg/btnDoubleSpeed"}});
        case Key::W: return TapFirstReachable({{kMain, "bg/Buttn_map"}});
        case Key::D: return TapFirstReachable({{kMain, "bg/Btn_dragons"}, {kMain, "bg/btn_Gem"}});
        case Key::G: return TapDragonGold();
        case Key::M: return TapFirstReachable({{kMain, "bg/Btn_sound"}, {kOptionsWindow, "bg/Sound/Btn"}});
        case Key::O:
            if (IsOpen(kOptionsWindow)) return Toggle(kOptionsWindow);
            return TapFirstReachable({{kMain, "bg/Btn_settings"}});
        case Key::Escape: return CloseFront();
        case Key::Question: return Toggle(kKeysWindow);
        default: return false;
    }
}

void GameKeys::OnEnable() { KeyboardFocus::SetKeyHandler(&GameKeys::OnKey); }

void GameKeys::OnDisable() { KeyboardFocus::SetKeyHandler(nullptr); }
