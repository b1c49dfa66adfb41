#pragma once
// The bounds of a headless run (docs/limits.md), shared by the command line
// and the driver: whatever passes them runs in a time and memory that can be
// meant; whatever does not is refused with the reason.

#include <optional>
#include <string>

namespace RunLimits {
// Game time one run may cover: ten years.
constexpr double kMaxSeconds = 10 * 365 * 86400.0;
// Frames one run may step.
constexpr long kMaxFrames = 1'000'000'000;
// The fixed step of a frame, in seconds.
constexpr double kMinStep = 0.001;
constexpr double kMaxStep = 1;
// The simulated device clock stays from 1970 to 2200-01-01 00:00:00 UTC, which
// its nanosecond ticks hold with room to spare.
constexpr double kMaxClockSeconds = 7258118400.0;
// Pixels each way of the largest screen or window asked for.
constexpr int kMaxScreen = 16384;
// A driver script line, in bytes.
constexpr size_t kMaxScriptLine = 4 * 1024 * 1024;

// The frames that make `seconds` of game time at `perFrame` seconds each; none,
// with `error` set, for a number that is not finite, is negative, or passes a bound.
std::optional<long> FramesFor(double seconds, double perFrame, std::string& error);
// A frame count within the bounds; none with `error` set otherwise.
std::optional<long> CheckedFrames(long frames, std::string& error);
// A device clock reading within the bounds; none with `error` set otherwise.
std::optional<double> CheckedClock(double unixSeconds, std::string& error);
}  // namespace RunLimits
