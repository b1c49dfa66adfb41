#pragma once
// The game in a real window: the frame loop in real time (each frame's step
// capped at 0.1 s so that a stall does not leap the game), and the window
// that a driver script draws into.

#include <chrono>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

#include "Driver.h"

struct WindowRunOptions {
    std::optional<double> seconds;  // play this long, then close; until the player closes it when unset
    std::string screenshot;         // a PNG of the last frame
    std::optional<glm::ivec2> size;
    bool vsync = true;
    std::string demo;  // a demonstration scene instead of the game
};

// Whether a display server is named (DISPLAY or WAYLAND_DISPLAY).
bool HasDisplay();

// 0 when the player closed the window or the seconds ran out; 1 when the
// window or its GL context cannot be made (one line on stderr).
int RunWindow(const WindowRunOptions& options, std::chrono::steady_clock::time_point started);

// A window for a driver script; none (the reason printed) when it cannot be made.
std::unique_ptr<DriverWindow> OpenDriverWindow(const WindowRunOptions& options);
