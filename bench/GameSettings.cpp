// Every benchmark runs with the game's settings (its layers, its design size), as the game does.

#include "game/GameSettings.h"

namespace {
[[maybe_unused]] const bool kInstalled = (InstallGameSettings(), true);
}  // namespace
