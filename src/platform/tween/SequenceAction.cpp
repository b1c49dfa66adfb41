/*
 * Keeps a time-ordered list of tweens and callbacks and replays it from one clock. Items are
 * checked and sorted in before the start; from then on each Update walks the list from its first
 * item, sets the clocks of due tweens and fires due callbacks. Completing or killing the sequence
 * is handed down to its tweens.
 */
#include "platform/tween/SequenceAction.h"

#include <algorithm>
#include <string>

#include "platform/services/Log.h"

namespace {
constexpr double kTimeTolerance = 1e-6;  // as for a tween's own clock
}

bool SequenceAction::CanTakeItems(const char* what) const {
    const char* reason = finished()  ? "it has ended"
                         : started() ? "it has started"
                         : nested()  ? "it is on another sequence"
                                     : nullptr;
    if (!reason) return true;
    Log::Error(std::string("Sequence.") + what + ": nothing can be added to this sequence, " + reason);
    return false;
}

bool SequenceAction::Insert(double at, std::shared_ptr<TweenAction> tween) {
    if (!CanTakeItems("Insert")) return false;
    const char* reason = !tween || tween->finished() ? "the tween has ended"
                         : tween.get() == this       ? "a sequence can't hold itself"
                         : tween->started()          ? "the tween has started"
                         : tween->nested()           ? "the tween is on another sequence"
                                                     : nullptr;
    if (reason) {
        Log::Error(std::string("Sequence.Insert: ") + reason);
        return false;
    }
    // A set parent makes nested() true, so TweenManager no longer steps the tween and drops it;
    // the item's shared pointer then keeps it alive.
    tween->m_parent = this;
    // Read before the tween is moved from below. A tween at 2 with delay 0.5 and duration 1 ends
    // at 3.5.
    const double itemEnd = std::max(0.0, at) + tween->span();
    Place({std::max(0.0, at), std::move(tween), {}}, itemEnd);
    return true;
}

bool SequenceAction::InsertCallback(double at, std::function<void()> callback) {
    if (!CanTakeItems("InsertCallback")) return false;
    Place({std::max(0.0, at), nullptr, std::move(callback)}, std::max(0.0, at));
    return true;
}

void SequenceAction::Place(Item item, double itemEnd) {
    // Finds the first item strictly later, so a new item at 1 among 0, 1, 1, 3 goes in just before
    // the 3.
    auto after = std::upper_bound(m_items.begin(), m_items.end(), item.at,
                                  [](double at, const Item& other) { return at < other.at; });
    m_items.insert(after, std::move(item));
    m_end = std::max(m_end, itemEnd);
    m_duration = static_cast<float>(m_end);
}

void SequenceAction::Update(double time) {
    // A callback may kill this sequence; nothing after it runs then.
    for (size_t i = 0; i < m_items.size() && !finished(); ++i) {
        Item& item = m_items[i];
        if (time + kTimeTolerance < item.at) break;
        if (item.tween) {
            // The clock is set, not advanced: at timeline 3 a tween placed at 2 stands at 1. One
            // that has already ended returns at once.
            item.tween->StepTo(time - item.at);
        } else if (!item.fired) {
            item.fired = true;
            Invoke(item.callback, "sequence callback");
        }
    }
}

// Going in list order lets the later tween's end value stay when two drive the same property.
void SequenceAction::JumpToEnd() {
    for (Item& item : m_items) {
        if (item.tween)
            item.tween->Complete();
        else
            item.fired = true;
    }
}

void SequenceAction::OnKilled() {
    for (Item& item : m_items)
        if (item.tween) item.tween->Kill();
}
