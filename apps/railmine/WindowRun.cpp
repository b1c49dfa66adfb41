#include "WindowRun.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "RunLimits.h"
#include "demo/Demo.h"
#include "game/Launch.h"
#include "platform/Engine.h"
#include "platform/FrameLoop.h"
#include "platform/audio/AudioOutput.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/PngFile.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/SdlAudio.h"

namespace {
using Clock = std::chrono::steady_clock;

// Where the display does not say how often it refreshes, and without vsync.
constexpr int kDefaultFps = 60;
// How long a window that is away sleeps between looks at its events.
constexpr int kAwayWaitMs = 100;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// CPU seconds the process has used, user and system.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Holds drawn frames to at most `fps` a second by sleeping out the rest of
// each frame's share; a frame that ran late starts the count afresh rather
// than drawing the next ones in a burst. 0 paces nothing.
class FramePacer {
public:
    explicit FramePacer(int fps)
        : m_period(fps > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps))
                           : Clock::duration::zero()),
          m_next(Clock::now()) {}

    void Wait() {
        if (m_period == Clock::duration::zero()) return;
        m_next += m_period;
        const Clock::time_point now = Clock::now();
        if (m_next <= now)
            m_next = now;
        else
            std::this_thread::sleep_until(m_next);
    }
    void Restart() { m_next = Clock::now(); }

private:
    Clock::duration m_period;
    Clock::time_point m_next;
};

// Set while the window plays: an exit from inside then is the display
// library's, which ends the process when its connection breaks (the window
// destroyed from outside, the display server gone).
bool s_playing = false;

// What the player has is written before such an exit, and it is told as the
// end it is rather than as a failure of the game.
void SaveOnExitFromInside() {
    if (!s_playing) return;
    s_playing = false;
    PreferenceStore::Current().Commit();
    std::fputs("railmine: the window was closed from outside; the game is saved\n", stderr);
    std::fflush(stdout);
    std::_Exit(0);
}

int CapFor(const WindowRunOptions& options, const GameWindow& window) {
    if (options.maxFps) return std::max(*options.maxFps, 0);
    if (!options.vsync) return kDefaultFps;
    const int refresh = window.refreshRate();
    return refresh > 0 ? refresh : kDefaultFps;
}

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
    window.onScreenChanged = &Launch::RefitToScreen;
}

bool Save(const std::string& path, const RgbaImage& image) {
    std::string error;
    if (WritePng(path, image, &error)) return true;
    std::fprintf(stderr, "railmine: cannot write the screenshot %s (%s)\n", path.c_str(), error.c_str());
    return false;
}

// What a timed run played and cost, for comparing with a headless run of the
// same steps and for measuring.
struct RunReport {
    std::vector<double> frameMs;  // logic and drawing of each drawn frame
    double firstFrameMs = 0;      // from the start of the process
    Clock::time_point begin = Clock::now();
    double cpuAtBegin = CpuSeconds();
    int cap = 0;
};

// "railmine: 300 game steps (5.00 s of game time) in 300 drawn frames; ...".
void ReportFrames(RunReport report, long steps, const DrawStats& stats) {
    if (report.frameMs.empty()) return;
    const double wall = Seconds(Clock::now() - report.begin);
    const double cpu = CpuSeconds() - report.cpuAtBegin;
    std::vector<double>& frameMs = report.frameMs;
    std::sort(frameMs.begin(), frameMs.end());
    double total = 0;
    for (double ms : frameMs) total += ms;
    std::printf(
        "railmine: %ld game steps (%.2f s of game time) in %zu drawn frames over %.2f s (cap %s); frame (logic + "
        "draw) %.2f ms mean, %.2f ms median, %.2f ms at the 95th percentile; CPU %.0f %%; %d draw calls, %ld "
        "triangles; first frame shown %.0f ms after start\n",
        steps, static_cast<double>(steps) * Engine::kFixedStep, frameMs.size(), wall,
        report.cap > 0 ? (std::to_string(report.cap) + " a second").c_str() : "none",
        total / static_cast<double>(frameMs.size()), frameMs[frameMs.size() / 2], frameMs[frameMs.size() * 95 / 100],
        wall > 0 ? 100 * cpu / wall : 0.0, stats.drawCalls, stats.triangles, report.firstFrameMs);
}

