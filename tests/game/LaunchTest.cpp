/*
 * Runs the real startup and checks what it leaves behind: settings, game state and loaded
 * progress. LoadFirstScene does the creation step at once, and the start step follows on the first
 * frame, so tests look at the state before or after Frames(1) depending on which step they check.
 * Saved values have to be in the preference store before the scene is loaded.
 */
#include "core/CoDelegator.h"
#include "core/GameState.h"
#include "economy/CurrencyMgr.h"
#include "economy/InfoMainMgr.h"
#include "game/Launch.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/services/Screen.h"
#include "support/EngineFixture.h"

namespace {
using LaunchTest = EngineFixture;

TEST_F(LaunchTest, CreationStepLogsFixesSettingsAndAddsTheRunner) {
    LogCapture log;
    Node* startup = LoadFirstScene();
    ASSERT_GE(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], (LogLine{LogLevel::Info, " Launch Awake Begin......"}));
    EXPECT_EQ(log.Lines()[1], (LogLine{LogLevel::Info, " ZetFrameWork Version:0.2.2"}));
    EXPECT_EQ(Screen::sleepTimeout(), Screen::NeverSleep);
    EXPECT_EQ(Screen::vSyncCount(), 1);
    EXPECT_TRUE(startup->keepAlive());
    EXPECT_EQ(CoDelegator::Instance()->node(), startup);
}

TEST_F(LaunchTest, StartGoesThroughLoadingToMainOnTheFirstFrame) {
    LoadFirstScene();
    // Loading the scene changes no state yet. The single frame below passes through Loading and
    // ends in Main, which is why Loading is found as the previous state.
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::None);
    Frames(1);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Loading);
}

TEST(ScreenFit, KnownScreenSizesAndNoOther) {
    // An empty match means the size is not in the table, which differs from a match of 0. Sizes
    // are compared as width and height in that order, so 1334x750 is not found although 750x1334
    // is.
    const struct {
        int w, h;
        std::optional<float> match;
        std::optional<float> ortho;
    } cases[] = {
        {750, 1334, 0.0f, std::nullopt},          {1242, 2688, 0.2f, 25.0f},
        {1242, 2208, 0.3f, std::nullopt},         {2048, 2732, 1.0f, std::nullopt},
        {1080, 1920, std::nullopt, std::nullopt}, {1334, 750, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto fit = ScreenFitFor(c.w, c.h);
        ASSERT_EQ(fit.has_value(), c.match.has_value()) << c.w << "x" << c.h;
        if (!fit) continue;
        EXPECT_EQ(fit->matchWidthOrHeight, *c.match);
        EXPECT_EQ(fit->orthographicSize, c.ortho);
    }
}
}  // namespace

namespace {
TEST_F(LaunchTest, StartupLoadsMoneyAndTheMapBeforeTheTracksReadTheirKeys) {
    PreferenceStore::Current().SetInt("LEVEL", 1);
    PreferenceStore::Current().SetInt("CONTENTLEVEL_MineCar_1", 3);
    LoadFirstScene();
    Frames(1);
    const ContentInfo* mineCar = InfoMainMgr::Instance().Track(BottomCdt::MineCar);
    ASSERT_NE(mineCar, nullptr);
    EXPECT_EQ(mineCar->Level(), 3);
    // Three saved levels must already count in the price: 81 * 50000 = 4,050,000.
    EXPECT_EQ(mineCar->GetCost(), 81 * 50000.0);
    EXPECT_EQ(CurrencyMgr::Instance().Money(), 65);
}
}  // namespace
