#pragma once
// Handles on running tweens. A handle is a weak reference: once its tween has
// completed or been killed (or the manager was cleared) the handle reads
// inactive and every call on it does nothing, so keeping one is always safe.
//
//   m_pulse = Tweens::Scale(icon, 1.5f, 0.25f).OnComplete([this] { ... });
//   m_pulse.Kill();               // stop where it is
//   m_pulse.Kill(true);           // or jump to the end and run the completion
//
// A tween runs on game time unless SetUnscaledTime() is asked for. It begins
// (reads its start values) in the first frame after it was made, once its
// delay has passed. A tween placed on a sequence belongs to the sequence:
// Kill and Complete act on the sequence, not on it, and it runs on the
// sequence's clock.

#include <functional>
#include <memory>

#include "platform/tween/Ease.h"

class TweenAction;
class SequenceAction;

class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<TweenAction> action) : m_action(std::move(action)) {}

    // Neither completed nor killed yet (waiting for its delay counts as active).
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetUnscaledTime(bool unscaled = true);
    Tween& OnComplete(std::function<void()> action);

    // Jumps to the end now and runs the completion.
    void Complete();
    // Stops where it is, or with `complete` jumps to the end first.
    void Kill(bool complete = false);

private:
    friend class Sequence;
    std::shared_ptr<TweenAction> action() const { return m_action.lock(); }
    bool ControlledHere(const char* what) const;

    std::weak_ptr<TweenAction> m_action;
};

// A timeline of tweens and callbacks (see SequenceAction.h). Items can be
// added until the sequence starts, in the frame after it was made.
//
//   Sequence s = Sequence::Create();
//   s.Insert(0, Tweens::Move(node, up, 3));
//   s.InsertCallback(3, [node] { node->set_localScale(glm::vec3(1)); });
//   s.Append(Tweens::LocalMove(node, {0, 0, 0}, 3).SetEase(Ease::Linear));
//   s.OnComplete([this] { Rest(); });
class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create();

    // Places the tween where the timeline ends so far.
    Sequence& Append(const Tween& tween);
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

private:
    explicit Sequence(std::weak_ptr<TweenAction> action) : Tween(std::move(action)) {}
    std::shared_ptr<SequenceAction> sequence() const;
};
