#pragma once
// The windows of the game states, installed on GameStateMgr at startup:
// Loading shows LoadingWindow, Main shows MainWindow, and the framework's
// Battle and GameOver show their own templates.

#include "core/GameState.h"

class StateWindows : public IGameStateWindows {
public:
    // Points GameStateMgr at the one instance.
    static void Install();

    void CloseGroupWindow(int group) override;
    void OpenStateWindow(GameState state) override;
};
