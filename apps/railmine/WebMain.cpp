// railmine in the browser (docs/web.md). With no arguments it plays the game
// on the page's canvas (#canvas), one drawn frame per animation frame, saving
// in the page's storage. With "--script FILE" (Module.arguments, FILE in the
// page's file system) it runs a driver script as `railmine --script FILE`
// does natively, printing on standard output, and exits with its status.
//
// The page may define Module.railmineFirstFrame() (called once the first
// frame is drawn) and Module.railmineNotice(text) (trouble the player should
// hear of, such as a storage that cannot be written). railmine_dump() hands
// the page the driver's dump of the running game as JSON; railmine_export_save()
// and railmine_import_save(text) the save as one text (docs/web-page.md).
//
// For screen readers (docs/web-page.md), railmine_controls() lists the
// controls a finger could tap now, each with its label, its state and its
// path, and the lines to announce since the last call; railmine_tap(path)
// taps one of them as a finger would.

#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Driver.h"
#include "SaveCheck.h"
#include "StateDump.h"
#include "economy/InfoMainMgr.h"
#include "game/GameSettings.h"
#include "game/Launch.h"
#include "minecars/MinecarMgr.h"
#include "platform/Engine.h"
#include "platform/FrameLoop.h"
#include "platform/ads/AdNetwork.h"
#include "platform/audio/AudioOutput.h"
#include "platform/persist/StoragePreferenceStore.h"
#include "platform/render/FrameBuilder.h"
#include "platform/resources/JsonText.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/services/Analytics.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Text.h"
#include "platform/web/LocalStorage.h"
#include "ui/base/WindowMgr.h"
#include "ui/screens/BottomProxy.h"
#include "ui/screens/MainWindow.h"

namespace {
constexpr const char* kCanvas = "#canvas";
// Where the data package (railmine.data) puts the resources in the page's file system.
constexpr const char* kAssets = "/assets";
constexpr const char* kGeneratedAssets = "/generated-assets";
// Lines of log and analytics kept for the next railmine_dump, at most.
constexpr size_t kMaxCaptured = 1000;

struct WebGame {
    std::unique_ptr<GameWindow> window;
    FrameBuilder builder;
    FrameLoop loop{Engine::kFixedStep};
    double lastFrameMs = 0;
    bool drawn = false;  // the first frame has been shown
};

// Alive for the whole page: railmine_dump reports what they caught.
LogCapture* s_log = nullptr;
AnalyticsCapture* s_events = nullptr;
WebGame* s_game = nullptr;

// The canvas's size in drawable pixels: its size on the page, which the page
// sets, at the device's pixel ratio.
glm::ivec2 CanvasPixels() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    return glm::max(
        glm::ivec2(static_cast<int>(std::lround(cssWidth * ratio)), static_cast<int>(std::lround(cssHeight * ratio))),
        glm::ivec2(1));
}

// Follows the page: when the canvas's size on the page or the pixel ratio has
// changed, its drawing buffer is sized again and the window fits the game's
// screen to it. SDL's own resize handling follows the window's size, not the
// canvas's, and sets the canvas's size on the page, which is the page's to set.
void FollowCanvas() {
    const glm::ivec2 wanted = CanvasPixels();
    int width = 0, height = 0;
    emscripten_get_canvas_element_size(kCanvas, &width, &height);
    if (wanted == glm::ivec2(width, height)) return;
    emscripten_set_canvas_element_size(kCanvas, wanted.x, wanted.y);
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    event.window.data1 = wanted.x;
    event.window.data2 = wanted.y;
    SDL_PushEvent(&event);
}

// One pointer, as a mouse has: the first finger down is followed until it
// lifts, and any other finger meanwhile is dropped before the game sees it.
int OneFinger(void*, SDL_Event* event) {
    static bool down = false;
    static SDL_FingerID finger = 0;
    switch (event->type) {
        case SDL_FINGERDOWN:
            if (down) return 0;
            down = true;
            finger = event->tfinger.fingerId;
            return 1;
        case SDL_FINGERMOTION: return down && event->tfinger.fingerId == finger;
        case SDL_FINGERUP:
            if (!down || event->tfinger.fingerId != finger) return 0;
            down = false;
            return 1;
        default: return 1;
    }
}

