/*
 * Takes an action from launch to its end. StepTo sets the clock, Advance subtracts the delay,
 * calls Begin once and then Update, and Finish records the end before running the completion.
 * Exceptions from Begin, Update or JumpToEnd are logged and kill the action, so it is not tried
 * again next frame.
 */
#include "platform/tween/TweenAction.h"

#include <exception>
#include <string>

#include "platform/services/Log.h"

namespace {
// Clocks add up frame times in steps of 1/60 s; a microsecond absorbs their
// rounding so that sixty frames end a one-second tween, as they end a routine's wait.
constexpr double kTimeTolerance = 1e-6;

void LogFailure(std::string_view what, const char* reason) { Log::Error(std::string(what) + " failed: " + reason); }
}  // namespace

// m_hasTarget records that a target was given, since an empty reference alone can't tell a freed
// target from none. A negative duration becomes 0.
TweenAction::TweenAction(float duration, Object* target)
    : m_duration(duration > 0 ? duration : 0), m_target(target), m_hasTarget(target != nullptr) {}

float TweenAction::Progress(double time) const {
    if (m_duration <= 0) return 1.0f;
    const float t = static_cast<float>(time / m_duration);
    return EaseValue(m_ease, t < 0 ? 0.0f : t > 1 ? 1.0f : t);
}

void TweenAction::Invoke(const std::function<void()>& action, std::string_view what) {
    if (!action) return;
    try {
        action();
    } catch (const std::exception& e) {
        LogFailure(what, e.what());
    } catch (...) {
        LogFailure(what, "unknown exception");
    }
}

bool TweenAction::StepTo(double elapsed) {
    try {
        return Advance(elapsed);
    } catch (const std::exception& e) {
        LogFailure("tween", e.what());
    } catch (...) {
        LogFailure("tween", "unknown exception");
    }
    Kill();
    return false;
}

bool TweenAction::Advance(double elapsed) {
    if (finished()) return false;
    // Checked before Begin and Update, whose getters and setters may hold a raw pointer to the
    // target.
    if (TargetGone()) {
        Kill();
        return false;
    }
    m_elapsed = elapsed;
    const double time = elapsed - m_delay;
    // Still in the delay: with delay 0.5 and elapsed 0.3 the time is -0.2, and Begin has to wait.
    if (time + kTimeTolerance < 0) return true;
    if (!m_started) {
        m_started = true;
        Begin();
    }
    const bool atEnd = time + kTimeTolerance >= m_duration;
    // The last update gets the exact duration, so a one-second tween at 0.9999999 still lands on
    // its end value.
    Update(atEnd ? m_duration : (time > 0 ? time : 0));
    if (finished()) return false;  // a sequence's callback ended it
    if (!atEnd) return true;
    Finish();
    return false;
}

void TweenAction::Complete() {
    if (finished()) return;
    if (TargetGone()) {
        Kill();
        return;
    }
    try {
        // A tween completed during its delay still needs Begin, because the default JumpToEnd
        // calls Update, which may use the start values.
        if (!m_started) {
            m_started = true;
            Begin();
        }
        JumpToEnd();
    } catch (const std::exception& e) {
        LogFailure("tween", e.what());
        Kill();
    } catch (...) {
        LogFailure("tween", "unknown exception");
        Kill();
    }
    if (!finished()) Finish();
}

void TweenAction::Finish() {
    // Set before the completion runs, so a Kill or Complete from inside it finds the action
    // finished and returns.
    m_state = State::Completed;
    Invoke(m_onComplete, "tween completion");
}

void TweenAction::Kill() {
    if (finished()) return;
    m_state = State::Killed;
    OnKilled();
}
