/*
 * Plays a text script against the game: lines are split into words, looked up in a command table
 * filled at construction, checked for argument count and for their place before or after boot,
 * then run. Commands that take time end in fixed steps, and the scripted device clock is moved
 * just ahead of each step, so game time and clock time advance together. Taps become a pointer
 * press and release with a frame after each, once the target is known to be reachable. A refusal
 * is thrown as an exception; a script run prints it with its line and stops, while a direct caller
 * such as the bot catches it.
 */
#include "Driver.h"

#include <fmt/format.h>

#include <chrono>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>

#include "RunLimits.h"
#include "ScriptLexer.h"
#include "StateDump.h"
#include "demo/Demo.h"
#include "economy/ContentInfo.h"
#include "game/FastEconomy.h"
#include "game/Launch.h"
#include "platform/Engine.h"
#include "platform/ads/AdNetwork.h"
#include "platform/compat/Charconv.h"
#include "platform/input/Input.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/resources/JsonText.h"
#include "platform/services/DeviceClock.h"
#include "platform/services/Random.h"
#include "platform/services/Screen.h"
#include "platform/services/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "track/CameraMgr.h"
#include "ui/base/BaseWindow.h"
#include "ui/base/WindowMgr.h"
#include "ui/screens/MainWindow.h"

namespace {
// The device clock of a scripted run starts here (2026-01-01 00:00:00 UTC)
// unless the script sets it, so that runs repeat exactly.
constexpr double kDefaultClockSeconds = 1767225600.0;
// Where the generator of random frame lengths starts unless `seed` moves it.
constexpr uint64_t kDefaultPacingSeed = 0x5eed;
// Drawn frames a second that `paced` takes, and the frame lengths in milliseconds.
constexpr double kMaxPacedFps = 1000;
constexpr double kMaxPacedFrameMs = 10'000;

// Local to this file, so code outside can catch it only by its base: the bot catches
// std::runtime_error and counts a refused tap as no tap.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The whole word must be the number: "12" passes, while "12ms" stops the parser at the "m", leaves
// ptr short of end and throws. The caller's description goes into the message after "expected".
template <class T>
T ParseNumber(const std::string& word, const char* what) {
    T value{};
    const char* end = word.data() + word.size();
    auto [ptr, ec] = compat::FromChars(word.data(), end, value);
    if (ec != std::errc() || ptr != end) throw ScriptError(std::string("expected ") + what + ", got '" + word + "'");
    return value;
}

// A value that passed its bound, or the bound's reason as the script's error.
template <class T>
T Within(std::optional<T> checked, const std::string& error) {
    // The error must come in by reference. Callers write Within(Check(..., error), error), where
    // the check fills the string while the arguments are being evaluated; a copy could be taken
    // before that and show an empty reason.
    if (!checked) throw ScriptError(error);
    return *checked;
}
}  // namespace

Driver::Driver(std::ostream& out, DriverWindow* window)
    : m_out(out),
      m_window(window),
      m_clockSeconds(kDefaultClockSeconds),
      m_step(Engine::kFixedStep),
      m_pacing(Engine::kFixedStep),
      m_pacingState(kDefaultPacingSeed) {
    // Ownership moves to DeviceClock and m_clock keeps only a plain pointer for SyncClock. The
    // clock stands at TimePoint{} until the first sync, which comes with boot or an earlier
    // shift-clock.
    auto clock = std::make_unique<ManualDeviceClock>(DeviceClock::TimePoint{});
    m_clock = clock.get();
    DeviceClock::Install(std::move(clock));
    Define();
}

// The clock is installed for the whole process, so the driver has to outlive whatever relies on
// scripted time.
Driver::~Driver() { DeviceClock::Install(nullptr); }

