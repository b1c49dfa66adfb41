#pragma once
// A timeline of tweens and callbacks placed at times. Its own clock runs
// linearly (its ease is not used); each tween on it keeps its own ease and
// delay, and begins, reading its start values, when the timeline reaches it.
// Items at the same time run in the order they were placed.
//
// Completing a sequence at once jumps every tween on it to its end (their own
// completions run) but skips the callbacks placed along it; then the
// sequence's completion runs. Killing it kills everything on it.

#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/TweenAction.h"

class SequenceAction : public TweenAction {
public:
    SequenceAction() : TweenAction(0, nullptr) {}

    // Places `tween` at `at` seconds; false (and logged) when it cannot join:
    // it is this sequence, it has started, it is on another sequence, or this
    // sequence has started or is itself on one.
    bool Insert(double at, std::shared_ptr<TweenAction> tween);
    bool InsertCallback(double at, std::function<void()> callback);
    // The end of the last item placed so far.
    double end() const { return m_end; }

protected:
    void Update(double time) override;
    void JumpToEnd() override;
    void OnKilled() override;

private:
    struct Item {
        double at;
        std::shared_ptr<TweenAction> tween;  // or else a callback
        std::function<void()> callback;
        bool fired = false;
    };
    bool CanTakeItems(const char* what) const;
    void Place(Item item, double itemEnd);

    std::vector<Item> m_items;  // ordered by time, ties in placing order
    double m_end = 0;
};
