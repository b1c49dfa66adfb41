#pragma once
// Playing with the keyboard: a focus that Tab, Shift+Tab and the arrow keys
// move over the controls a finger could tap, drawn as a ring round the one
// focused, and Enter or Space tapping it. A keyboard tap is a tap: a press and
// a release at the middle of the control, hit-tested and dispatched as a
// finger's are (pointer Input::kKeyboardPointerId), so a window in front, a
// grey cover over a button or a group that blocks input decide as they would
// for a finger, and the rules hear one input whichever way it came.
//
// A control can take the focus when it handles clicks (an interactable
// Button, or another click handler such as a cover that answers taps), its
// middle lies on the screen, and a tap there reaches it: so the controls of
// the front window are reachable and those under its backdrop are not.
// Tab goes in reading order (rows from the top, each from the left) and wraps;
// an arrow goes to the nearest control that way. The ring shows from the
// first key that moves the focus until a pointer goes down; the focus stays
// where it was, and Tab goes on from it.
//
// The game's own keys (hotkeys) are a handler it installs: it is asked about
// every key that is not Tab, an arrow, Enter or Space, and taps what it likes
// through Tap(). Runs in the input phase, after the frame's pointer events.

#include <functional>
#include <vector>

#include "platform/input/Input.h"

class Node;

class KeyboardFocus {
public:
    // The sprite of the ring (nine-sliced, kRingBorder pixels each side) and
    // how far it stands outside the control, in screen pixels.
    static constexpr const char* kRingSprite = "Atlas/UI/focus_ring";
    static constexpr float kRingBorder = 20;
    static constexpr float kRingMargin = 6;

    // The controls the keyboard can reach now, in reading order.
    static std::vector<Node*> Targets();
    // Whether `control` is one of them.
    static bool IsTarget(const Node* control);

    // The focused control: null when none, or when it can no longer be reached.
    static Node* focused();
    // Focuses `control` (a target) and shows the ring; null clears the focus.
    static void Focus(Node* control);
    // Whether the ring is drawn round the focused control.
    static bool ringShown();
    // The ring's node, once made.
    static Node* ring();

    // A tap at the middle of `control`, as a finger's; false (and nothing
    // sent) when no middle of it lies on the screen.
    static bool Tap(const Node* control);

    // Asked first about each of the game's keys; true when it took the key.
    using KeyHandler = std::function<bool(const KeyInput&)>;
    static void SetKeyHandler(KeyHandler handler);

    // Engine only: the frame's keys, then the ring's place.
    static void RunKeys();
    static void Reset();
};
