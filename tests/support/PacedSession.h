#pragma once
// The check that money does not depend on the frame rate: a scripted
// late-game session with the boosts on (tests/data/boosted-session.txt),
// played on through drawn frames of a given pacing, ends in the same state
// and the same saved values, bit for bit, as the same number of fixed steps
// run headless.

#include <string>

#include <vector>

// Runs the session through the driver with `extraArgs` (for example
// "--window"), then each of `pacings` in turn (`paced` or `stall` commands),
// reading the state after each; adds a test failure for every difference
// from the same steps run headless, named by the pacing.
void ExpectPacingsEarnAsHeadless(const std::vector<std::string>& pacings, const std::string& extraArgs = "");
