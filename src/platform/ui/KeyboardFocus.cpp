/*
 * Moves a focus among the clickable controls by key, taps the focused one and draws a ring round
 * it. Candidates are collected afresh for each move: a control counts only if a hit test at its
 * centre leads back to it, so covered, disabled and off-screen ones drop out. Tab follows reading
 * order, while arrows pick by distance and direction. A tap is sent through EventSystem::TapAt, so
 * a key press takes the same path as a finger. RunKeys handles the frame's keys and then places
 * the ring, relying on the layout being up to date.
 */
#include "platform/ui/KeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/scene/Node.h"
#include "platform/services/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace {
// In front of every layer of the game's UI.
constexpr int kRingSortingOrder = 10000;

struct State {
    Ref<Node> focused;
    // Whether the ring is wanted; PlaceRing shows it only while the focused control can also be
    // reached.
    bool ringShown = false;
    std::optional<glm::vec2> lastCentre;  // of the control focused last, for an arrow from a control gone
    Ref<Node> ring;
    KeyboardFocus::KeyHandler handler;
};

State& S() {
    static State state;
    return state;
}

bool Usable(const Component& c) { return !c.destroyPending() && c.isActiveAndEnabled(); }

// Whether the node takes clicks of its own now: a button only while interactable.
bool TakesClicks(const Node& node) {
    for (const auto& c : node.components()) {
        if (!Usable(*c) || !dynamic_cast<IPointerClickHandler*>(c.get())) continue;
        // A button that is not interactable is passed over, but another click handler on the same
        // node can still make it count.
        if (const auto* button = dynamic_cast<const Button*>(c.get()); button && !button->IsInteractable()) continue;
        return true;
    }
    return false;
}

// The node a click that hits `hit` goes to, as the event system sends it.
const Node* ClickHandlerOf(const Node* hit) {
    for (const Node* n = hit; n; n = n->parent())
        for (const auto& c : n->components())
            if (Usable(*c) && dynamic_cast<IPointerClickHandler*>(c.get())) return n;
    return nullptr;
}

std::optional<Rect> ScreenRectOf(const Node& node) {
    const auto* rect = node.GetComponent<RectTransform>();
    return rect ? rect->screenRect() : std::nullopt;
}

bool OnScreen(const glm::vec2& p) {
    // The upper bounds are exclusive: on a screen 1920 wide, x = 1920 is already outside.
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(Screen::width()) &&
           p.y < static_cast<float>(Screen::height());
}

// The middle of a control that a tap there would reach.
std::optional<glm::vec2> ReachableCentre(const Node& node) {
    // The cheap checks come before the hit test, which walks the canvases and runs for each
    // candidate.
    if (!node.activeInHierarchy() || node.destroyPending() || !TakesClicks(node)) return std::nullopt;
    const auto rect = ScreenRectOf(node);
    if (!rect) return std::nullopt;
    const glm::vec2 centre = (rect->min + rect->max) * 0.5f;
    if (!OnScreen(centre)) return std::nullopt;
    const Graphic* hit = EventSystem::Raycast(centre);
    // The hit is often a child such as a label, so the comparison is with the node its click would
    // climb to. Anything else in front of the centre makes the control unreachable.
    if (!hit || ClickHandlerOf(hit->node()) != &node) return std::nullopt;
    return centre;
}

// Holds a plain node pointer, so a list of targets is for use at once and not for keeping across
// frames.
struct Target {
    Node* node;
    glm::vec2 centre;
    float halfHeight;
};

void Collect(Node& node, std::vector<Target>& out) {
    // An inactive node hides its whole subtree, whereas an active one that is no target itself
    // still has its children searched.
    if (!node.activeSelf() || node.destroyPending()) return;
    if (const auto centre = ReachableCentre(node)) {
        const auto rect = ScreenRectOf(node);
        out.push_back({&node, *centre, rect->size().y * 0.5f});
    }
    for (Node* child : node.children()) Collect(*child, out);
}

