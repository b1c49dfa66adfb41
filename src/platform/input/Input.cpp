#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/services/Log.h"

namespace {
bool Finite(const glm::vec2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool Finished(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
bool ValidButton(int button) { return button >= 0 && button < Input::kMouseButtons; }
constexpr EnumMember<TouchPhase> kTouchPhaseNames[] = {
    {TouchPhase::Began, "Began"}, {TouchPhase::Moved, "Moved"},       {TouchPhase::Stationary, "Stationary"},
    {TouchPhase::Ended, "Ended"}, {TouchPhase::Canceled, "Canceled"},
};
}  // namespace

EnumNames<TouchPhase> EnumNamesOf(TouchPhase) { return kTouchPhaseNames; }

bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && s_down[button]; }
bool Input::GetMouseButton(int button) { return ValidButton(button) && s_held[button]; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && s_up[button]; }

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) {
        Log::Warning("Input: no touch at index " + std::to_string(index));
        return {};
    }
    return s_touches[static_cast<size_t>(index)];
}

void Input::FeedMouseMove(const glm::vec2& position) {
    if (!Finite(position)) {
        Log::Warning("Input: mouse position is not a finite number, ignored");
        return;
    }
    s_queue.push_back({Fed::Kind::MouseMove, 0, false, TouchPhase::Moved, position});
}

void Input::FeedMouseButton(int button, bool pressed) {
    if (!ValidButton(button)) {
        Log::Warning("Input: no mouse button " + std::to_string(button) + ", ignored");
        return;
    }
    s_queue.push_back({Fed::Kind::MouseButton, button, pressed, TouchPhase::Moved, {}});
}

void Input::FeedTouch(int fingerId, TouchPhase phase, const glm::vec2& position) {
    if (!Finite(position)) {
        Log::Warning("Input: position of finger " + std::to_string(fingerId) + " is not a finite number, ignored");
        return;
    }
    s_queue.push_back({Fed::Kind::Touch, fingerId, false, phase, position});
}

void Input::BeginFrame() {
    std::fill(std::begin(s_down), std::end(s_down), false);
    std::fill(std::begin(s_up), std::end(s_up), false);
    s_frameInputs.clear();
    std::erase_if(s_touches, [](const Touch& t) { return Finished(t.phase); });
    for (Touch& t : s_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0);
    }
    const std::vector<Fed> queue = std::move(s_queue);
    s_queue.clear();
    for (const Fed& fed : queue) Apply(fed);
}

void Input::Apply(const Fed& fed) {
    switch (fed.kind) {
        case Fed::Kind::MouseMove:
            s_mousePosition = fed.position;
            s_frameInputs.push_back({kMousePointerId, PointerAction::Move, fed.position});
            return;
        case Fed::Kind::MouseButton:
            if (s_held[fed.id] == fed.pressed) return;
            SetMouseButton(fed.id, fed.pressed);
            if (fed.id == 0)
                s_frameInputs.push_back(
                    {kMousePointerId, fed.pressed ? PointerAction::Down : PointerAction::Up, s_mousePosition});
            return;
        case Fed::Kind::Touch: ApplyTouch(fed); return;
    }
}

void Input::ApplyTouch(const Fed& fed) {
    auto active = std::find_if(s_touches.begin(), s_touches.end(),
                               [&](const Touch& t) { return t.fingerId == fed.id && !Finished(t.phase); });
    const std::string finger = "Input: finger " + std::to_string(fed.id);
    if (fed.phase == TouchPhase::Began) {
        if (active != s_touches.end()) {
            Log::Warning(finger + " is already down, ignored");
            return;
        }
        // A finger lifted earlier in this frame may come down again.
        std::erase_if(s_touches, [&](const Touch& t) { return t.fingerId == fed.id; });
        const bool first = s_touches.empty() || std::all_of(s_touches.begin(), s_touches.end(),
                                                            [](const Touch& t) { return Finished(t.phase); });
        s_touches.push_back({fed.id, fed.position, glm::vec2(0), TouchPhase::Began});
        s_frameInputs.push_back({fed.id, PointerAction::Down, fed.position});
        if (first && !s_hasPrimary) {
            s_hasPrimary = true;
            s_primaryFinger = fed.id;
            s_mousePosition = fed.position;
            SetMouseButton(0, true);
        }
        return;
    }
    if (active == s_touches.end()) {
        Log::Warning(finger + " is not down, " + EnumName(fed.phase) + " ignored");
        return;
    }
    const bool primary = s_hasPrimary && s_primaryFinger == fed.id;
    if (fed.phase == TouchPhase::Stationary) return;
    active->deltaPosition += fed.position - active->position;
    active->position = fed.position;
    if (primary) s_mousePosition = fed.position;
    if (fed.phase == TouchPhase::Moved) {
        if (active->phase != TouchPhase::Began) active->phase = TouchPhase::Moved;
        s_frameInputs.push_back({fed.id, PointerAction::Move, fed.position});
        return;
    }
    active->phase = fed.phase;
    s_frameInputs.push_back(
        {fed.id, fed.phase == TouchPhase::Ended ? PointerAction::Up : PointerAction::Cancel, fed.position});
    if (primary) {
        s_hasPrimary = false;
        SetMouseButton(0, false);
    }
}

void Input::SetMouseButton(int button, bool pressed) {
    s_held[button] = pressed;
    (pressed ? s_down : s_up)[button] = true;
}

void Input::Reset() {
    s_queue.clear();
    s_frameInputs.clear();
    s_touches.clear();
    s_mousePosition = glm::vec2(0);
    std::fill(std::begin(s_held), std::end(s_held), false);
    std::fill(std::begin(s_down), std::end(s_down), false);
    std::fill(std::begin(s_up), std::end(s_up), false);
    s_hasPrimary = false;
    s_primaryFinger = 0;
}
