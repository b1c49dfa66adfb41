#include "core/GameState.h"

#include "platform/Log.h"

std::string GameStateName(GameState state) {
    switch (state) {
        case GameState::None: return "None";
        case GameState::Loading: return "Loading";
        case GameState::Main: return "Main";
        case GameState::Battle: return "Battle";
        case GameState::GameOver: return "GameOver";
    }
    return std::to_string(static_cast<int>(state));
}

void GameStateMgr::SwitchState(GameState state) {
    // A repeated switch is a caller's mistake, but it is carried out all the same.
    if (state == curState) Log::Error("The Same State, Please Check Code");
    preState = curState;
    curState = state;
    if (windows) {
        for (int group = 0; group < kGameStateCount; ++group) windows->CloseGroupWindow(group);
        windows->OpenStateWindow(state);
    }
    const auto index = static_cast<size_t>(state);
    if (index >= m_onEnter.size()) {
        Log::Error("Undefined:" + GameStateName(state));
        return;
    }
    if (m_onEnter[index]) m_onEnter[index]();
}

void GameStateMgr::OnEnter(GameState state, std::function<void()> action) {
    const auto index = static_cast<size_t>(state);
    if (index < m_onEnter.size()) m_onEnter[index] = std::move(action);
}
