// Frame rate and being seen, in a real window on a virtual display: the game
// earns what the same steps earn headless at any pacing; a window out of the
// keyboard's focus but in view plays on and is never paid again as time away;
// a hidden one is away, paid once by the offline rules.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "economy/CurrencyMgr.h"
#include "economy/OfflineMgr.h"
#include "game/Launch.h"
#include "platform/render/FrameBuilder.h"
#include "platform/sdl/GameWindow.h"
#include "platform/services/DeviceClock.h"
#include "platform/services/Time.h"
#include "support/EngineFixture.h"
#include "support/PacedSession.h"
#include "support/RunRailmine.h"
#include "ui/base/WindowMgr.h"

namespace {
TEST(WindowPacing, EveryFrameRateEarnsWhatTheSameStepsEarnHeadless) {
    // One window for all, in a row: each drawn frame is drawn there.
    ExpectPacingsEarnAsHeadless({"paced 6 10", "paced 6 24", "paced 6 60", "paced 6 144", "paced 6 5 250"}, "--window");
}

// "railmine: 180 game steps (3.00 s of game time) in ...".
long StepsOf(const std::string& out) {
    std::smatch m;
    return std::regex_search(out, m, std::regex("railmine: (\\d+) game steps")) ? std::stol(m[1]) : -1;
}

// The money a run left in its save.
nlohmann::json SavedMoney(const TempDir& data) {
    const auto lines = JsonLines(RunRailmine("--script - --data-dir " + data.path(), "get MONEY\n").out);
    return lines.empty() ? nlohmann::json() : lines[0];
}

TEST(WindowPacing, ARealTimeWindowPlaysTheStepsOfItsSecondsAndEarnsAsHeadlessAtAnyCap) {
    TempDir headlessData;
    const RunResult headless = RunRailmine("--headless --seconds 3 --data-dir " + headlessData.path());
    ASSERT_EQ(headless.status, 0) << headless.err;
    for (const char* cap : {"10", "144", "0"}) {
        TempDir data;
        const RunResult window = RunRailmine(
            std::string("--seconds 3 --window-size 225x400 --no-vsync --data-dir ") + data.path() + " --max-fps " + cap);
        ASSERT_EQ(window.status, 0) << window.err;
        EXPECT_EQ(StepsOf(window.out), 180) << cap << ": " << window.out;
        EXPECT_EQ(SavedMoney(data), SavedMoney(headlessData)) << cap;
    }
}

class WindowFocusTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto clock = std::make_unique<ManualDeviceClock>(DeviceClock::TimePoint(std::chrono::seconds(1767225600)));
        m_clock = clock.get();
        DeviceClock::Install(std::move(clock));
        std::string error;
        window = GameWindow::Open({glm::ivec2(225, 400), false, false}, error);
        ASSERT_NE(window, nullptr) << error;
        LoadFirstScene();
        Play(60);
    }
    void TearDown() override {
        window.reset();
        DeviceClock::Install(nullptr);
        EngineFixture::TearDown();
    }
    // Frames as the window's loop plays them: none while the window is away.
    void Play(int frames) {
        for (int i = 0; i < frames; ++i) {
            window->PumpEvents();
            if (!window->shown()) continue;
            m_clock->Advance(std::chrono::milliseconds(17));
            Engine::Step(Engine::kFixedStep);
            window->Present(builder.Build());
        }
    }
    void Wait(int seconds) { m_clock->Advance(std::chrono::seconds(seconds)); }
    void PushWindowEvent(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = id;
        SDL_PushEvent(&event);
    }
    static bool OfflineOffered() {
        const auto& open = WindowMgr::Instance().openList;
        return std::find(open.begin(), open.end(), "OfflineWindow") != open.end();
    }

    std::unique_ptr<GameWindow> window;
    FrameBuilder builder;
    ManualDeviceClock* m_clock = nullptr;
};

TEST_F(WindowFocusTest, AWindowInViewWithoutTheKeyboardPlaysOnAndIsNotPaidAgain) {
    const int64_t stamp = OfflineMgr::Instance().OfflineDate();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Play(1);
    EXPECT_TRUE(window->shown());
    const double money = CurrencyMgr::Instance().Money();
    Wait(40);
    Play(600);
    EXPECT_GT(CurrencyMgr::Instance().Money(), money);  // paid by play
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Play(2);
    EXPECT_EQ(OfflineMgr::Instance().OfflineDate(), stamp);
    EXPECT_FALSE(OfflineOffered());
}

TEST_F(WindowFocusTest, AHiddenWindowStandsStillAndIsPaidOnceByTheOfflineRules) {
    Wait(2);
    window->SetShown(false);
    // Away as it is hidden, before any frame looks at the events: stamped now.
    ASSERT_FALSE(window->shown());
    EXPECT_EQ(OfflineMgr::Instance().OfflineDate(),
              std::chrono::duration_cast<std::chrono::seconds>(m_clock->UtcNow().time_since_epoch()).count());
    Play(1);
    const double money = CurrencyMgr::Instance().Money();
    const long frame = Time::frameCount();
    Wait(40);
    Play(600);
    EXPECT_EQ(Time::frameCount(), frame);  // the logic stands still
    EXPECT_EQ(CurrencyMgr::Instance().Money(), money);
    window->SetShown(true);
    EXPECT_TRUE(window->TakeWasAway());
    Play(2);
    EXPECT_TRUE(OfflineOffered());
    EXPECT_EQ(OfflineMgr::Instance().CountOffTime(), 0);  // restamped: not offered twice
}

TEST_F(WindowFocusTest, AFlickerShorterThanTheOfflineMinimumPaysNothingExtra) {
    window->SetShown(false);
    Play(1);
    Wait(5);
    window->SetShown(true);
    Play(2);
    EXPECT_TRUE(window->shown());
    EXPECT_FALSE(OfflineOffered());
}
}  // namespace