// Returns 0 at the end of the script or after a quit, and kScriptError at the first line that
// fails; the lines after that one are not read. m_quit is looked at between lines, so a command
// during which the window closes still returns normally before the loop ends.
int Driver::Run(std::istream& script, const std::string& scriptName) {
    std::string line;
    int number = 0;
    while (!m_quit) {
        const ScriptRead read = ReadScriptLine(script, line, RunLimits::kMaxScriptLine);
        if (read == ScriptRead::End) break;
        // Counted before anything can throw, and for blank and overlong lines too, so that the
        // number in a message matches the line in the script.
        ++number;
        try {
            if (read == ScriptRead::TooLong)
                throw ScriptError(fmt::format("the line is longer than {} bytes", RunLimits::kMaxScriptLine));
            std::string error;
            const auto words = SplitScriptLine(line, error);
            if (!words) throw ScriptError(error);
            if (!words->empty()) Execute(*words);
        } catch (const std::exception& e) {
            // Whatever a line provokes ends the script with its line named, never the process.
            std::fprintf(stderr, "%s:%d: %s\n", scriptName.c_str(), number, e.what());
            return kScriptError;
        }
    }
    // bad() means that reading itself failed, which a plain end of input does not set. Without
    // this test a script cut short by a read error would count as a success.
    if (script.bad()) {
        std::fprintf(stderr, "%s: cannot read the script after line %d\n", scriptName.c_str(), number);
        return kScriptError;
    }
    return 0;
}

// Needs at least one word, which Run makes sure of. The command's name is words[0], so the
// arguments number one less than the words: "tap" alone has 0, below its minimum of 1, and throws
// "usage: tap NODE_PATH".
void Driver::Execute(const Words& words) {
    auto it = m_commands.find(words[0]);
    if (it == m_commands.end()) throw ScriptError("unknown command '" + words[0] + "'");
    const Command& command = it->second;
    const size_t args = words.size() - 1;
    if (args < command.minArgs || args > command.maxArgs)
        throw ScriptError("usage: " + words[0] + (*command.usage ? " " : "") + command.usage);
    Enter(words[0], command);
    command.run(words);
}

// The gate before a command touches the game. Execute passes through it for each script line, and
// methods such as Tap and Boot pass through it themselves, so a direct call obeys the same order
// around boot.
void Driver::Enter(const std::string& name, const Command& command) {
    if (command.when == When::BeforeBoot && m_booted) throw ScriptError(name + " must come before boot");
    if (command.when == When::AfterBoot && !m_booted) throw ScriptError(name + " needs boot first");
    // Idle frames in a row go on as fast frames; anything else sees the game as whole frames left it.
    // A command's own method enters again; by then there is nothing left to settle.
    if (m_idleFrames && !command.idle) m_idleFrames->Settle();
}

// One seed starts two separate generators, the game's Random and the state behind the paced frame
// lengths. Drawing a frame length therefore takes no number from the game's own sequence.
void Driver::Seed(uint64_t seed) {
    Enter("seed");
    Random::Seed(seed);
    m_pacingState = seed;
}

// The clock is synced first because a scene may read the time while it loads. m_booted is set
// last: if the demo cannot be built, the throw leaves the driver unbooted, and commands that need
// boot stay refused.
void Driver::Boot() {
    Enter("boot");
    SyncClock();
    if (m_demo.empty())
        LoadFirstScene();
    else if (!LoadDemoScene(m_demo))
        throw ScriptError("the demo " + m_demo + " cannot be built");
    m_booted = true;
}

void Driver::RunFrames(long frames) {
    Enter("frames");
    std::string error;
    Advance(Within(RunLimits::CheckedFrames(frames, error), error), true);
}

// Moves the device clock without running a frame, so the game meets the jump on its next step. The
// sum is checked rather than the shift, and Within throws before the assignment, so a refused
// shift leaves the clock where it was.
void Driver::ShiftClock(double seconds) {
    Enter("shift-clock");
    std::string error;
    m_clockSeconds = Within(RunLimits::CheckedClock(m_clockSeconds + seconds, error), error);
    SyncClock();
}

void Driver::SetFocus(bool gained) {
    Enter("focus");
    Engine::SetFocus(gained);
}

// Flushed after each answer, so that a program reading the output gets it before the next command
// runs.
void Driver::Emit(const nlohmann::ordered_json& json) { m_out << JsonLine(json) << '\n' << std::flush; }

void Driver::CheckClockReach(double seconds) const {
    if (m_clockSeconds + seconds > RunLimits::kMaxClockSeconds)
        throw ScriptError(
            fmt::format("the run would take the device clock past {:.0f} (2200)", RunLimits::kMaxClockSeconds));
}

