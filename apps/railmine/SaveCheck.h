#pragma once
// Whether a set of saved values is one the game plays as it stands: every
// value of a key the game reads is of its kind and in its range
// (docs/limits.md). At load a value outside is played as the nearest sound
// one and kept; a save brought in from outside (an import) is refused
// instead, so that nothing the game could not play replaces the player's.

#include <string>
#include <vector>

#include "platform/persist/PreferenceStore.h"

namespace SaveCheck {
// One line for each value that the game would not play as it stands; empty when all play.
std::vector<std::string> Problems(const PreferenceStore& values);
// Why `values` from `source` may not be imported, from Problems; empty when they may.
std::string Refusal(const PreferenceStore& values, const std::string& source);
}  // namespace SaveCheck
