#pragma once
// Which full-screen window the game shows. The game goes Loading -> Main and
// stays there; Battle and GameOver belong to the framework's templates.

#include <array>
#include <functional>
#include <string>

#include "core/Singleton.h"
#include "platform/services/EnumNames.h"

enum class GameState : int { None = 0, Loading = 1, Main = 2, Battle = 3, GameOver = 4 };
constexpr int kGameStateCount = 5;

// The member name, or the number for a value outside the enumeration.
EnumNames<GameState> EnumNamesOf(GameState);

// The windows a state switch closes and opens. They live above the core, so
// the game installs them (GameStateMgr::windows); without them a switch only
// changes the state.
class IGameStateWindows {
public:
    virtual ~IGameStateWindows() = default;
    virtual void CloseGroupWindow(int group) = 0;
    // The full-screen window of a state; none for None or a value outside the enumeration.
    virtual void OpenStateWindow(GameState state) = 0;
};

class GameStateMgr : public Singleton<GameStateMgr> {
public:
    GameState curState = GameState::None;
    GameState preState = GameState::None;
    IGameStateWindows* windows = nullptr;

    void Init() {}
    void Clear() {}
    // Records the switch and runs what entering the state starts.
    void SwitchState(GameState state);
    // What entering `state` starts beyond recording it and its window (a battle). The
    // managers that do it sit above the core, so the composition root installs them.
    void OnEnter(GameState state, std::function<void()> action);

private:
    std::array<std::function<void()>, kGameStateCount> m_onEnter;
};