// The reach of the clock is checked for the whole batch first, so a refused command runs no frame
// at all. Idle batches take the fast frames when there are any and call Show once at the end;
// presses and pointer moves leave idle unset and go through StepWhole.
void Driver::Advance(long frames, bool idle) {
    CheckClockReach(static_cast<double>(frames) * m_step);
    if (idle && m_idleFrames) {
        for (long i = 0; i < frames; ++i) {
            m_clockSeconds += m_step;
            SyncClock();
            m_idleFrames->Step(m_step);
        }
        m_idleFrames->Show();
        return;
    }
    StepWhole(frames, true);
}

// Fast frames are settled first, since whole frames must start from a settled game. The clock
// moves before Engine::Step so that a frame reads its own time and not that of the frame before.
// Without drawEach nothing is shown here, and the caller does the drawing.
void Driver::StepWhole(long frames, bool drawEach) {
    if (m_idleFrames) m_idleFrames->Settle();
    for (long i = 0; i < frames; ++i) {
        m_clockSeconds += m_step;
        SyncClock();
        Engine::Step(m_step);
        if (drawEach && m_window && !m_window->ShowFrame()) {
            m_quit = true;  // the player closed the window: the script ends there
            return;
        }
    }
}

// One drawn frame of a given real length. The pacing turns that length into a number of fixed
// steps and, for a stall, time spent away; both count towards the clock's limit before either is
// applied. A plan of 3 steps runs the game three times and shows one picture, and a plan of 0
// steps only draws.
void Driver::DrawnFrame(double realSeconds) {
    const FrameLoop::Plan plan = m_pacing.PlanFrame(realSeconds);
    CheckClockReach(plan.away + static_cast<double>(plan.steps) * m_step);
    if (plan.away > 0) {
        // The stall passed on the device clock before the game hears of it.
        m_clockSeconds += plan.away;
        SyncClock();
        Engine::ReportTimeAway(plan.away);
    }
    StepWhole(plan.steps, false);
    if (!m_quit && m_window && !m_window->ShowFrame()) m_quit = true;
}