// clang-format off
EM_JS(void, TellFirstFrame, (), {
    if (typeof Module["railmineFirstFrame"] === "function") Module["railmineFirstFrame"]();
});
// clang-format on

// One animation frame: the steps of game time the real time since the last
// frame calls for, then one drawing of the state after them.
void Frame() {
    WebGame& game = *s_game;
    const double nowMs = emscripten_get_now();
    game.window->PumpEvents();
    // A hidden page runs no frames; the focus loss stamped the time as it was
    // hidden, and the return has paid it once.
    if (!game.window->shown()) return;
    FollowCanvas();
    // The first frame runs one step, as headless; the first after time away
    // starts afresh, since that time is paid as time away.
    const bool fresh = game.window->TakeWasAway() || !game.drawn;
    if (fresh) game.loop.Restart();
    game.loop.Advance(fresh ? game.loop.step() : (nowMs - game.lastFrameMs) / 1000.0);
    game.lastFrameMs = nowMs;
    game.window->Present(game.builder.Build());
    if (!game.drawn) {
        game.drawn = true;
        InstallSdlAudio();  // resumed by the first tap, as the page's audio must be
        TellFirstFrame();
    }
    if (s_log->Lines().size() > kMaxCaptured) s_log->Clear();
    if (s_events->Events().size() > kMaxCaptured) s_events->Clear();
}

void UseAssets() {
    Resources::SetRoot(kAssets);
    Resources::SetGeneratedRoot(kGeneratedAssets);
}

int RunScript(const std::string& path) {
    UseAssets();
    Log::SetPrintLevel(LogLevel::Warning);
    int status = kScriptError;
    {
        std::ifstream file(path);
        if (!file) {
            std::fprintf(stderr, "railmine: cannot read the script %s\n", path.c_str());
            status = 2;
        } else {
            Driver driver(std::cout);
            status = driver.Run(file, path);
        }
    }
    PreferenceStore::Install(nullptr);
    std::cout.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    return status;
}

int PlayOnCanvas() {
    UseAssets();
    Log::SetPrintLevel(LogLevel::Warning);
    PreferenceStore::Install(std::make_unique<StoragePreferenceStore>(std::make_unique<LocalStorage>()));
    // A player closes an advertisement with its button.
    AdNetwork::Current().closeWhenDone = false;
    s_log = new LogCapture;
    s_events = new AnalyticsCapture;
    s_game = new WebGame;
    WindowOptions options;
    const glm::ivec2 pixels = CanvasPixels();
    // The window's size is in the page's pixels; SDL draws at the device's ratio.
    options.size = glm::max(glm::ivec2(glm::vec2(pixels) / static_cast<float>(emscripten_get_device_pixel_ratio())),
                            glm::ivec2(1));
    std::string error;
    s_game->window = GameWindow::Open(options, error);
    if (!s_game->window) {
        std::fprintf(stderr, "railmine: %s\n", error.c_str());
        return 1;
    }
    SDL_SetEventFilter(OneFinger, nullptr);
    FollowCanvas();
    LoadFirstScene();
    s_game->window->onScreenChanged = &Launch::RefitToScreen;
    // Never returns: the page calls Frame on each animation frame from here on.
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
}  // namespace

// The driver's dump of the running game (money, cars, windows ...), with the
// log lines and analytics events since the last call; valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* railmine_dump() {
    static std::string text;
    if (!s_log || !s_events) return "null";
    text = JsonLine(DumpState({}, *s_log, *s_events));
    s_log->Clear();
    s_events->Clear();
    return text.c_str();
}

namespace {
StoragePreferenceStore* PlayedSave() { return dynamic_cast<StoragePreferenceStore*>(&PreferenceStore::Current()); }
}  // namespace