class ScriptWindow final : public DriverWindow {
public:
    explicit ScriptWindow(std::unique_ptr<GameWindow> window) : m_window(std::move(window)) {
        RefitOnResize(*m_window);
        InstallSdlAudio();
    }
    // The body runs before the members are destroyed, so the sound output is removed while the
    // window still exists.
    ~ScriptWindow() override { AudioOutput::Install(nullptr); }

    bool ShowFrame() override {
        if (!m_window->PumpEvents()) return false;
        m_window->Present(m_builder.Build());
        return true;
    }
    void SetScreenSize(int width, int height) override { m_window->Resize({width, height}); }
    std::optional<std::string> Screenshot(const std::string& path) override {
        std::string error;
        if (WritePng(path, m_window->PresentAndCapture(m_builder.Build()), &error)) return std::nullopt;
        return "cannot write the screenshot " + path + " (" + error + ")";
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

int RunWindow(const WindowRunOptions& options, Clock::time_point started) {
    std::unique_ptr<GameWindow> window = Open(options);
    if (!window) return 1;
    if (options.demo.empty())
        LoadFirstScene();
    else if (!LoadDemoScene(options.demo))
        return 1;
    RefitOnResize(*window);
    static const bool saveOnExit = std::atexit(SaveOnExitFromInside) == 0;
    // Whichever way the loop is left, an exit after it is the game's own.
    struct Playing {
        Playing() { s_playing = saveOnExit; }
        ~Playing() { s_playing = false; }
    } playing;
    FrameBuilder builder;
    FrameLoop loop(Engine::kFixedStep);
    std::string error;
    const long stepsToPlay = options.seconds
                                 ? RunLimits::FramesFor(*options.seconds, Engine::kFixedStep, error).value_or(0)
                                 : FrameLoop::kNoLimit;
    RunReport report;
    report.cap = CapFor(options, *window);
    FramePacer pacer(report.cap);
    Clock::time_point last = Clock::now();
    while (window->PumpEvents()) {
        if (!window->shown()) {
            // Away: the game stands still and nothing is drawn; the focus
            // loss stamped the time, which the return pays once.
            if (!window->WaitEvents(kAwayWaitMs)) break;
            continue;
        }
        const Clock::time_point begin = Clock::now();
        if (window->TakeWasAway()) {
            // Back from time away, which was paid as such: nothing of it is stepped.
            loop.Restart();
            pacer.Restart();
            last = begin;
        }
        // The first frame runs one step, as headless: the player waits for it.
        const double real = report.frameMs.empty() ? loop.step() : Seconds(begin - last);
        last = begin;
        const long left = stepsToPlay == FrameLoop::kNoLimit ? FrameLoop::kNoLimit : stepsToPlay - loop.stepsRun();
        loop.Advance(real, left);
        const bool lastFrame = stepsToPlay != FrameLoop::kNoLimit && loop.stepsRun() >= stepsToPlay;
        if (lastFrame && !options.screenshot.empty()) {
            if (!Save(options.screenshot, window->PresentAndCapture(builder.Build()))) return 1;
        } else {
            window->Present(builder.Build());
        }
        report.frameMs.push_back(Milliseconds(Clock::now() - begin));
        if (report.frameMs.size() == 1) {
            report.firstFrameMs = Milliseconds(Clock::now() - started);
            InstallSdlAudio();  // after the first frame, which the player waits for
        }
        if (lastFrame) break;
        pacer.Wait();
    }
    if (options.seconds) ReportFrames(std::move(report), loop.stepsRun(), window->device().lastStats());
    AudioOutput::Install(nullptr);  // the device goes before SDL does
    return 0;
}

// Loads no scene and ignores the demo, seconds and screenshot options.
std::unique_ptr<DriverWindow> OpenDriverWindow(const WindowRunOptions& options) {
    std::unique_ptr<GameWindow> window = Open(options);
    if (!window) return nullptr;
    return std::make_unique<ScriptWindow>(std::move(window));
}
