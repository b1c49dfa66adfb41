#include "game/ViewLayout.h"

#include <algorithm>

#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"
#include "platform/services/Log.h"
#include "platform/services/Screen.h"
#include "platform/spline/SplinePath.h"
#include "platform/ui/RectTransform.h"
#include "track/BackgroundMgr.h"
#include "track/CameraMgr.h"
#include "track/IncomeTexts.h"
#include "track/LineCtrl.h"
#include "track/LineItemCtrl.h"
#include "ui/base/WindowMgr.h"

namespace {
// The controls that stand over the level, under the main window's "bg". The
// boost countdowns, which hang from the money panel while a boost runs, keep
// their place when hidden too, so that a boost never moves the view.
struct HudPart {
    const char* path;
    bool keptWhenHidden;
};
constexpr HudPart kHud[] = {{"Coin", false},         {"Buttn_map", false},     {"Btn_dragons", false},
                            {"Btn_sound", false},    {"Btn_settings", false},  {"LeftBtn/carvip", false},
                            {"LeftBtn/Boost", true}, {"LeftBtn/Income", true}, {"btnDoubleSpeed", false},
                            {"content", false}};
// The controls along the top of the screen, under which the dig amounts stay.
constexpr const char* kTopBar[] = {"Coin", "Buttn_map", "Btn_dragons", "LeftBtn/Boost", "LeftBtn/Income"};
// World units kept clear round a point of track (a car is 3 long) and round an excavator.
constexpr float kCarRadius = 1.6f;
constexpr float kExcavatorRadius = 2.2f;
constexpr int kTrackSamples = 160;

// Things beyond the track, under the level's background, that the normal view
// shows whole or not at all, never cut by the screen's edge: the dragon's egg
// stand and its price buttons, which belong to the raised view and come near
// the top edge of a view widened for a long route.
constexpr const char* kWholeOrNone[] = {"Dragon/Egg", "Buy"};

// The world corners of a node's shapes and everything under it: the unit
// primitive of each renderer, the rectangle of each world-space canvas part.
void AddCorners(const Node& node, std::vector<glm::vec3>& corners) {
    const glm::mat4& toWorld = node.localToWorld();
    if (const auto* rect = node.GetComponent<RectTransform>()) {
        const Rect r = rect->rect();
        for (const glm::vec2 c : {r.min, r.max, glm::vec2(r.min.x, r.max.y), glm::vec2(r.max.x, r.min.y)})
            corners.emplace_back(toWorld * glm::vec4(c, 0, 1));
    } else if (node.GetComponent<PrimitiveRenderer>()) {
        for (int i = 0; i < 8; ++i)
            corners.emplace_back(toWorld * glm::vec4(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f, 1));
    }
    for (int i = 0; i < node.childCount(); ++i) AddCorners(*node.GetChild(i), corners);
}

std::vector<std::vector<glm::vec3>> WholeOrNoneShapes() {
    std::vector<std::vector<glm::vec3>> shapes;
    const Node* background = BackgroundMgr::Instance().transBg.get();
    if (!background) return shapes;
    for (const char* path : kWholeOrNone)
        if (const Node* node = background->Find(path)) {
            std::vector<glm::vec3> corners;
            AddCorners(*node, corners);
            if (!corners.empty()) shapes.push_back(std::move(corners));
        }
    return shapes;
}

// A control's rectangle with its labels, which hang outside it; a hidden one
// only when `evenHidden`.
std::optional<ScreenBox> BoxOf(Node* node, bool evenHidden) {
    ScreenBox box{glm::vec2(1e9f), glm::vec2(-1e9f)};
    bool any = false;
    auto add = [&](Node* n) {
        auto* rect = evenHidden || n->activeInHierarchy() ? n->GetComponent<RectTransform>() : nullptr;
        const auto screen = rect ? rect->screenRect() : std::nullopt;
        if (!screen) return;
        box.min = glm::min(box.min, screen->min);
        box.max = glm::max(box.max, screen->max);
        any = true;
    };
    add(node);
    for (int i = 0; i < node->childCount(); ++i) add(node->GetChild(i));
    return any ? std::optional<ScreenBox>(box) : std::nullopt;
}

Node* MainWindowBg() {
    BaseWindow* window = WindowMgr::Instance().FindWindow("MainWindow");
    Node* node = window ? window->node() : nullptr;
    return node ? node->Find("bg") : nullptr;
}

std::vector<CameraMgr::RoutePoint> RoutePoints() {
    std::vector<CameraMgr::RoutePoint> points;
    BackgroundMgr& background = BackgroundMgr::Instance();
    LineItemCtrl* route = LineCtrl::CurrentRoute();
    if (!route) return points;
    if (SplinePath* track = route->spline.get())
        for (int i = 0; i < kTrackSamples; ++i)
            points.push_back({track->EvaluatePosition(static_cast<float>(i) / kTrackSamples), kCarRadius});
    // Every excavator the route can hold, shown or not, so that buying one never moves the view.
    for (const auto& excavator : route->excavators)
        if (excavator->ObjGo) points.push_back({excavator->ObjGo->position(), kExcavatorRadius});
    if (background.transInitCar) points.push_back({background.transInitCar->position(), kCarRadius});
    return points;
}
}  // namespace

std::vector<ScreenBox> ViewLayout::HudBoxes() {
    std::vector<ScreenBox> boxes;
    Node* bg = MainWindowBg();
    if (!bg) return boxes;
    for (const HudPart& part : kHud)
        if (Node* node = bg->Find(part.path))
            if (auto box = BoxOf(node, part.keptWhenHidden)) boxes.push_back(*box);
    return boxes;
}

std::optional<float> ViewLayout::TopBarBottom() {
    Node* bg = MainWindowBg();
    if (!bg) return std::nullopt;
    std::optional<float> bottom;
    for (const char* path : kTopBar)
        if (Node* node = bg->Find(path))
            if (auto box = BoxOf(node, true)) bottom = std::min(bottom.value_or(box->min.y), box->min.y);
    return bottom;
}

void ViewLayout::FitWhenChanged(float minSize) {
    const void* route = LineCtrl::CurrentRoute();
    const void* window = WindowMgr::Instance().FindWindow("MainWindow");
    const auto key = std::make_tuple(Screen::width(), Screen::height(), route, window);
    if (key == m_fittedFor) return;
    m_fittedFor = key;
    Fit(minSize);
}

ViewLayout::~ViewLayout() {
    IncomeTexts::Instance().SetCeiling(std::nullopt);
    IncomeTexts::Instance().SetControls({});
}

void ViewLayout::Fit(float minSize) {
    const std::vector<CameraMgr::RoutePoint> points = RoutePoints();
    const std::vector<ScreenBox> boxes = HudBoxes();
    IncomeTexts::Instance().SetCeiling(TopBarBottom());
    std::vector<Rect> controls;
    for (const ScreenBox& box : boxes) controls.push_back({box.min, box.max});
    IncomeTexts::Instance().SetControls(std::move(controls));
    if (points.empty() || boxes.empty()) return;
    if (!CameraMgr::Instance().FitNormalView(points, boxes, minSize, WholeOrNoneShapes()) && !m_warned) {
        m_warned = true;
        Log::Warning("ViewLayout: the route does not fit between the controls on a " +
                     std::to_string(Screen::width()) + " x " + std::to_string(Screen::height()) +
                     " screen; the view stays as it was");
    }
}