// The save as the text of a file to keep (the store's JSON, committed first);
// empty when this page plays no save (a driver script).
extern "C" EMSCRIPTEN_KEEPALIVE const char* railmine_export_save() {
    static std::string text;
    StoragePreferenceStore* store = PlayedSave();
    text = store ? store->ExportText() : std::string();
    return text.c_str();
}

// Replaces the save with the exported `text`, once it is found a save of this
// game, of no newer format, holding only values the game plays as they stand;
// the save it replaces is kept as the newest backup first. Empty when done:
// the game then stops and writes nothing more, and the page starts again on
// the imported save. Otherwise why not, and nothing is changed.
extern "C" EMSCRIPTEN_KEEPALIVE const char* railmine_import_save(const char* text) {
    static std::string refusal;
    StoragePreferenceStore* store = PlayedSave();
    if (!store) {
        refusal = "this page plays no saved game";
        return refusal.c_str();
    }
    auto imported = StoragePreferenceStore::ReadExport(text ? text : "", refusal);
    if (imported) refusal = SaveCheck::Refusal(*imported, "it");
    if (!imported || !refusal.empty()) return refusal.c_str();
    if (!store->Replace(*imported, refusal)) return refusal.c_str();
    // The game in memory still holds the old save: no frame of it may write over the new one.
    emscripten_cancel_main_loop();
    PreferenceStore::Install(std::make_unique<MemoryPreferenceStore>());
    refusal.clear();
    return refusal.c_str();
}

