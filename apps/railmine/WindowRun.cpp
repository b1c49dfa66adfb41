/*
 * Runs the game in a real window, either in its own timed loop or for a driver script that decides
 * when a frame is shown. The loop pumps events, steps the engine, then builds and presents one
 * frame, and repeats until the player closes the window or the asked seconds have passed. The
 * script's window has the same drawing parts but advances no game time. Both paths open the window
 * through one helper, and both refit the game's scale when the screen changes.
 */
#include "WindowRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "demo/Demo.h"
#include "game/Launch.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/audio/AudioOutput.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/PngFile.h"
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/SdlAudio.h"

namespace {
using Clock = std::chrono::steady_clock;

// A stall (a dragged window, a breakpoint) plays as this much game time at most.
constexpr float kMaxFrameStep = 0.1f;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Passes on just the size and vsync. A failure prints its reason here, so callers only need to
// test for null.
std::unique_ptr<GameWindow> Open(const WindowRunOptions& options) {
    WindowOptions window;
    window.size = options.size;
    window.vsync = options.vsync;
    std::string error;
    auto opened = GameWindow::Open(window, error);
    if (!opened) {
        std::fprintf(stderr, "railmine: %s\n", error.c_str());
        return nullptr;
    }
    return opened;
}

// The game fits its canvases and camera to each new screen size the way it does at startup.
void RefitOnResize(GameWindow& window) {
    // Launch is looked up anew at each change, so the callback holds no pointer that a scene
    // change could leave dangling. A scene without one is left as it is.
    window.onScreenChanged = [] {
        if (auto* launch = Scene::Current().FindFirst<Launch>()) launch->SetScale();
    };
}

bool Save(const std::string& path, const RgbaImage& image) {
    if (WritePng(path, image)) return true;
    std::fprintf(stderr, "railmine: cannot write the screenshot %s\n", path.c_str());
    return false;
}

// "railmine: 600 frames in 10.0 s; ...": what a timed run cost, for measuring.
void ReportFrames(std::vector<double> frameMs, double firstFrameMs, const DrawStats& stats) {
    // The player can close the window before a frame is drawn, and the mean and the indexes below
    // need at least one entry.
    if (frameMs.empty()) return;
    // The list came in by value, so sorting leaves the caller's order alone. With 200 frames the
    // median is entry 100 and the 95th percentile entry 190; with one frame both are entry 0.
    std::sort(frameMs.begin(), frameMs.end());
    double total = 0;
    for (double ms : frameMs) total += ms;
    std::printf(
        "railmine: %zu frames; frame (logic + draw) %.2f ms mean, %.2f ms median, %.2f ms at the 95th "
        "percentile; %d draw calls, %ld triangles; first frame shown %.0f ms after start\n",
        frameMs.size(), total / static_cast<double>(frameMs.size()), frameMs[frameMs.size() / 2],
        frameMs[frameMs.size() * 95 / 100], stats.drawCalls, stats.triangles, firstFrameMs);
}

// The script's side of the window: it owns the window and the frame builder, and holds the sound
// output for as long as it lives.
class ScriptWindow final : public DriverWindow {
public:
    explicit ScriptWindow(std::unique_ptr<GameWindow> window) : m_window(std::move(window)) {
        RefitOnResize(*m_window);
        InstallSdlAudio();
    }
    // The body runs before the members are destroyed, so the sound output is removed while the
    // window still exists.
    ~ScriptWindow() override { AudioOutput::Install(nullptr); }

    // False means the window was closed, and nothing is drawn then.
    bool ShowFrame() override {
        if (!m_window->PumpEvents()) return false;
        m_window->Present(m_builder.Build());
        return true;
    }
    void SetScreenSize(int width, int height) override { m_window->Resize({width, height}); }
    // An empty result means success; a string is the error to report.
    std::optional<std::string> Screenshot(const std::string& path) override {
        if (WritePng(path, m_window->PresentAndCapture(m_builder.Build()))) return std::nullopt;
        return "cannot write the screenshot " + path;
    }

private:
    std::unique_ptr<GameWindow> m_window;
    FrameBuilder m_builder;
};
}  // namespace

// A variable that is set but empty counts as missing: DISPLAY=":0" gives true, DISPLAY="" alone
// gives false.
bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Also returns 1 when the named demo cannot be loaded or the screenshot cannot be written.
int RunWindow(const WindowRunOptions& options, Clock::time_point started) {
    std::unique_ptr<GameWindow> window = Open(options);
    if (!window) return 1;
    if (options.demo.empty())
        LoadFirstScene();
    else if (!LoadDemoScene(options.demo))
        return 1;
    RefitOnResize(*window);
    FrameBuilder builder;
    std::vector<double> frameMs;
    double firstFrameMs = 0;
    Clock::time_point last = Clock::now();
    bool open = true;
    while (open && (open = window->PumpEvents())) {
        const Clock::time_point begin = Clock::now();
        // The first frame has no earlier one to measure from, so it takes the fixed step. After
        // that a gap of 0.016 s steps by 0.016, and a 3 s stall by 0.1.
        const float step = frameMs.empty()
                               ? Engine::kFixedStep
                               : std::min(std::chrono::duration<float>(begin - last).count(), kMaxFrameStep);
        last = begin;
        Engine::Step(step);
        // Read after the step, so the frame that reaches the limit is still drawn and captured
        // before the loop ends.
        const bool lastFrame = options.seconds && Time::unscaledTime() >= *options.seconds;
        if (lastFrame && !options.screenshot.empty()) {
            if (!Save(options.screenshot, window->PresentAndCapture(builder.Build()))) return 1;
        } else {
            window->Present(builder.Build());
        }
        // Covers the step, the build and the present, but not the event pump. The first push also
        // ends the fixed-step case above.
        frameMs.push_back(Milliseconds(Clock::now() - begin));
        if (frameMs.size() == 1) {
            firstFrameMs = Milliseconds(Clock::now() - started);
            InstallSdlAudio();  // after the first frame, which the player waits for
        }
        if (lastFrame) break;
    }
    if (options.seconds) ReportFrames(frameMs, firstFrameMs, window->device().lastStats());
    AudioOutput::Install(nullptr);  // the device goes before SDL does
    return 0;
}

// Loads no scene and ignores the demo, seconds and screenshot options.
std::unique_ptr<DriverWindow> OpenDriverWindow(const WindowRunOptions& options) {
    std::unique_ptr<GameWindow> window = Open(options);
    if (!window) return nullptr;
    return std::make_unique<ScriptWindow>(std::move(window));
}
