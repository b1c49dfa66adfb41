#pragma once
// The UI's pointer event dispatch and selection.
//
// Each frame's input phase (the start of Engine::Step) lays out the canvases,
// then turns the pointer steps of the frame (Input::pointerInputs) into
// events: every step hit-tests the canvases, front-most canvas first and
// within it the front-most element first, and only that one graphic is hit.
// The events go to the hit node or bubble up to the first ancestor that
// handles them (see PointerEvents.h). With a mouse, the pointer under it is
// hit-tested again each frame, so enter and exit follow elements that move.
//
// A press that hits no UI is left to the game, which reads Input and asks
// IsPointerOverGameObject before it ray-casts into the scene.

#include <glm/glm.hpp>

#include "platform/input/Input.h"

class Graphic;
class Node;

class EventSystem {
public:
    // The front-most graphic under a screen point, or null.
    static Graphic* Raycast(const glm::vec2& screenPoint);

    // Whether the pointer (the mouse or a finger down this frame) is over a UI element.
    static bool IsPointerOverGameObject(int pointerId = Input::kMousePointerId);

    static Node* currentSelectedGameObject();
    // Deselects the current object, then selects `node` (null selects nothing).
    static void SetSelectedGameObject(Node* node);

    // A press and a release at a screen point, hit-tested and sent as a
    // finger's tap there is, as the pointer Input::kKeyboardPointerId: how a
    // key taps a control (KeyboardFocus).
    static void TapAt(const glm::vec2& screenPoint);

    // Lays every canvas out. The input phase does it each frame while visuals
    // are shown or a pointer is about; whoever computes a point to press on a
    // control from its rectangle does it first.
    static void LayOut();

    // Engine only: input state, layout, the frame's pointer events, then its
    // keys (KeyboardFocus::RunKeys).
    static void RunInputPhase();
    static void Reset();
};
