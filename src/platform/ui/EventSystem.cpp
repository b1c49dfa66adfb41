/*
 * Turns the frame's pointer steps into events on UI nodes and keeps the selection. RunInputPhase
 * drives it: layout comes before the hit tests, Process then updates each pointer's hover, press,
 * drag and click state, and keys run last. Pointers and selection live in one static State, so a
 * press can be matched with a release some frames later. Execute calls the handlers on a single
 * node, while GetEventHandler climbs the ancestors to choose that node.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <map>
#include <typeinfo>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/Visuals.h"
#include "platform/services/Log.h"
#include "platform/services/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace {
struct PointerState {
    PointerEventData data;
    std::vector<Ref<Node>> hovered;  // the entered node and its ancestors
    bool pressed = false;
    bool released = false;  // a finger lifted: forgotten at the next frame
};

struct State {
    // Process holds a reference to an entry while handlers run, and a handler that calls TapAt may
    // add another; std::map keeps the reference valid through that insertion.
    std::map<int, PointerState> pointers;
    Ref<Node> selected;
    // True while select and deselect handlers run, so that they cannot change the selection from
    // within.
    bool selecting = false;
};

State& S() {
    static State state;
    return state;
}

// --- hit test ---

class CanvasHitTest {
public:
    // Scale and screen centre are read once here, as the walk needs them for the corners of many
    // graphics.
    CanvasHitTest(const Canvas& canvas, const glm::vec2& point)
        : m_canvas(canvas),
          m_point(point),
          m_screenSpace(canvas.renderMode() == CanvasRenderMode::ScreenSpace),
          m_scale(canvas.scaleFactor()),
          m_centre(Screen::width() * 0.5f, Screen::height() * 0.5f) {}

    Graphic* Run() {
        Node& root = *m_canvas.node();
        // The walk starts from the identity, so its matrices lead to the canvas node's space, not
        // to world space.
        return Walk(root, glm::mat4(1), ParentRectOf(root));
    }

private:
    // Children lie in front of their parent and later siblings in front of
    // earlier ones, so the walk goes back to front in reverse.
    Graphic* Walk(Node& node, const glm::mat4& canvasFromNode, const Rect& parentRect) {
        // Both types are final: an exact type check is enough, and far cheaper
        // than a cast for every component of every node.
        const RectTransform* rectTransform = nullptr;
        for (const auto& component : node.components()) {
            Component* c = component.get();
            if (c->destroyPending()) continue;
            const std::type_info& type = typeid(*c);
            if (type == typeid(RectTransform))
                rectTransform = static_cast<RectTransform*>(c);
            else if (type == typeid(CanvasGroup) && c->enabled() && !static_cast<CanvasGroup*>(c)->blocksRaycasts())
                return nullptr;
        }
        const Rect rect = rectTransform ? rectTransform->RectInParent(parentRect) : Rect{};
        for (int i = node.childCount() - 1; i >= 0; --i) {
            Node* child = node.GetChild(i);
            if (!child->activeSelf() || child->destroyPending()) continue;
            if (Graphic* hit = Walk(*child, canvasFromNode * LocalMatrix(*child), rect)) return hit;
        }
        // Reached only when no child was hit. Among several graphics on one node the last in the
        // component list wins.
        const auto& components = node.components();
        for (auto it = components.rbegin(); it != components.rend(); ++it) {
            auto* graphic = dynamic_cast<Graphic*>(it->get());
            if (graphic && graphic->enabled() && !graphic->destroyPending() && graphic->raycastTarget() &&
                Covers(canvasFromNode, rect))
                return graphic;
        }
        return nullptr;
    }

    bool Covers(const glm::mat4& canvasFromNode, const Rect& rect) const {
        // The corners go round the outline in order, and each is transformed on its own, so
        // rotated and scaled elements are tested by their true shape.
        const glm::vec2 local[4] = {rect.min, {rect.min.x, rect.max.y}, rect.max, {rect.max.x, rect.min.y}};
        std::array<glm::vec2, 4> screen;
        for (size_t i = 0; i < 4; ++i) {
            const glm::vec4 p = canvasFromNode * glm::vec4(local[i], 0, 1);
            if (m_screenSpace) {
                // On a 1920 x 1080 screen with scale 2, canvas point (100, 50) lands at (960, 540)
                // + (200, 100) = (1160, 640).
                screen[i] = m_centre + glm::vec2(p) * m_scale;  // Canvas::CanvasToScreen without the look-ups
                continue;
            }
            const auto projected = m_canvas.CanvasToScreen(glm::vec3(p));
            // A single corner without a projection rules the whole graphic out.
            if (!projected) return false;
            screen[i] = *projected;
        }
        return QuadContains(screen, m_point);
    }

    const Canvas& m_canvas;
    glm::vec2 m_point;
    bool m_screenSpace;
    float m_scale;
    glm::vec2 m_centre;
};

// --- dispatch ---

// Calls `call` on every enabled component of an active `node` that implements H.
template <class H, class F>
bool Execute(Node* node, F call) {
    if (!node) return false;
    // The targets are gathered before the first call, since a handler may add or remove components
    // and upset a loop over the node's own list.
    std::vector<Ref<Component>> targets;
    for (const auto& c : node->components())
        if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    bool handled = false;
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.get();
        // Checked right before each call, because an earlier handler may have disabled or
        // destroyed this component.
        if (!c || c->destroyPending() || !c->isActiveAndEnabled()) continue;
        call(*dynamic_cast<H*>(c));
        handled = true;
    }
    return handled;
}

// The node itself or its nearest ancestor that handles H.
template <class H>
Node* GetEventHandler(Node* node) {
    for (Node* n = node; n; n = n->parent())
        for (const auto& c : n->components())
            if (dynamic_cast<H*>(c.get()) && !c->destroyPending() && c->isActiveAndEnabled()) return n;
    return nullptr;
}

template <class H, class F>
Node* ExecuteHierarchy(Node* node, F call) {
    // The node is returned even though the event has already been sent, so that Press can remember
    // who took it.
    Node* target = GetEventHandler<H>(node);
    Execute<H>(target, call);
    return target;
}

Node* RaycastNode(const glm::vec2& point) {
    Graphic* hit = EventSystem::Raycast(point);
    return hit ? hit->node() : nullptr;
}

bool Contains(const std::vector<Ref<Node>>& nodes, const Node* node) {
    return std::any_of(nodes.begin(), nodes.end(), [&](const Ref<Node>& r) { return r.get() == node; });
}

// Compares the old and new ancestor chains, so a shared ancestor gets no event. Moving from child
// A to child B of one panel sends exit to A and enter to B, and nothing to the panel.
void UpdateHover(PointerState& p, Node* hit) {
    PointerEventData& d = p.data;
    std::vector<Ref<Node>> chain;
    for (Node* n = hit; n; n = n->parent()) chain.emplace_back(n);
    const std::vector<Ref<Node>> old = std::move(p.hovered);
    // The new chain is stored before the calls, so handlers already see the pointer at its new
    // place. Exits go out before enters.
    p.hovered = chain;
    d.pointerEnter = hit;
    for (const Ref<Node>& ref : old)
        if (Node* n = ref.get(); n && !Contains(chain, n))
            Execute<IPointerExitHandler>(n, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    for (const Ref<Node>& ref : chain)
        if (Node* n = ref.get(); n && !Contains(old, n))
            Execute<IPointerEnterHandler>(n, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
}

void Press(PointerState& p, Node* hit) {
    PointerEventData& d = p.data;
    d.pressPosition = d.position;
    d.eligibleForClick = true;
    // Pressing anything but the selected object (or a node that handles
    // nothing of selection) ends the selection; a button selects itself.
    if (GetEventHandler<ISelectHandler>(hit) != S().selected.get()) EventSystem::SetSelectedGameObject(nullptr);
    // Read again after the possible deselection, so the down handlers see the selection as it now
    // is.
    d.selectedObject = S().selected;
    Node* press = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // A control that handles clicks but not presses still has to be remembered, or Release could
    // not match the click to it.
    if (!press) press = GetEventHandler<IPointerClickHandler>(hit);
    d.pointerPress = press;
    d.rawPointerPress = hit;
    // The drag target is fixed at the press, so it goes on getting drags after the pointer has
    // left it.
    d.pointerDrag = GetEventHandler<IDragHandler>(hit);
    p.pressed = true;
}

void Release(PointerState& p, Node* hit, bool click) {
    PointerEventData& d = p.data;
    d.selectedObject = S().selected;
    Node* press = d.pointerPress.get();
    // The up event goes to the node that took the press, wherever the pointer is now.
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // The click handler under the release point must be the pressed node: sliding off a button
    // gives no click, but sliding from its label to its icon does. A handler can also prevent the
    // click by clearing eligibleForClick in the data it is passed.
    if (click && press && d.eligibleForClick && GetEventHandler<IPointerClickHandler>(hit) == press)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    // Cleared only after the events, so that their handlers can still read the press.
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    p.pressed = false;
}

// The mouse gone from over the UI: it leaves what it hovered, a press it held
// ends without a click, and the pointer is forgotten at the next frame.
void Leave(const PointerInput& input) {
    const auto it = S().pointers.find(input.pointerId);
    if (it == S().pointers.end()) return;
    PointerState& p = it->second;
    // Cleared first, so that IsPointerOverGameObject already says no inside the up and exit
    // handlers.
    p.data.pointerCurrentRaycast = nullptr;
    if (p.pressed) Release(p, nullptr, false);
    UpdateHover(p, nullptr);
    p.released = true;
}

void Process(const PointerInput& input) {
    if (input.action == PointerAction::Leave) return Leave(input);
    // Must be asked before the next line, where operator[] creates the missing entry.
    const bool fresh = !S().pointers.contains(input.pointerId);
    PointerState& p = S().pointers[input.pointerId];
    PointerEventData& d = p.data;
    d.pointerId = input.pointerId;
    // A new pointer has no earlier position to measure from, so its first delta is zero. The
    // subtraction has to come before the position is overwritten.
    d.delta = fresh ? glm::vec2(0) : input.position - d.position;
    d.position = input.position;
    d.selectedObject = S().selected;
    Node* hit = RaycastNode(input.position);
    d.pointerCurrentRaycast = hit;
    switch (input.action) {
        case PointerAction::Down:
            // Hover goes first, so a finger's enter event precedes its down event.
            UpdateHover(p, hit);
            Press(p, hit);
            return;
        case PointerAction::Move:
            UpdateHover(p, hit);
            // A step without movement sends no drag, and a press with no drag handler leaves
            // pointerDrag null, which Execute ignores.
            if (p.pressed && d.delta != glm::vec2(0))
                Execute<IDragHandler>(d.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
            return;
        case PointerAction::Leave: return;
        case PointerAction::Up:
        case PointerAction::Cancel:
            // Up and click are sent before a finger's exit events; a cancelled press gets its up
            // event but no click.
            Release(p, hit, input.action == PointerAction::Up);
            if (input.pointerId != Input::kMousePointerId) {
                UpdateHover(p, nullptr);  // a lifted finger is over nothing
                p.released = true;
            }
            return;
    }
}
}  // namespace

Graphic* EventSystem::Raycast(const glm::vec2& screenPoint) {
    for (Canvas* canvas : Canvas::RootCanvasesFrontToBack())
        if (Graphic* hit = CanvasHitTest(*canvas, screenPoint).Run()) return hit;
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    const auto it = S().pointers.find(pointerId);
    // A lifted finger keeps its entry and last hit until the next input phase, so the game can
    // still ask about it in the frame of the release.
    return it != S().pointers.end() && it->second.data.pointerCurrentRaycast.get() != nullptr;
}

Node* EventSystem::currentSelectedGameObject() { return S().selected.get(); }

void EventSystem::SetSelectedGameObject(Node* node) {
    State& s = S();
    if (s.selecting) {
        Log::Warning("EventSystem: a select or deselect handler changed the selection, ignored");
        return;
    }
    // Selecting the selected node again sends no events.
    if (s.selected.get() == node) return;
    s.selecting = true;
    BaseEventData data;
    data.selectedObject = s.selected;
    Execute<IDeselectHandler>(s.selected.get(), [&](IDeselectHandler& h) { h.OnDeselect(data); });
    // Changes between the two calls: a deselect handler still finds the old node selected, a
    // select handler the new one.
    s.selected = node;
    data.selectedObject = node;
    Execute<ISelectHandler>(node, [&](ISelectHandler& h) { h.OnSelect(data); });
    s.selecting = false;
}

void EventSystem::TapAt(const glm::vec2& screenPoint) {
    // These steps bypass Input::pointerInputs and use a pointer id of their own, so the state of
    // the mouse and fingers stays as it is. As for a finger, the entry is dropped at the next
    // input phase.
    Process({Input::kKeyboardPointerId, PointerAction::Down, screenPoint});
    Process({Input::kKeyboardPointerId, PointerAction::Up, screenPoint});
}

void EventSystem::LayOut() {
    for (Canvas* canvas : Canvas::RootCanvasesFrontToBack()) canvas->UpdateLayout();
}

void EventSystem::RunInputPhase() {
    Input::BeginFrame();
    // Entries marked in the last frame go before new steps are processed, so a reused id starts
    // fresh with a zero delta.
    std::erase_if(S().pointers, [](const auto& entry) { return entry.second.released; });
    // With nothing shown and no pointer to hit anything, nobody reads the layout this frame.
    if (Visuals::shown() || !Input::pointerInputs().empty() || !Input::keyInputs().empty() || !S().pointers.empty())
        LayOut();
    for (const PointerInput& input : Input::pointerInputs()) Process(input);
    // The UI may have moved under a mouse that did not.
    if (auto mouse = S().pointers.find(Input::kMousePointerId);
        mouse != S().pointers.end() && !mouse->second.released) {
        Node* hit = RaycastNode(mouse->second.data.position);
        mouse->second.data.pointerCurrentRaycast = hit;
        UpdateHover(mouse->second, hit);
    }
    // Keys come after the pointer steps, so they act on the focus and selection those steps left.
    KeyboardFocus::RunKeys();
}

void EventSystem::Reset() {
    // Drops pointers and selection without sending exit, up or deselect events.
    S() = State{};
    KeyboardFocus::Reset();
    Input::Reset();
    Canvas::ResetWorldToScreen();
}