namespace {
// What the screen-reader layer last told the page of, to announce what changed.
struct Heard {
    bool started = false;
    std::vector<std::string> windows;
    std::map<BottomCdt, int> levels;
    size_t cars = 0;
};
Heard s_heard;

// "DragonsWindow" read as "Dragons window".
std::string WindowName(const std::string& key) {
    std::string name;
    for (size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        if (i > 0 && std::isupper(static_cast<unsigned char>(c))) {
            name += ' ';
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
            name += c;
        }
    }
    return name;
}

const char* Purchase(BottomCdt cdt) {
    switch (cdt) {
        case BottomCdt::MineCar: return "Bought a car";
        case BottomCdt::MergeCar: return "Merged cars";
        case BottomCdt::AddRoute: return "Added an excavator";
        case BottomCdt::Railway: return "Upgraded the railway";
    }
    return "Upgraded";
}

// The lines to announce since the last look: windows opened, purchases and
// merges, cars that came.
std::vector<std::string> Announcements() {
    std::vector<std::string> lines;
    Heard now;
    now.windows = WindowMgr::Instance().openList;
    for (const auto& [cdt, track] : InfoMainMgr::Instance().DicContent) now.levels[cdt] = track->Level();
    if (const MinecarInfo* info = MinecarMgr::Instance().minecarInfo.get()) now.cars = info->mineCars.size();
    if (s_heard.started) {
        for (const std::string& key : now.windows)
            if (std::find(s_heard.windows.begin(), s_heard.windows.end(), key) == s_heard.windows.end() &&
                key != "MainWindow")
                lines.push_back(WindowName(key) + " opened");
        for (const auto& [cdt, level] : now.levels)
            if (const auto was = s_heard.levels.find(cdt); was != s_heard.levels.end() && level > was->second)
                lines.push_back(cdt == BottomCdt::MineCar
                                    ? std::string(Purchase(cdt))
                                    : std::string(Purchase(cdt)) + ", level " + std::to_string(level));
        if (now.cars != s_heard.cars) lines.push_back(std::to_string(now.cars) + (now.cars == 1 ? " car" : " cars"));
    }
    now.started = true;
    s_heard = std::move(now);
    return lines;
}

// The bottom panel's button that `control` is or lies in, if any.
const ContentView* PanelViewOf(const Node* control) {
    const auto* window = dynamic_cast<const MainWindow*>(WindowMgr::Instance().FindWindow("MainWindow"));
    if (!window || !window->bottomProxy) return nullptr;
    for (const auto& [cdt, view] : window->bottomProxy->Dic)
        for (const Node* n = control; n; n = n->parent())
            if (n == view->ObjGo.get()) return view.get();
    return nullptr;
}

bool Shown(const Node* node) { return node && node->activeInHierarchy(); }

// An icon's label from its node's name: "Btn_sound" reads "Sound".
std::string NodeLabel(std::string name) {
    for (const char* prefix : {"Btn_", "btn_", "Btn", "btn"})
        if (name.size() > std::strlen(prefix) && name.starts_with(prefix)) {
            name.erase(0, std::strlen(prefix));
            break;
        }
    std::replace(name.begin(), name.end(), '_', ' ');
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

// A control's label (its first shown text; else its node's name) and its state
// (its other shown texts, and for the bottom panel what the price allows).
std::pair<std::string, std::string> Describe(const Node& control) {
    std::string label, state;
    std::vector<std::string> texts;
    for (const Text* text : control.GetComponentsInChildren<Text>())
        if (text->isActiveAndEnabled() && !text->text().empty() &&
            std::find(texts.begin(), texts.end(), text->text()) == texts.end())
            texts.push_back(text->text());
    label = texts.empty() ? NodeLabel(control.name()) : texts.front();
    auto add = [&state](const std::string& part) { state += (state.empty() ? "" : ", ") + part; };
    if (const ContentView* view = PanelViewOf(&control)) {
        if (Shown(view->transMax.get()))
            add("at the maximum");
        else {
            if (view->txtCoin && Shown(view->txtCoin->node())) add("price " + view->txtCoin->text());
            if (Shown(view->transGrey.get())) add("not affordable");
            if (view->btnFree && Shown(view->btnFree->node())) add("free with an ad");
        }
        return {label, state};
    }
    for (size_t i = 1; i < texts.size(); ++i) add(texts[i]);
    if (const auto* button = control.GetComponent<Button>(); button && !button->IsInteractable()) add("unavailable");
    return {label, state};
}

// The targets' paths, each made unique by "#N" after the first of a path.
std::vector<std::pair<Node*, std::string>> NamedTargets() {
    std::vector<std::pair<Node*, std::string>> named;
    std::map<std::string, int> seen;
    EventSystem::LayOut();
    for (Node* node : KeyboardFocus::Targets()) {
        std::string path = node->Path();
        if (const int n = seen[path]++; n > 0) path += "#" + std::to_string(n);
        named.emplace_back(node, std::move(path));
    }
    return named;
}
}  // namespace

// The controls a finger could tap now, in reading order, and the lines to
// announce since the last call: {"controls":[{"label","state","path"}..],
// "say":[..]}; valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* railmine_controls() {
    static std::string text;
    if (!s_game || !s_game->drawn) return "null";
    nlohmann::ordered_json controls = nlohmann::ordered_json::array();
    for (const auto& [node, path] : NamedTargets()) {
        const auto [label, state] = Describe(*node);
        controls.push_back({{"label", label}, {"state", state}, {"path", path}});
    }
    text = nlohmann::ordered_json{{"controls", controls}, {"say", Announcements()}}.dump();
    return text.c_str();
}

// Taps the control at `path` (from railmine_controls) at its middle, hit-tested
// and dispatched as a finger's tap is; false when it is no longer there to tap.
extern "C" EMSCRIPTEN_KEEPALIVE bool railmine_tap(const char* path) {
    if (!s_game || !s_game->drawn || !path) return false;
    for (const auto& [node, named] : NamedTargets())
        if (named == path) return KeyboardFocus::Tap(node);
    return false;
}

int main(int argc, char** argv) {
    InstallGameSettings();
    const std::string first = argc > 1 ? argv[1] : "";
    if (argc == 3 && first == "--script") {
        const int status = RunScript(argv[2]);
        emscripten_force_exit(status);
        return status;
    }
    if (argc > 1) {
        std::fputs("railmine: in the page, the only option is --script FILE\n", stderr);
        emscripten_force_exit(2);
        return 2;
    }
    return PlayOnCanvas();
}
