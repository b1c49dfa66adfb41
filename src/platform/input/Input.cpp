/*
 * Collects mouse, touch and key events in a queue as they are fed and applies them together, in
 * feeding order, when BeginFrame runs. Queries therefore see nothing new between two BeginFrame
 * calls, and the state they read is shared and static. Feeding checks values first, so the
 * applying code can use button numbers as array indices directly. A first finger also acts as
 * mouse button 0, which lets code that reads the mouse work with touch.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/services/Log.h"

namespace {
bool Finite(const glm::vec2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool Finished(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
bool ValidButton(int button) { return button >= 0 && button < Input::kMouseButtons; }
// Order does not matter for these tables, since each entry carries its value beside its name.
constexpr EnumMember<TouchPhase> kTouchPhaseNames[] = {
    {TouchPhase::Began, "Began"}, {TouchPhase::Moved, "Moved"},       {TouchPhase::Stationary, "Stationary"},
    {TouchPhase::Ended, "Ended"}, {TouchPhase::Canceled, "Canceled"},
};
constexpr EnumMember<Key> kKeyNames[] = {
    {Key::None, "None"},       {Key::Tab, "Tab"},         {Key::Enter, "Enter"},       {Key::Space, "Space"},
    {Key::Escape, "Escape"},   {Key::Left, "Left"},       {Key::Right, "Right"},       {Key::Up, "Up"},
    {Key::Down, "Down"},       {Key::Digit1, "1"},        {Key::Digit2, "2"},          {Key::Digit3, "3"},
    {Key::Digit4, "4"},        {Key::D, "D"},             {Key::G, "G"},             {Key::M, "M"},               {Key::O, "O"},
    {Key::S, "S"},             {Key::W, "W"},             {Key::Question, "?"},
};
}  // namespace

EnumNames<Key> EnumNamesOf(Key) { return kKeyNames; }
EnumNames<TouchPhase> EnumNamesOf(TouchPhase) { return kTouchPhaseNames; }

bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && s_down[button]; }
bool Input::GetMouseButton(int button) { return ValidButton(button) && s_held[button]; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && s_up[button]; }

Touch Input::GetTouch(int index) {
    // An index out of range logs a warning and gives a default Touch, so a caller should stay
    // below touchCount().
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

// The range check has to happen here, because Apply indexes s_held with the number unchecked.
void Input::FeedMouseButton(int button, bool pressed) {
    if (!ValidButton(button)) {
        Log::Warning("Input: no mouse button " + std::to_string(button) + ", ignored");
        return;
    }
    s_queue.push_back({Fed::Kind::MouseButton, button, pressed, TouchPhase::Moved, {}});
}

void Input::FeedMouseLeave() { s_queue.push_back({Fed::Kind::MouseLeave, 0, false, TouchPhase::Moved, {}}); }

void Input::FeedTouch(int fingerId, TouchPhase phase, const glm::vec2& position) {
    if (!Finite(position)) {
        Log::Warning("Input: position of finger " + std::to_string(fingerId) + " is not a finite number, ignored");
        return;
    }
    s_queue.push_back({Fed::Kind::Touch, fingerId, false, phase, position});
}

bool Input::GetKeyDown(Key key) {
    return std::any_of(s_frameKeys.begin(), s_frameKeys.end(), [&](const KeyInput& k) { return k.key == key; });
}

void Input::FeedKey(Key key, bool shift) {
    if (key == Key::None) {
        Log::Warning("Input: a key the game does not read, ignored");
        return;
    }
    // The queue entry has no field of its own for a key: `id` carries the key and `pressed`
    // carries shift, and Apply unpacks them the same way.
    s_queue.push_back({Fed::Kind::Key, static_cast<int>(key), shift, TouchPhase::Began, {}});
}

// Down and up flags last one frame, so they are cleared here, while s_held carries over until a
// release arrives.
void Input::BeginFrame() {
    std::fill(std::begin(s_down), std::end(s_down), false);
    std::fill(std::begin(s_up), std::end(s_up), false);
    s_frameInputs.clear();
    s_frameKeys.clear();
    // A finished touch stays listed for the frame in which it ended and goes at the start of the
    // next. This must precede the loop below, which would overwrite its phase with Stationary.
    std::erase_if(s_touches, [](const Touch& t) { return Finished(t.phase); });
    for (Touch& t : s_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0);
    }
    // Taking the queue out first means that the loop walks a list nothing else can grow; the clear
    // leaves the moved-from vector definitely empty.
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
            // A repeated press or release changes nothing, so it raises no second down or up flag
            // and no pointer event.
            if (s_held[fed.id] == fed.pressed) return;
            SetMouseButton(fed.id, fed.pressed);
            // Other buttons set their flags but produce no pointer input.
            if (fed.id == 0)
                s_frameInputs.push_back(
                    {kMousePointerId, fed.pressed ? PointerAction::Down : PointerAction::Up, s_mousePosition});
            return;
        // Leaving reports the last known position and does not release held buttons.
        case Fed::Kind::MouseLeave:
            s_frameInputs.push_back({kMousePointerId, PointerAction::Leave, s_mousePosition});
            return;
        case Fed::Kind::Touch: ApplyTouch(fed); return;
        case Fed::Kind::Key: s_frameKeys.push_back({static_cast<Key>(fed.id), fed.pressed}); return;
    }
}

void Input::ApplyTouch(const Fed& fed) {
    // Finished touches are skipped, so a finger lifted earlier in this frame counts as not down.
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
        // Worked out before the new touch is added, which would otherwise make it false.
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
    // Nothing changes, and the position sent along is not used.
    if (fed.phase == TouchPhase::Stationary) return;
    // The delta must be taken before the position is overwritten. Moves within a frame add up: x
    // going 10, 14, 19 gives 4 + 5 = 9.
    active->deltaPosition += fed.position - active->position;
    active->position = fed.position;
    if (primary) s_mousePosition = fed.position;
    if (fed.phase == TouchPhase::Moved) {
        // A touch that began this frame keeps Began even when it also moves, so readers do not
        // miss its start.
        if (active->phase != TouchPhase::Began) active->phase = TouchPhase::Moved;
        s_frameInputs.push_back({fed.id, PointerAction::Move, fed.position});
        return;
    }
    active->phase = fed.phase;
    s_frameInputs.push_back(
        {fed.id, fed.phase == TouchPhase::Ended ? PointerAction::Up : PointerAction::Cancel, fed.position});
    // Fingers still down do not take over as the mouse; the next one to do so must land when no
    // other is down.
    if (primary) {
        s_hasPrimary = false;
        SetMouseButton(0, false);
    }
}

// Flags are only ever set here, so a press and release within one frame leave both down and up
// true with held false.
void Input::SetMouseButton(int button, bool pressed) {
    s_held[button] = pressed;
    (pressed ? s_down : s_up)[button] = true;
}

// Clears held state without reporting releases. A finger still on the screen is then unknown, and
// its later moves are ignored with a warning until it begins again.
void Input::Reset() {
    s_queue.clear();
    s_frameInputs.clear();
    s_frameKeys.clear();
    s_touches.clear();
    s_mousePosition = glm::vec2(0);
    std::fill(std::begin(s_held), std::end(s_held), false);
    std::fill(std::begin(s_down), std::end(s_down), false);
    std::fill(std::begin(s_up), std::end(s_up), false);
    s_hasPrimary = false;
    s_primaryFinger = 0;
}
