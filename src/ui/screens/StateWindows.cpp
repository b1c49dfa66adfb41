/*
 * Turns a game state into the window that shows it, by way of WindowMgr. GameStateMgr reaches this
 * code through the interface pointer that Install sets.
 */
#include "ui/screens/StateWindows.h"

#include "ui/base/WindowMgr.h"
#include "ui/screens/LoadingWindow.h"
#include "ui/screens/MainWindow.h"
#include "ui/screens/PlainWindows.h"

void StateWindows::Install() {
    // A function static lives until the program exits, so the raw pointer stays valid, and a
    // second Install sets the same one.
    static StateWindows windows;
    GameStateMgr::Instance().windows = &windows;
}

void StateWindows::CloseGroupWindow(int group) { WindowMgr::Instance().CloseGroupWindow(group); }

void StateWindows::OpenStateWindow(GameState state) {
    WindowMgr& windows = WindowMgr::Instance();
    switch (state) {
        case GameState::Loading: windows.OpenWindow<LoadingWindow>(); break;
        case GameState::Main: windows.OpenWindow<MainWindow>(); break;
        case GameState::Battle: windows.OpenWindow<BattleWindow>(); break;
        case GameState::GameOver: windows.OpenWindow<GameOverWindow>(); break;
        case GameState::None: break;
    }
}
