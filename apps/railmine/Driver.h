#pragma once
// The headless driver: runs a script of commands against the real game, one
// command per line (see docs/driver.md). Readings and dumps go to `out`, one
// JSON object per line; a script error names its line on stderr.

#include <functional>
#include <glm/vec2.hpp>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/FrameLoop.h"
#include "platform/services/Analytics.h"
#include "platform/services/Log.h"

class FastEconomy;
class ManualDeviceClock;
class Node;

constexpr int kScriptError = 3;

// What a script run in a window adds: every frame is drawn and shown, the
// screen size is the window's, and the script can capture what it shows.
class DriverWindow {
public:
    virtual ~DriverWindow() = default;
    // Draws the frame just stepped; false once the player has closed the window.
    virtual bool ShowFrame() = 0;
    virtual void SetScreenSize(int width, int height) = 0;
    // Writes the window's picture as a PNG; the reason when it cannot.
    virtual std::optional<std::string> Screenshot(const std::string& path) = 0;
};

class Driver {
public:
    // `window`, when given, shows every frame and takes screenshots.
    explicit Driver(std::ostream& out, DriverWindow* window = nullptr);
    ~Driver();

    using Words = std::vector<std::string>;

    // Runs every line of `script`; 0 when all ran, kScriptError at the first failing line.
    int Run(std::istream& script, const std::string& scriptName);
    // Runs one command, given as its words; a bad one throws std::runtime_error
    // with the reason.
    void Execute(const Words& words);

    // The commands a program plays through (the simulator and its bot), without
    // words to format and parse back. Each is the command of the same name,
    // which calls it: the same checks, errors (std::runtime_error) and settling
    // of the fast frames.
    void Seed(uint64_t seed);                   // seed N
    void Boot();                                // boot
    void RunFrames(long frames);                // frames N
    void ShiftClock(double seconds);            // shift-clock SECONDS
    void SetFocus(bool gained);                 // focus lost|gained
    void Tap(const std::string& path);          // tap NODE_PATH
    void TapNode(const std::string& path);      // tap-node NODE_PATH
    // Steps the frames of `frames` and `run`, in which nothing is tapped, with
    // the simulator's fast path instead of whole frames; taps and presses
    // always step whole frames. Null: whole frames throughout.
    void set_idleFrames(FastEconomy* fast) { m_idleFrames = fast; }

private:
    enum class When { BeforeBoot, AfterBoot, Any };
    struct Command {
        When when;
        size_t minArgs, maxArgs;
        const char* usage;
        std::function<void(const Words&)> run;
        bool idle = false;  // only lets idle frames pass
    };

    void Define();
    // What every command checks first: that it comes at its time (before or
    // after boot), and, unless it only lets idle frames pass, that the fast
    // frames have settled into what whole frames would have left.
    void Enter(const std::string& name, const Command& command);
    void Enter(const std::string& name) { Enter(name, m_commands.at(name)); }
    // `idle` frames are those in which nothing is tapped.
    void Advance(long frames, bool idle = false);
    // A script error when `seconds` more would take the device clock past its bound.
    void CheckClockReach(double seconds) const;
    // Whole frames; in a window, each drawn when `drawEach`, else none.
    void StepWhole(long frames, bool drawEach);
    // Drawn frames as a front-end paces them: each `realSeconds` after the
    // last runs the steps the frame loop gives it, then is drawn once.
    void DrawnFrame(double realSeconds);
    // `paced SECONDS FPS` or `paced SECONDS MIN_MS MAX_MS`.
    void Paced(const Words& words);
    // A frame length in [minMs, maxMs] from the pacing generator, the same on every platform.
    double RandomFrameSeconds(double minMs, double maxMs);
    // A press and release at a screen point, one frame each, as a finger would tap.
    void PressAt(float x, float y);
    // Taps `node`, named `path` in errors, as a finger would.
    void TapControl(Node* node, const std::string& path);
    // Taps the bottom button of an upgrade track.
    void Buy(const std::string& track);
    // The pointer held down, moved or let go at a screen point, then one frame.
    void Pointer(const Words& words);
    static bool OnScreen(const glm::vec2& point);
    // The device clock of the run follows the simulated seconds, shifts included.
    void SyncClock();
    // One JSON line; text that is not UTF-8 cannot end the run.
    void Emit(const nlohmann::ordered_json& json);

    std::ostream& m_out;
    DriverWindow* m_window;
    std::map<std::string, Command> m_commands;
    LogCapture m_log;
    AnalyticsCapture m_events;
    ManualDeviceClock* m_clock = nullptr;
    double m_clockSeconds;
    float m_step;
    bool m_booted = false;
    std::string m_demo;  // the demonstration scene booted instead of the game, when set
    bool m_pointerHeld = false;
    bool m_quit = false;
    FastEconomy* m_idleFrames = nullptr;
    FrameLoop m_pacing;
    uint64_t m_pacingState;  // the generator of random frame lengths, apart from the game's
};
