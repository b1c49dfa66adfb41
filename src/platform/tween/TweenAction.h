#pragma once
// The moving parts behind a Tween handle, in the manner of Cocos2d-x actions:
// small objects that each drive one thing over time and compose into
// sequences. Game code holds Tween handles (Tween.h) and makes tweens with
// the factories of Tweens.h; a new kind of tween derives from TweenAction.
//
// Life of an action: launched (it waits for its delay) -> Begin (start values
// are read now, not when the tween was made) -> Update every frame ->
// completed (end value set, completion run) or killed (left where it is).
// An action with a target stops, untouched and without completion, once the
// target has been freed.

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

#include "platform/scene/Object.h"
#include "platform/tween/Ease.h"

class SequenceAction;

class TweenAction {
public:
    virtual ~TweenAction() = default;

    float duration() const { return m_duration; }
    float delay() const { return m_delay; }
    // Delay plus duration: the stretch of a sequence's timeline this action fills.
    double span() const { return static_cast<double>(m_delay) + m_duration; }
    Ease ease() const { return m_ease; }
    bool unscaledTime() const { return m_unscaledTime; }
    bool started() const { return m_started; }
    bool finished() const { return m_state != State::Running; }
    bool completed() const { return m_state == State::Completed; }
    // Owned and driven by a sequence rather than by the manager.
    bool nested() const { return m_parent != nullptr; }
    bool HasTarget(const Object* target) const { return m_hasTarget && target && m_target.get() == target; }

    void set_ease(Ease ease) { m_ease = ease; }
    void set_delay(float seconds) { m_delay = seconds > 0 ? seconds : 0; }
    void set_unscaledTime(bool unscaled) { m_unscaledTime = unscaled; }
    void set_onComplete(std::function<void()> action) { m_onComplete = std::move(action); }

    // Advances the clock by `seconds`; false once the action has ended.
    bool Step(double seconds) { return StepTo(m_elapsed + seconds); }
    // Sets the clock to `elapsed` seconds since launch, delay included.
    bool StepTo(double elapsed);
    // Jumps to the end at once and runs the completion.
    void Complete();
    // Stops where it is; the completion does not run.
    void Kill();

protected:
    TweenAction(float duration, Object* target);

    // Reads the start values.
    virtual void Begin() {}
    // Shows the state `time` seconds after Begin, 0 <= time <= duration.
    virtual void Update(double time) = 0;
    // Shows the end state for Complete; a plain tween's end is Update(duration).
    virtual void JumpToEnd() { Update(m_duration); }
    virtual void OnKilled() {}

    // Eased progress of `time` in [0, 1]; a tween of no duration is at its end at once.
    float Progress(double time) const;
    // Runs game code (a completion, a sequence's callback); a throw is logged, never passed on.
    static void Invoke(const std::function<void()>& action, std::string_view what);

private:
    friend class SequenceAction;
    enum class State { Running, Completed, Killed };

    bool TargetGone() const { return m_hasTarget && !m_target; }
    bool Advance(double elapsed);
    void Finish();

    float m_duration;
    float m_delay = 0;
    Ease m_ease = kDefaultEase;
    bool m_unscaledTime = false;
    std::function<void()> m_onComplete;
    Ref<Object> m_target;
    bool m_hasTarget;
    double m_elapsed = 0;
    bool m_started = false;
    State m_state = State::Running;
    SequenceAction* m_parent = nullptr;
};

// Interpolation of the values a property tween drives.
inline float TweenLerp(float a, float b, float t) { return a + (b - a) * t; }
inline glm::vec2 TweenLerp(const glm::vec2& a, const glm::vec2& b, float t) { return glm::mix(a, b, t); }
inline glm::vec3 TweenLerp(const glm::vec3& a, const glm::vec3& b, float t) { return glm::mix(a, b, t); }
// Quaternions turn the shortest way round.
inline glm::quat TweenLerp(const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, t); }

// Drives any value through a getter and a setter from where it stands at
// Begin to `end`. Node, UI and plain value tweens are all this one class.
template <class T>
class PropertyTween : public TweenAction {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    PropertyTween(Getter get, Setter set, T end, float duration, Object* target)
        : TweenAction(duration, target), m_get(std::move(get)), m_set(std::move(set)), m_end(end) {}

protected:
    void Begin() override { m_start = m_get(); }
    void Update(double time) override { m_set(TweenLerp(m_start, m_end, Progress(time))); }
    void JumpToEnd() override { m_set(m_end); }

private:
    Getter m_get;
    Setter m_set;
    T m_start{};
    T m_end;
};
