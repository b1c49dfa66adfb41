#pragma once
// Which full-screen window the game shows. The game goes Loading -> Main and
// stays there; Battle and GameOver belong to the framework's templates.

#include <array>
#include <functional>
#include <string>

#include "core/Singleton.h"

enum class GameState : int { None = 0, Loading = 1, Main = 2, Battle = 3, GameOver = 4 };
constexpr int kGameStateCount = 5;

// The member name, or the number for a value outside the enumeration.
std::string GameStateName(GameState state);

class GameStateMgr : public Singleton<GameStateMgr> {
public:
    GameState curState = GameState::None;
    GameState preState = GameState::None;

    void Init() {}
    void Clear() {}
    // Records the switch and runs what entering the state starts.
    void SwitchState(GameState state);
    // What entering `state` starts beyond recording it (a battle, the state's window). The
    // managers that do it sit above the core, so the composition root installs them.
    void OnEnter(GameState state, std::function<void()> action);

private:
    std::array<std::function<void()>, kGameStateCount> m_onEnter;
};
