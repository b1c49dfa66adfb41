#pragma once
// The portrait window the game is played in: an SDL window with an OpenGL
// context, sized to the application's design aspect at first; the game's
// screen fills any portrait shape the player gives it from 3:4 to 9:21 and
// keeps the nearest of those between bars beyond (ScreenFor). It turns window events into the
// engine's: the mouse and touch fingers into Input feeds in screen pixels,
// a resize into a new Screen size (after which `onScreenChanged` lets the
// game fit its canvases and camera again). Being seen is the game's focus: a
// window hidden or minimised (a background tab, in a browser) is away and
// loses it through Engine::SetFocus; a window still in view keeps it while
// the keyboard is elsewhere, since the player may be watching it.
// The keys the game reads go to Input (Input::FeedKey), in the browser too,
// where emscripten's SDL port sends the page's key events the same way.
// F11 and Alt+Enter toggle fullscreen.

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

#include "platform/input/Input.h"
#include "platform/render/RenderDevice.h"

struct WindowOptions {
    // The drawable size in pixels; by default the largest of the design
    // aspect that fits the desktop. A size larger than the display is held to
    // it, in the same shape, with a warning.
    std::optional<glm::ivec2> size;
    bool vsync = true;
    bool hidden = false;  // for screenshots and tests under a virtual display
};

class GameWindow {
public:
    // None, with the reason in `error`, when the window or the GL context cannot be made.
    static std::unique_ptr<GameWindow> Open(const WindowOptions& options, std::string& error);
    ~GameWindow();

    // Handles the pending events; false once the player has closed the window.
    bool PumpEvents();
    // Waits up to `milliseconds` for an event, handles what came; false once closed.
    bool WaitEvents(int milliseconds);
    // Whether the player can see the window (not hidden, not minimised).
    // It changes as SDL hears of it, so a page hidden while no frame runs
    // loses the focus then, not at its next frame.
    bool shown() const;
    // Whether the window has been away since the last call: the frame loop
    // starts afresh, since that time is paid as time away.
    bool TakeWasAway();
    // Hides or shows the window, as minimising and restoring it would (tests).
    void SetShown(bool shown);
    // The display's refresh rate in frames a second; 0 when it does not say.
    int refreshRate() const;
    // Draws the frame and shows it.
    void Present(const RenderFrame& frame);
    // The same, keeping a copy of what was drawn (the whole drawable).
    RgbaImage PresentAndCapture(const RenderFrame& frame);
    RenderDevice& device();

    // The letterboxed game screen inside a drawable of `drawable` pixels.
    static glm::ivec2 ScreenFor(const glm::ivec2& drawable);
    glm::ivec2 drawableSize() const;
    // Resizes the window (as the player would by dragging its border); a
    // size larger than the display, as at Open, is held to it with a warning.
    void Resize(const glm::ivec2& windowSize);
    // The size of the display the window is on, in the window's units; 0 when it does not say.
    glm::ivec2 displaySize() const;
    void ToggleFullscreen();
    // A point in window coordinates (SDL's, top left origin) as screen pixels, and back.
    glm::vec2 WindowToScreen(const glm::vec2& windowPoint) const;
    glm::vec2 ScreenToWindow(const glm::vec2& screenPoint) const;
    // Queues a left-button press or release at a window point among the
    // window's events, as the mouse makes them (automation and tests).
    void PushMouseButton(const glm::vec2& windowPoint, bool pressed);
    // Queues a key going down among the window's events, as the keyboard makes it (tests).
    void PushKey(Key key, bool shift = false);

    std::function<void()> onScreenChanged;

private:
    struct State;
    explicit GameWindow(std::unique_ptr<State> state);
    void FitScreen();
    void Draw(const RenderFrame& frame);

    std::unique_ptr<State> m_state;
};