// Rows from the top of the screen, each from the left: a control joins the
// row of the one above it when its middle is within that one's height.
std::vector<Target> InReadingOrder(std::vector<Target> targets) {
    // Screen y grows upwards, so descending order runs from the top.
    std::stable_sort(targets.begin(), targets.end(),
                     [](const Target& a, const Target& b) { return a.centre.y > b.centre.y; });
    std::vector<Target> ordered;
    for (size_t start = 0; start < targets.size();) {
        size_t end = start + 1;
        // Rows are measured from their topmost control, not from neighbour to neighbour, so a
        // slanting line of controls cannot chain into one row. With a half height of 20 at y 500,
        // a control at 485 joins the row and one at 470 starts the next.
        while (end < targets.size() &&
               targets[start].centre.y - targets[end].centre.y <= std::max(targets[start].halfHeight, 1.0f))
            ++end;
        std::stable_sort(targets.begin() + static_cast<long>(start), targets.begin() + static_cast<long>(end),
                         [](const Target& a, const Target& b) { return a.centre.x < b.centre.x; });
        ordered.insert(ordered.end(), targets.begin() + static_cast<long>(start),
                       targets.begin() + static_cast<long>(end));
        start = end;
    }
    return ordered;
}

std::vector<Target> AllTargets() {
    std::vector<Target> targets;
    for (Canvas* canvas : Canvas::RootCanvasesFrontToBack()) Collect(*canvas->node(), targets);
    return InReadingOrder(std::move(targets));
}

int IndexOf(const std::vector<Target>& targets, const Node* node) {
    for (size_t i = 0; i < targets.size(); ++i)
        if (targets[i].node == node) return static_cast<int>(i);
    return -1;
}

// The nearest target that lies `direction` of `from`: first among those
// within 45 degrees of that way, else among any ahead; a step across counts
// twice a step straight on.
Node* Nearest(const std::vector<Target>& targets, const glm::vec2& from, const glm::vec2& direction,
              const Node* except) {
    for (const bool inCone : {true, false}) {
        Node* best = nullptr;
        float bestScore = 0;
        for (const Target& t : targets) {
            if (t.node == except) continue;
            const glm::vec2 d = t.centre - from;
            const float along = glm::dot(d, direction);
            // The size of the 2D cross product with a unit direction is the distance sideways from
            // the line of travel.
            const float across = std::abs(d.x * direction.y - d.y * direction.x);
            // Controls level with the start or behind it are never taken; the first pass also
            // drops those further across than along.
            if (along <= 0.5f || (inCone && across > along)) continue;
            // Going right, a control 100 ahead and 30 across scores 160 and loses to one 150
            // straight ahead, which scores 150.
            const float score = along + 2.0f * across;
            if (!best || score < bestScore) {
                best = t.node;
                bestScore = score;
            }
        }
        if (best) return best;
    }
    return nullptr;
}

void Move(const KeyInput& key) {
    State& s = S();
    const std::vector<Target> targets = AllTargets();
    if (targets.empty()) return;
    // This is -1 when nothing is focused or the focused control can no longer be reached.
    const int at = IndexOf(targets, s.focused.get());
    const int n = static_cast<int>(targets.size());
    Node* next = nullptr;
    if (key.key == Key::Tab) {
        if (at < 0)
            next = targets[key.shift ? n - 1 : 0].node;
        else
            next = targets[(at + (key.shift ? n - 1 : 1)) % n].node;
    } else if (at < 0 && !s.lastCentre) {
        next = targets.front().node;
    } else {
        const glm::vec2 direction = key.key == Key::Left    ? glm::vec2(-1, 0)
                                    : key.key == Key::Right ? glm::vec2(1, 0)
                                    : key.key == Key::Up    ? glm::vec2(0, 1)
                                                            : glm::vec2(0, -1);
        // The earlier branch took the case with neither a current target nor a last centre, so
        // lastCentre has a value here.
        const glm::vec2 from = at >= 0 ? targets[static_cast<size_t>(at)].centre : *s.lastCentre;
        next = Nearest(targets, from, direction, at >= 0 ? targets[static_cast<size_t>(at)].node : nullptr);
        // Nothing further that way: the focus stays, and shows.
        if (!next) next = at >= 0 ? targets[static_cast<size_t>(at)].node : nullptr;
        // Reached when the old control is gone and nothing lies that way from its last place.
        if (!next) next = targets.front().node;
    }
    KeyboardFocus::Focus(next);
}

Node* MakeRing() {
    Node* root = Node::Create("KeyboardFocusRing");
    root->set_keepAlive(true);
    Canvas* canvas = root->AddComponent<Canvas>();
    canvas->set_sortingOrder(kRingSortingOrder);
    Node* ring = Node::Create("Ring", root);
    auto* rect = ring->AddComponent<RectTransform>();
    // With anchors and pivot in the middle, the anchored position is the offset from the canvas
    // centre, which is what PlaceRing sets.
    rect->set_anchorMin(glm::vec2(0.5f));
    rect->set_anchorMax(glm::vec2(0.5f));
    rect->set_pivot(glm::vec2(0.5f));
    auto* image = ring->AddComponent<Image>();
    image->set_sprite(KeyboardFocus::kRingSprite);
    image->set_type(ImageType::Sliced);
    image->set_border(glm::vec4(KeyboardFocus::kRingBorder));
    // The ring lies in front of the control it surrounds; as a raycast target it would take the
    // hit at the centre and make that control unreachable.
    image->set_raycastTarget(false);
    ring->SetActive(false);
    return ring;
}

