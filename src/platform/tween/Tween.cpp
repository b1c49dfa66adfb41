/*
 * Forwards calls on a handle to the action behind it, locking the weak pointer anew for each call
 * so that an expired handle does nothing. Complete and Kill first pass ControlledHere, which turns
 * away ended and nested tweens. Sequence adds the building of a timeline on top of the same
 * handle.
 */
#include "platform/tween/Tween.h"

#include <string>

#include "platform/services/Log.h"
#include "platform/tween/SequenceAction.h"
#include "platform/tween/TweenManager.h"

bool Tween::IsActive() const {
    auto action = m_action.lock();
    return action && !action->finished();
}

Tween& Tween::SetEase(Ease ease) {
    if (auto action = m_action.lock()) action->set_ease(ease);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto action = m_action.lock()) action->set_delay(seconds);
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (auto action = m_action.lock()) action->set_unscaledTime(unscaled);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
    if (auto a = m_action.lock()) a->set_onComplete(std::move(action));
    return *this;
}

bool Tween::ControlledHere(const char* what) const {
    auto action = m_action.lock();
    if (!action || action->finished()) return false;
    if (action->nested()) {
        Log::Warning(std::string("Tween.") + what + ": this tween is on a sequence; control the sequence instead");
        return false;
    }
    return true;
}

void Tween::Complete() {
    // The temporary shared pointer holds the action until Complete returns, even if its completion
    // clears the manager.
    if (ControlledHere("Complete")) m_action.lock()->Complete();
}

void Tween::Kill(bool complete) {
    if (!ControlledHere("Kill")) return;
    auto action = m_action.lock();
    if (complete)
        action->Complete();
    else
        action->Kill();
}

Sequence Sequence::Create() {
    auto action = std::make_shared<SequenceAction>();
    // The manager takes ownership here; the handle is only weak, so without the launch the action
    // would be freed on return.
    TweenManager::Current().Launch(action);
    return Sequence(action);
}

std::shared_ptr<SequenceAction> Sequence::sequence() const {
    // The unchecked cast relies on the handle holding a SequenceAction, which is what Create puts
    // there. An expired handle gives null, and the callers test for it.
    return std::static_pointer_cast<SequenceAction>(action());
}

Sequence& Sequence::Append(const Tween& tween) {
    // end() is the furthest end, not that of the item placed last: after items filling 0 to 3 and
    // 1 to 2, the next goes at 3.
    if (auto s = sequence()) s->Insert(s->end(), tween.action());
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    if (auto s = sequence()) s->Insert(atSeconds, tween.action());
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (auto s = sequence()) s->InsertCallback(atSeconds, std::move(callback));
    return *this;
}
