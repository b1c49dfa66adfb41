/*
 * Drives the game's state manager through SwitchState and checks what a switch leaves behind: the
 * current and previous state, the callbacks installed with OnEnter, and the errors logged. The
 * tests share one singleton, so the expectation of None holds only before a first switch.
 */
#include <vector>

#include "core/GameState.h"
#include "platform/services/Log.h"
#include "support/EngineFixture.h"

namespace {
using GameStateTest = EngineFixture;

TEST_F(GameStateTest, SwitchRemembersThePreviousState) {
    GameStateMgr& mgr = GameStateMgr::Instance();
    EXPECT_EQ(mgr.curState, GameState::None);
    mgr.SwitchState(GameState::Loading);
    mgr.SwitchState(GameState::Main);
    EXPECT_EQ(mgr.curState, GameState::Main);
    EXPECT_EQ(mgr.preState, GameState::Loading);
}

TEST_F(GameStateTest, SwitchingToTheSameStateIsReportedAndDoneAnyway) {
    GameStateMgr& mgr = GameStateMgr::Instance();
    mgr.SwitchState(GameState::Main);
    LogCapture log;
    mgr.SwitchState(GameState::Main);
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"The Same State, Please Check Code"});
    // The repeated switch still copies curState into preState, so the state before the first
    // switch is overwritten and both fields now hold Main.
    EXPECT_EQ(mgr.preState, GameState::Main);
}

TEST_F(GameStateTest, EnteringAStateRunsWhatWasInstalledForIt) {
    GameStateMgr& mgr = GameStateMgr::Instance();
    std::vector<GameState> entered;
    mgr.OnEnter(GameState::Battle, [&] { entered.push_back(GameState::Battle); });
    mgr.OnEnter(GameState::Main, [&] { entered.push_back(GameState::Main); });
    // The callback for the undefined value 7 pushes None as a marker. Its absence from the result
    // shows that a callback installed for such a value does not run.
    mgr.OnEnter(static_cast<GameState>(7), [&] { entered.push_back(GameState::None); });
    for (GameState state : {GameState::Loading, GameState::Main, GameState::Battle, static_cast<GameState>(7)})
        mgr.SwitchState(state);
    EXPECT_EQ(entered, (std::vector<GameState>{GameState::Main, GameState::Battle}));
}

TEST_F(GameStateTest, AnUndefinedStateIsTakenAndLogged) {
    LogCapture log;
    GameStateMgr::Instance().SwitchState(static_cast<GameState>(7));
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"Undefined:7"});
    EXPECT_EQ(static_cast<int>(GameStateMgr::Instance().curState), 7);
}
}  // namespace
