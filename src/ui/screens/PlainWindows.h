#pragma once
// Windows without behaviour of their own: the framework's screens for states
// the game never enters, the pause cover around the dragon's shows, and the
// screens nothing opens yet. Each still has its template "ui/Win_" + name.

#include "ui/base/BaseWindow.h"

class BattleWindow : public BaseWindowWrapper<BattleWindow> {};
class GameOverWindow : public BaseWindowWrapper<GameOverWindow> {};
class PauseWindow : public BaseWindowWrapper<PauseWindow> {};
class SettingWindow : public BaseWindowWrapper<SettingWindow> {};
class ShopWindow : public BaseWindowWrapper<ShopWindow> {};
class SignWindow : public BaseWindowWrapper<SignWindow> {};
