/*
 * Switches the game state: it records the change, swaps the windows if installed, then runs the
 * action stored for the new state.
 */
#include "core/GameState.h"

#include "platform/services/Log.h"

namespace {
constexpr EnumMember<GameState> kGameStateNames[] = {
    {GameState::None, "None"},     {GameState::Loading, "Loading"},   {GameState::Main, "Main"},
    {GameState::Battle, "Battle"}, {GameState::GameOver, "GameOver"},
};
}  // namespace

EnumNames<GameState> EnumNamesOf(GameState) { return kGameStateNames; }

void GameStateMgr::SwitchState(GameState state) {
    // A repeated switch is a caller's mistake, but it is carried out all the same.
    if (state == curState) Log::Error("The Same State, Please Check Code");
    // Both fields are set before windows and actions run, so those already see the new state.
    preState = curState;
    curState = state;
    if (windows) {
        for (int group = 0; group < kGameStateCount; ++group) windows->CloseGroupWindow(group);
        windows->OpenStateWindow(state);
    }
    // The cast turns a negative state into a huge index, so one comparison rejects both ends.
    const auto index = static_cast<size_t>(state);
    if (index >= m_onEnter.size()) {
        Log::Error("Undefined:" + EnumName(state));
        return;
    }
    if (m_onEnter[index]) m_onEnter[index]();
}

void GameStateMgr::OnEnter(GameState state, std::function<void()> action) {
    const auto index = static_cast<size_t>(state);
    if (index < m_onEnter.size()) m_onEnter[index] = std::move(action);
}