// The ring round the focused control, where it is this frame.
void PlaceRing() {
    State& s = S();
    Node* focused = s.focused.get();
    const bool show = s.ringShown && focused && KeyboardFocus::IsTarget(focused);
    // The ring is not built until it is first to be shown.
    if (!show && !s.ring) return;
    if (!s.ring) s.ring = MakeRing();
    Node* ring = s.ring.get();
    const auto rect = show ? ScreenRectOf(*focused) : std::nullopt;
    ring->SetActive(rect.has_value());
    if (!rect) return;
    // The ring's canvas has no scaler: a canvas unit is a screen pixel, and its origin the screen's middle.
    const glm::vec2 screenCentre(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f);
    auto* ringRect = ring->GetComponent<RectTransform>();
    ringRect->set_sizeDelta(rect->size() + glm::vec2(2 * KeyboardFocus::kRingMargin));
    // On a 1920 x 1080 screen, a control from (900, 500) to (1020, 540) has its centre at (960,
    // 520), so the ring goes to (0, -20).
    ringRect->set_anchoredPosition((rect->min + rect->max) * 0.5f - screenCentre);
}
}  // namespace

std::vector<Node*> KeyboardFocus::Targets() {
    std::vector<Node*> nodes;
    for (const Target& t : AllTargets()) nodes.push_back(t.node);
    return nodes;
}

bool KeyboardFocus::IsTarget(const Node* control) { return control && ReachableCentre(*control).has_value(); }

Node* KeyboardFocus::focused() {
    Node* node = S().focused.get();
    // An unreachable control reads as no focus, but stays stored and counts again once it can be
    // reached.
    return IsTarget(node) ? node : nullptr;
}

void KeyboardFocus::Focus(Node* control) {
    State& s = S();
    s.focused = control;
    s.ringShown = control != nullptr;
    if (control)
        if (const auto centre = ReachableCentre(*control)) s.lastCentre = *centre;
    PlaceRing();
}

bool KeyboardFocus::ringShown() {
    const Node* ringNode = S().ring.get();
    // Reports the ring node's actual state, not the wish held in State.
    return ringNode && ringNode->activeSelf();
}

Node* KeyboardFocus::ring() { return S().ring.get(); }

// True means that a tap was sent, not that the control received it: the tap goes to whatever is in
// front at that point.
bool KeyboardFocus::Tap(const Node* control) {
    if (!control || !control->activeInHierarchy()) return false;
    const auto rect = ScreenRectOf(*control);
    if (!rect) return false;
    const glm::vec2 centre = (rect->min + rect->max) * 0.5f;
    if (!OnScreen(centre)) return false;
    EventSystem::TapAt(centre);
    return true;
}

void KeyboardFocus::SetKeyHandler(KeyHandler handler) { S().handler = std::move(handler); }

void KeyboardFocus::RunKeys() {
    State& s = S();
    // A finger or the mouse going down puts the ring away.
    for (const PointerInput& input : Input::pointerInputs())
        if (input.action == PointerAction::Down && input.pointerId != Input::kKeyboardPointerId) s.ringShown = false;
    for (const KeyInput& key : Input::keyInputs()) {
        switch (key.key) {
            case Key::Tab:
            case Key::Left:
            case Key::Right:
            case Key::Up:
            case Key::Down: Move(key); break;
            case Key::Enter:
            case Key::Space:
                if (Node* control = focused()) {
                    s.ringShown = true;
                    // focused() has just found a reachable centre, so the value is there. It is
                    // stored before the tap, whose handlers may remove the control.
                    s.lastCentre = *ReachableCentre(*control);
                    Tap(control);
                }
                break;
            default:
                if (s.handler) s.handler(key);
                break;
        }
    }
    // Runs without any key as well, so the ring follows a moving control, and once more after
    // ringShown is cleared, to hide it.
    if (s.ringShown || (s.ring && s.ring->activeSelf())) PlaceRing();
}

void KeyboardFocus::Reset() {
    State& s = S();
    s.focused = nullptr;
    s.ringShown = false;
    s.lastCentre.reset();
    s.ring = nullptr;  // its node goes with the scene
    s.handler = nullptr;
}