double Driver::RandomFrameSeconds(double minMs, double maxMs) {
    // splitmix64: the standard distributions differ between libraries, this does not.
    uint64_t z = (m_pacingState += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    // Keeps the top 53 bits, as many as a double holds exactly, and scales them to 0 up to but not
    // including 1. Between 10 and 30 ms, a unit of 0.5 gives 20 ms, returned as 0.02 seconds.
    const double unit = static_cast<double>(z >> 11) * 0x1.0p-53;
    return (minMs + (maxMs - minMs) * unit) / 1000;
}

// The word count, with the command's name included, picks the form: 3 words give a steady rate, 4
// give a range of random frame lengths.
void Driver::Paced(const Words& words) {
    const double seconds = ParseNumber<double>(words[1], "a number of seconds");
    std::string error;
    // Only the check matters here, so the result is dropped: it bounds the game steps, while the
    // checks further down bound the drawn frames.
    Within(RunLimits::FramesFor(seconds, m_step, error), error);
    if (words.size() == 3) {
        const double fps = ParseNumber<double>(words[2], "frames a second");
        // Written as a negated range so that a NaN, which fails every comparison, is refused as
        // well. The other range checks in this file that start with a negation work the same way.
        if (!(fps >= 1 && fps <= kMaxPacedFps))
            throw ScriptError(fmt::format("paced draws 1 to {} frames a second, not {}", kMaxPacedFps, words[2]));
        const long frames = Within(RunLimits::FramesFor(seconds, 1 / fps, error), error);
        for (long i = 0; i < frames && !m_quit; ++i) DrawnFrame(1 / fps);
        return;
    }
    const double minMs = ParseNumber<double>(words[2], "a shortest frame in milliseconds");
    const double maxMs = ParseNumber<double>(words[3], "a longest frame in milliseconds");
    if (!(minMs >= 1 && minMs <= maxMs && maxMs <= kMaxPacedFrameMs))
        throw ScriptError(fmt::format("paced frames last 1 to {} ms, the shortest first", kMaxPacedFrameMs));
    // The worst case is that each frame comes out shortest: 1 second with frames of 10 to 30 ms is
    // checked as 1 / 0.01, or 100 frames.
    Within(RunLimits::FramesFor(seconds, minMs / 1000, error), error);
    // The last frame is cut to what is left, so that the frames add up to SECONDS.
    for (double left = seconds; left > 0 && !m_quit;) {
        // With 0.012 s left and a draw of 0.025 s, the frame becomes 0.012 s. Subtracting the same
        // value leaves exactly 0, which ends the loop.
        const double frame = std::min(RandomFrameSeconds(minMs, maxMs), left);
        DrawnFrame(frame);
        left -= frame;
    }
}

// Takes two frames, one with the button down and one after its release, so the game sees both
// states. Callers have checked that the point is on the screen. It is refused while the script
// holds the pointer, because the release here would end that press too.
void Driver::PressAt(float x, float y) {
    if (m_pointerHeld) throw ScriptError("the pointer is held down; pointer-up first");
    Input::FeedMouseMove({x, y});
    Input::FeedMouseButton(0, true);
    Advance(1);
    // A finger, not a mouse: once lifted it is over nothing, so later frames hit-test nothing for it.
    Input::FeedMouseButton(0, false);
    Input::FeedMouseLeave();
    Advance(1);
}

void Driver::Tap(const std::string& path) {
    Enter("tap");
    Node* node = FindNodeByDriverPath(path);
    if (!node) throw ScriptError("no node at '" + path + "'");
    TapControl(node, path);
}

void Driver::Buy(const std::string& track) {
    const std::optional<BottomCdt> cdt = EnumFromName<BottomCdt>(track);
    if (!cdt) throw ScriptError("buy takes MineCar, MergeCar, AddRoute or Railway, got '" + track + "'");
    // Not MainWindow::Instance(): a tap before the first frame must not build the window early.
    const auto* window = dynamic_cast<const MainWindow*>(WindowMgr::Instance().FindWindow("MainWindow"));
    const BottomProxy* panel = window ? window->bottomProxy.get() : nullptr;
    // Without a panel there is no dictionary to search, so the iterator is only a placeholder. The
    // next line tests the panel first and never compares or follows it.
    const auto view = panel ? panel->Dic.find(*cdt) : decltype(panel->Dic.end()){};
    if (!panel || view == panel->Dic.end()) throw ScriptError("the main window has no button for " + track);
    TapControl(view->second->ObjGo.get(), "MainWindow:bg/content/" + view->second->ObjGo->name());
}

// Nothing is pressed and no frame runs until all the checks have passed, so a refused tap leaves
// the game as it was. A node without a Button component is accepted as long as it is what the tap
// reaches.
void Driver::TapControl(Node* node, const std::string& path) {
    if (!node->activeInHierarchy()) throw ScriptError("tap on the hidden control '" + path + "'");
    if (auto* button = node->GetComponent<Button>(); button && !button->IsInteractable())
        throw ScriptError("tap on the disabled control '" + path + "'");
    // A window in its open or close animation moves its controls between the
    // press and the release, so the click never comes: say so rather than
    // report a tap that did nothing.
    for (const Node* n = node; n; n = n->parent())
        if (const auto* window = n->GetComponent<BaseWindow>(); window && window->tweener.IsActive())
            throw ScriptError("tap on '" + path + "' ignored: its window " + window->WindowKey() + " is still " +
                              (window->hasOpen ? "opening" : "closing") + "; let its animation end first");
    // Layout must be current before the rectangle is read and the ray is cast, or both would use
    // positions from before the latest changes.
    EventSystem::LayOut();
    auto* rect = node->GetComponent<RectTransform>();
    const auto screen = rect ? rect->screenRect() : std::nullopt;
    if (!screen) throw ScriptError("'" + path + "' is not on a canvas");
    // The tap lands where a finger would: the centre, and it must reach this control.
    const glm::vec2 point = screen->center();
    if (!OnScreen(point)) throw ScriptError("'" + path + "' is off the screen");
    const Graphic* front = EventSystem::Raycast(point);
    bool reaches = false;
    // Climbs from the graphic in front to its ancestors, so a label inside a button counts as the
    // button. A cover drawn over it from another branch never meets the node on the way up, nor
    // does an empty hit, and the tap is refused.
    for (const Node* n = front ? front->node() : nullptr; n && !reaches; n = n->parent()) reaches = n == node;
    if (!reaches)
        throw ScriptError("tap on '" + path + "' lands on " +
                          (front ? "'" + front->node()->Path() + "'" : std::string("nothing that takes taps")));
    PressAt(point.x, point.y);
}

// Both edges count as on the screen: at a width of 720, x = 720 passes and 720.5 does not.
bool Driver::OnScreen(const glm::vec2& point) {
    return point.x >= 0 && point.y >= 0 && point.x <= static_cast<float>(Screen::width()) &&
           point.y <= static_cast<float>(Screen::height());
}

void Driver::TapNode(const std::string& path) {
    Enter("tap-node");
    const Node* node = FindNodeByDriverPath(path);
    if (!node) throw ScriptError("no node at '" + path + "'");
    if (!node->activeInHierarchy()) throw ScriptError("tap on the hidden node '" + path + "'");
    const Camera* camera = CameraMgr::Instance().camera.get();
    if (!camera) throw ScriptError("there is no camera to see '" + path + "'");
    const glm::vec3 screen = camera->WorldToScreenPoint(node->position());
    // A negative depth lies behind the camera, where x and y could still fall within the screen,
    // so it is refused whatever they say.
    if (screen.z < 0 || !OnScreen(glm::vec2(screen))) throw ScriptError("'" + path + "' is off the screen");
    // The UI takes a press before the scene does: over a control, the tap would press the control.
    EventSystem::LayOut();
    if (const Graphic* front = EventSystem::Raycast(glm::vec2(screen)))
        throw ScriptError("tap on the node '" + path + "' lands on '" + front->node()->Path() + "', which is over it");
    PressAt(screen.x, screen.y);
}

// Serves three commands, told apart by words[0], and feeds one pointer change followed by one
// frame. Between pointer-down and pointer-up the button stays held, so the script can drag over as
// many frames as it likes.
void Driver::Pointer(const Words& words) {
    const bool down = words[0] == "pointer-down";
    // One comparison covers both mistakes: pointer-down while held (true and true), and a move or
    // release while not held (false and false).
    if (down == m_pointerHeld)
        throw ScriptError(down ? "the pointer is already down" : words[0] + " needs pointer-down first");
    if (words.size() == 3) {
        const float x = ParseNumber<float>(words[1], "a screen x in pixels");
        const float y = ParseNumber<float>(words[2], "a screen y in pixels");
        if (!OnScreen({x, y})) throw ScriptError("the point " + words[1] + " " + words[2] + " is off the screen");
        // The position goes in before the button, so that the press starts at the new point. An
        // off-screen point has thrown by now, with m_pointerHeld unchanged.
        Input::FeedMouseMove({x, y});
    }
    if (down || words[0] == "pointer-up") {
        m_pointerHeld = down;
        Input::FeedMouseButton(0, down);
        if (!down) Input::FeedMouseLeave();
    }
    Advance(1);
}

// m_clockSeconds is the master value and the clock is set from it outright, not moved by a
// difference, so rounding to the clock's ticks does not add up over many frames.
void Driver::SyncClock() {
    using Duration = DeviceClock::TimePoint::duration;
    m_clock->Set(
        DeviceClock::TimePoint(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(m_clockSeconds))));
}

