/*
 * Turns a requested span, frame count or clock reading into a value within bounds, or into nullopt
 * with a reason that names the bound and the number given.
 */
#include "RunLimits.h"

#include <fmt/format.h>

#include <cmath>

namespace RunLimits {
std::optional<long> FramesFor(double seconds, double perFrame, std::string& error) {
    if (!std::isfinite(seconds) || seconds < 0) {
        error = fmt::format("a run lasts a finite number of seconds from 0, not {}", seconds);
        return std::nullopt;
    }
    if (seconds > kMaxSeconds) {
        error = fmt::format("a run lasts at most {:.0f} seconds (10 years) of game time, not {}", kMaxSeconds, seconds);
        return std::nullopt;
    }
    // Rounds to the nearest frame, since the division may land just beside a whole number: 5.9999
    // gives 6, not 5.
    const double frames = std::round(seconds / perFrame);
    // Negated so that NaN, as from 0 / 0, is refused too; the cast below needs a number that fits
    // a long.
    if (!(frames <= static_cast<double>(kMaxFrames))) {
        error = fmt::format("{} seconds at {} seconds a frame is more than {} frames", seconds, perFrame, kMaxFrames);
        return std::nullopt;
    }
    return static_cast<long>(frames);
}

std::optional<long> CheckedFrames(long frames, std::string& error) {
    if (frames < 0 || frames > kMaxFrames) {
        error = fmt::format("a run takes 0 to {} frames, not {}", kMaxFrames, frames);
        return std::nullopt;
    }
    return frames;
}

std::optional<double> CheckedClock(double unixSeconds, std::string& error) {
    // NaN fails both comparisons, so the negated test refuses it.
    if (!(unixSeconds >= 0 && unixSeconds <= kMaxClockSeconds)) {
        error =
            fmt::format("the device clock runs from 0 to {:.0f} (1970 to 2200), not {}", kMaxClockSeconds, unixSeconds);
        return std::nullopt;
    }
    return unixSeconds;
}
}  // namespace RunLimits
