#pragma once
// Pointer and touch state of the current frame, as the game reads it, and the
// feed through which the front-end (the window or the headless driver) hands
// over what happened between frames.
//
// Fed events are queued and applied in order at the start of the next frame
// (Engine::Step's input phase), so a whole frame sees one state: a press and
// a release fed between the same two frames are both "this frame".
// Positions are screen pixels with the origin at the bottom left.
// Touches also drive the mouse state: the first finger down acts as the left
// mouse button, so code that reads the mouse works on a touch screen.
// Keys are the few the game is played with (Tab, Enter, the arrows, its
// hotkeys), fed as they go down; the UI's keyboard focus (KeyboardFocus.h)
// turns them into taps on its controls.

#include <glm/glm.hpp>
#include <vector>

#include "platform/services/EnumNames.h"

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
EnumNames<TouchPhase> EnumNamesOf(TouchPhase);

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0};
    glm::vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

// The keys the game reads; the front-end names the others None and drops them.
enum class Key {
    None = 0,
    Tab, Enter, Space, Escape, Left, Right, Up, Down,
    Digit1, Digit2, Digit3, Digit4,
    D, G, M, O, S, W,
    Question,  // "?", or F1 where a layout has it on no key of its own
};
EnumNames<Key> EnumNamesOf(Key);

// A key that went down, in the order fed; `shift` held with it.
struct KeyInput {
    Key key;
    bool shift;
};

// One pointer step for the UI, in the order it was fed: the mouse (id
// kMousePointerId, left button) or one finger. Leave: the mouse is over
// nothing any more (it left the window, or the driver lifted its finger).
enum class PointerAction { Down, Move, Up, Cancel, Leave };
struct PointerInput {
    int pointerId;
    PointerAction action;
    glm::vec2 position;
};

class Input {
public:
    static constexpr int kMousePointerId = -1;
    static constexpr int kMouseButtons = 3;  // left, right, middle
    // The pointer a keyboard tap on a control is sent as (KeyboardFocus.h).
    static constexpr int kKeyboardPointerId = -2;

    // The current frame.
    static bool GetMouseButtonDown(int button);  // pressed this frame
    static bool GetMouseButton(int button);      // held at the end of the input phase
    static bool GetMouseButtonUp(int button);    // released this frame
    static glm::vec2 mousePosition() { return s_mousePosition; }
    static int touchCount() { return static_cast<int>(s_touches.size()); }
    // Touches in the order their fingers went down; one that ended this frame
    // is still listed, with phase Ended or Canceled. Index out of range: a
    // default touch and a warning.
    static Touch GetTouch(int index);
    // The pointer steps applied this frame, for the UI's event dispatch.
    static const std::vector<PointerInput>& pointerInputs() { return s_frameInputs; }
    // The keys that went down this frame, in order; a key held down and
    // repeating by itself is not fed again.
    static const std::vector<KeyInput>& keyInputs() { return s_frameKeys; }
    static bool GetKeyDown(Key key);

    // The feed; a non-finite position, an unknown button or a finger that is
    // not down (or already down) is refused with a warning.
    static void FeedMouseMove(const glm::vec2& position);
    static void FeedMouseButton(int button, bool pressed);
    // The mouse leaves: the UI forgets its pointer after this frame, as it
    // forgets a lifted finger, and hit-tests nothing for it until it moves again.
    static void FeedMouseLeave();
    static void FeedTouch(int fingerId, TouchPhase phase, const glm::vec2& position);
    // A key going down; Key::None is refused with a warning.
    static void FeedKey(Key key, bool shift = false);

    // Engine only.
    static void BeginFrame();
    static void Reset();

private:
    struct Fed {
        enum class Kind { MouseMove, MouseButton, MouseLeave, Touch, Key } kind;
        int id;  // button or finger
        bool pressed;
        TouchPhase phase;
        glm::vec2 position;
    };
    static void Apply(const Fed& fed);
    static void ApplyTouch(const Fed& fed);
    static void SetMouseButton(int button, bool pressed);

    static inline std::vector<Fed> s_queue;
    static inline std::vector<PointerInput> s_frameInputs;
    static inline std::vector<KeyInput> s_frameKeys;
    static inline std::vector<Touch> s_touches;
    static inline glm::vec2 s_mousePosition{0};
    static inline bool s_held[kMouseButtons] = {};
    static inline bool s_down[kMouseButtons] = {};
    static inline bool s_up[kMouseButtons] = {};
    static inline int s_primaryFinger = 0;
    static inline bool s_hasPrimary = false;
};