// Each entry gives the phase, the least and most arguments, the usage text and the handler.
// Execute has checked the count before a handler runs, which is why handlers index w[1] and w[2]
// directly.
void Driver::Define() {
    m_commands["seed"] = {When::BeforeBoot, 1, 1, "N",
                          [this](const Words& w) { Seed(ParseNumber<uint64_t>(w[1], "a whole number")); }};
    m_commands["step"] = {When::BeforeBoot, 1, 1, "SECONDS", [this](const Words& w) {
                              const double step = ParseNumber<double>(w[1], "a number of seconds");
                              if (!(step >= RunLimits::kMinStep && step <= RunLimits::kMaxStep))
                                  throw ScriptError(fmt::format("the step is {} to {} seconds, not {}",
                                                                RunLimits::kMinStep, RunLimits::kMaxStep, w[1]));
                              m_step = static_cast<float>(step);
                              // The pacing counts in steps of the length it was built with, so it
                              // has to be replaced together with m_step.
                              m_pacing = FrameLoop(m_step);
                          }};
    m_commands["screen"] = {When::BeforeBoot, 2, 2, "WIDTH HEIGHT", [this](const Words& w) {
                                const int width = ParseNumber<int>(w[1], "a width in pixels");
                                const int height = ParseNumber<int>(w[2], "a height in pixels");
                                if (width <= 0 || height <= 0 || width > RunLimits::kMaxScreen || height > RunLimits::kMaxScreen)
                                    throw ScriptError(fmt::format("the screen is 1 to {} pixels each way", RunLimits::kMaxScreen));
                                if (m_window)
                                    m_window->SetScreenSize(width, height);
                                else
                                    Screen::SetSize(width, height);
                            }};
    m_commands["screenshot"] = {When::AfterBoot, 1, 1, "FILE", [this](const Words& w) {
                                    if (!m_window) throw ScriptError("screenshot needs a window (--window)");
                                    if (auto error = m_window->Screenshot(w[1])) throw ScriptError(*error);
                                }};
    m_commands["clock"] = {
        When::BeforeBoot, 1, 1, "UNIX_SECONDS", [this](const Words& w) {
            std::string error;
            // Only stored here; boot puts it on the device clock.
            m_clockSeconds =
                Within(RunLimits::CheckedClock(ParseNumber<double>(w[1], "a number of seconds"), error), error);
        }};
    m_commands["set-int"] = {When::BeforeBoot, 2, 2, "KEY VALUE", [](const Words& w) {
                                 PreferenceStore::Current().SetInt(w[1],
                                                                   ParseNumber<int32_t>(w[2], "a 32-bit integer"));
                             }};
    m_commands["set-float"] = {When::BeforeBoot, 2, 2, "KEY VALUE", [](const Words& w) {
                                   PreferenceStore::Current().SetFloat(w[1], ParseNumber<float>(w[2], "a number"));
                               }};
    m_commands["set-string"] = {When::BeforeBoot, 2, 2, "KEY VALUE",
                                [](const Words& w) { PreferenceStore::Current().SetString(w[1], w[2]); }};
    m_commands["get"] = {When::Any, 1, 1, "KEY", [this](const Words& w) { Emit(ReadPreference(w[1])); }};
    m_commands["demo"] = {When::BeforeBoot, 1, 1, "NAME", [this](const Words& w) {
                              if (!IsDemo(w[1]))
                                  throw ScriptError("no demo named '" + w[1] + "'; the demos are " + DemoNameList());
                              m_demo = w[1];
                          }};
    m_commands["boot"] = {When::BeforeBoot, 0, 0, "", [this](const Words&) { Boot(); }};
    m_commands["frames"] = {When::AfterBoot, 1, 1, "N", [this](const Words& w) {
                                RunFrames(ParseNumber<long>(w[1], "a number of frames"));
                            }};
    m_commands["run"] = {When::AfterBoot, 1, 1, "SECONDS", [this](const Words& w) {
                             const double seconds = ParseNumber<double>(w[1], "a number of seconds");
                             // The command counts game seconds, so the time scale matters: with a
                             // step of 0.02 and a scale of 2, a frame covers 0.04 and 2 seconds
                             // take about 50 frames instead of 100. The scale is read once, so a
                             // change during the run does not alter the number of frames.
                             const double perFrame = static_cast<double>(m_step) * Time::timeScale();
                             if (!(perFrame > 0)) throw ScriptError("game time stands still (time scale 0)");
                             std::string error;
                             Advance(Within(RunLimits::FramesFor(seconds, perFrame, error), error), true);
                         }};
    m_commands["paced"] = {When::AfterBoot, 2, 3, "SECONDS FPS | SECONDS MIN_MS MAX_MS",
                           [this](const Words& w) { Paced(w); }};
    m_commands["stall"] = {When::AfterBoot, 1, 1, "SECONDS", [this](const Words& w) {
                               const double seconds = ParseNumber<double>(w[1], "a number of seconds");
                               std::string error;
                               Within(RunLimits::CheckedClock(m_clockSeconds + seconds, error), error);
                               if (!(seconds >= 0)) throw ScriptError("a stall lasts 0 seconds or more");
                               // The whole stall is a single drawn frame, so the pacing decides
                               // how much of it is stepped and how much is time away. A stall of 0
                               // still draws.
                               DrawnFrame(seconds);
                           }};
    m_commands["saved"] = {When::Any, 0, 0, "", [this](const Words&) {
                               nlohmann::ordered_json saved = nlohmann::ordered_json::array();
                               for (const std::string& key : PreferenceStore::Current().Keys())
                                   saved.push_back(ReadPreference(key));
                               Emit({{"saved", saved}});
                           }};
    m_commands["focus"] = {When::AfterBoot, 1, 1, "lost|gained", [this](const Words& w) {
                               if (w[1] != "lost" && w[1] != "gained")
                                   throw ScriptError("focus takes 'lost' or 'gained', got '" + w[1] + "'");
                               SetFocus(w[1] == "gained");
                           }};
    m_commands["shift-clock"] = {When::Any, 1, 1, "SECONDS", [this](const Words& w) {
                                     ShiftClock(ParseNumber<double>(w[1], "a number of seconds"));
                                 }};
    m_commands["tap"] = {When::AfterBoot, 1, 1, "NODE_PATH", [this](const Words& w) { Tap(w[1]); }};
    m_commands["buy"] = {When::AfterBoot, 1, 1, "MineCar|MergeCar|AddRoute|Railway",
                         [this](const Words& w) { Buy(w[1]); }};
    m_commands["tap-node"] = {When::AfterBoot, 1, 1, "NODE_PATH", [this](const Words& w) { TapNode(w[1]); }};
    // Unlike tap, this does not ask what lies under the point; whatever takes the press there gets
    // it.
    m_commands["press"] = {When::AfterBoot, 2, 2, "X Y", [this](const Words& w) {
                               const float x = ParseNumber<float>(w[1], "a screen x in pixels");
                               const float y = ParseNumber<float>(w[2], "a screen y in pixels");
                               if (!OnScreen({x, y}))
                                   throw ScriptError("the point " + w[1] + " " + w[2] + " is off the screen");
                               PressAt(x, y);
                           }};
    for (const char* name : {"pointer-down", "pointer-move"})
        m_commands[name] = {When::AfterBoot, 2, 2, "X Y", [this](const Words& w) { Pointer(w); }};
    m_commands["pointer-up"] = {When::AfterBoot, 0, 0, "", [this](const Words& w) { Pointer(w); }};
    m_commands["field"] = {When::AfterBoot, 2, 2, "NODE_PATH COMPONENT.FIELD", [this](const Words& w) {
                               std::string error;
                               auto reading = ReadField(w[1], w[2], error);
                               if (!reading) throw ScriptError(error);
                               Emit(*reading);
                           }};
    m_commands["dump"] = {When::AfterBoot, 0, 64, "[NODE_PATH...]", [this](const Words& w) {
                              std::vector<std::string> paths(w.begin() + 1, w.end());
                              Emit(m_demo.empty() ? DumpState(paths, m_log, m_events) : DumpDemo(m_demo, paths, m_log));
                              // Cleared after the output is written, so that each dump tells only
                              // what happened since the last one, and a dump that throws loses
                              // nothing.
                              m_log.Clear();
                              m_events.Clear();
                          }};
    m_commands["read"] = {When::AfterBoot, 1, 1, "NODE_PATH", [this](const Words& w) {
                              std::string error;
                              auto reading = ReadNode(w[1], error);
                              if (!reading) throw ScriptError(error);
                              Emit(*reading);
                          }};
    // Allowed before boot as well, so a script can settle what the network offers before the game
    // first asks. ready and unready set whether there is an advertisement; the other three set how
    // one ends.
    m_commands["ad"] = {
        When::Any, 1, 1, "ready|unready|complete|close-early|fail", [](const Words& w) {
            AdNetwork& network = AdNetwork::Current();
            if (w[1] == "ready" || w[1] == "unready")
                network.SetFill(w[1] == "ready");
            else if (w[1] == "complete")
                network.Plan(AdOutcome::Complete);
            else if (w[1] == "close-early")
                network.Plan(AdOutcome::CloseEarly);
            else if (w[1] == "fail")
                network.Plan(AdOutcome::Fail);
            else
                throw ScriptError("ad takes ready, unready, complete, close-early or fail, got '" + w[1] + "'");
        }};
    m_commands["quit"] = {When::Any, 0, 0, "", [this](const Words&) { m_quit = true; }};
    // Has to follow the definitions, because assigning an entry replaces it whole, this flag
    // included. The flag keeps Enter from settling the fast frames, and these are the two commands
    // that pass idle to Advance.
    for (const char* idle : {"frames", "run"}) m_commands[idle].idle = true;
}
