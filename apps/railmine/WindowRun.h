#pragma once
// The game in a real window: each drawn frame runs the fixed steps of game
// time that the real time since the last one calls for (FrameLoop), then
// draws the state after the last of them, at most as often as the display
// refreshes. A hidden or minimised window is away: nothing is stepped or
// drawn until it is seen again. Also the window that a driver script draws into.

#include <chrono>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

#include "Driver.h"

struct WindowRunOptions {
    // Play this much game time (whole steps of 1/60 s), then close; until the
    // player closes it when unset. Real time, too, while the window is seen.
    std::optional<double> seconds;
    std::string screenshot;         // a PNG of the last frame
    std::optional<glm::ivec2> size;
    bool vsync = true;
    // Drawn frames a second at most: by default the display's refresh rate
    // with vsync (60 when it does not say), 60 without; 0 lifts the cap.
    std::optional<int> maxFps;
    std::string demo;  // a demonstration scene instead of the game
};

// Whether a display server is named (DISPLAY or WAYLAND_DISPLAY).
bool HasDisplay();

// 0 when the player closed the window or the seconds ran out; 1 when the
// window or its GL context cannot be made (one line on stderr).
int RunWindow(const WindowRunOptions& options, std::chrono::steady_clock::time_point started);

// A window for a driver script; none (the reason printed) when it cannot be made.
std::unique_ptr<DriverWindow> OpenDriverWindow(const WindowRunOptions& options);
