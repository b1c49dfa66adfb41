#pragma once
// What every advertisement button of the screens does: with a rewarded
// advertisement ready, show it under `placement` and, once it pays, sound the
// reward and run `done`; without one, the toast "Please wait, AD not ready"
// and nothing else.

#include <functional>
#include <string>

inline constexpr const char* kAdNotReadyTip = "Please wait, AD not ready";

// True when the advertisement was asked for.
bool ShowRewardOrTip(const std::string& placement, std::function<void()> done);
