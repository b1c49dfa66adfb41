#pragma once
// Drives frames. One Step(dt) is one frame, in this order:
//   clock -> input (UI pointer events) -> Start of new components -> Update
//   -> the ad network -> routines -> tweens -> physics triggers -> deferred destroys
//   -> the preference store's commit when due
// The headless front-end calls it at a fixed step; the window in real time.

#include <functional>

class Engine {
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;

    static void Step(float dt);
    // One frame as Step steps it, with `update` in place of the input and
    // every component's Update, and `triggers` in place of the physics step:
    // the simulator's fast path, which steps only what decides money and time.
    static void StepFast(float dt, const std::function<void()>& update, const std::function<void()>& triggers);
    // Steps at `step` until `seconds` of unscaled time have passed; returns the frames run.
    static long RunFor(double seconds, float step = kFixedStep);

    // Application focus gained (true) or lost (false); a loss commits the preference store.
    // A front-end calls it when the player can no longer see the game (a
    // hidden or minimised window, a background tab), not for keyboard focus.
    static void SetFocus(bool focus);
    // The game stood still this long in real time without losing the focus
    // (a stall beyond what one drawn frame catches up): the components hear
    // it as time away, already past.
    static void ReportTimeAway(double seconds);

    // Frees the scene and every routine and restarts the clock (tests, shutdown).
    static void Reset();
};
