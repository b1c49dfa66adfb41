#pragma once
// Drives frames. One Step(dt) is one frame, in this order:
//   clock -> input (UI pointer events) -> Start of new components -> Update
//   -> the installed services (the game's ad network) -> routines -> tweens
//   -> physics triggers -> deferred destroys -> the preference store's commit when due
// The headless front-end calls it at a fixed step; the window in real time.

#include <functional>
#include <string>
#include <string_view>

// A service that the game installs in the frame (the ad network): stepped
// once a frame after the components' Updates and before the routines, in the
// order installed, and reset with the engine.
struct FrameService {
    std::string name;
    std::function<void(float dt)> step;
    std::function<void()> reset;  // may be empty
};

class Engine {
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;

    // Installs a service in the frame; one already installed under the same name is replaced in its place.
    static void Install(FrameService service);
    static void Uninstall(std::string_view name);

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

    // Frees the scene and every routine, resets the installed services (which
    // stay installed) and restarts the clock (tests, shutdown).
    static void Reset();
};

// Registers every engine component type (render, animation, and the other
// engine subsystems, each through its own Register...Components function).
// Call once before instantiating templates; calling again is harmless.
void RegisterEngineComponents();
