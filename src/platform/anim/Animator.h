#pragma once
// Plays named states, each a key-framed clip, on one or more layers (a later
// layer wins where two drive the same property). Parameters (triggers, bools,
// floats) need no declaration; a state's transitions move it on when their
// conditions hold, checked once per frame in order, the first that holds
// winning and consuming its trigger. States switch at once, without blending.
//
// Time: each frame a layer's state advances by the frame's delta time times
// `speed` times the state's speed; a looping clip wraps, another holds its
// last pose. With speed 0 a state stays where Play put it (a bar held at a
// normalised time).
//
// Enabling the animator (including the first time) starts every layer's
// default state from its beginning, unless Play was called while it was
// disabled: then the requested state is kept.
//
// An animator is only seen (Component::DeclarePresentation) unless its clips
// switch nodes on and off or it moves a collider: either can start, stop or
// meet what decides the game.

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/scene/Component.h"

struct AnimatorTransition {
    std::string to;
    std::string trigger;                // empty: no trigger needed
    std::map<std::string, bool> bools;  // each must have this value
    std::map<std::string, float> greater, less;
    std::optional<float> exitTime;  // normalised time the state must have reached
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    bool loop = false;
    float speed = 1;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    std::string name;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorState> states;
};

// {"name": "Base", "default": "Idle", "states": [{"name": "Idle", "loop": true,
//   "speed": 1, "tracks": [...], "transitions": [{"to": "Fly", "trigger": "Fly"}]}]}
void from_json(const nlohmann::json& json, AnimatorLayer& layer);

class Animator : public Component {
public:
    float speed() const { return m_speed; }
    void set_speed(float speed) { m_speed = speed; }

    void set_layers(std::vector<AnimatorLayer> layers);
    const std::vector<AnimatorLayer>& layers() const { return m_layers; }

    // Starts a state from its beginning, on the first layer that has it.
    void Play(std::string_view state) { Play(state, -1, 0); }
    // Starts a state at a normalised time (0 start, 1 end) on a layer (-1:
    // the first layer that has it). An unknown state or layer is a warning.
    void Play(std::string_view state, int layer, float normalizedTime);

    void SetTrigger(const std::string& name) { m_triggers.insert(name); }
    void ResetTrigger(const std::string& name) { m_triggers.erase(name); }
    bool GetTrigger(const std::string& name) const { return m_triggers.contains(name); }
    void SetBool(const std::string& name, bool value) { m_bools[name] = value; }
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { m_floats[name] = value; }
    float GetFloat(const std::string& name) const;

    // The current state's name on a layer ("" when it has none) and its
    // normalised time, which keeps growing past 1 on a looping state.
    const std::string& currentState(int layer = 0) const;
    float normalizedTime(int layer = 0) const;

    // Advances every layer by `dt` seconds (before `speed`), takes the
    // transitions that hold and poses the nodes. Update calls it every frame.
    void Advance(float dt);

protected:
    void Start() override { DeclareStepping(); }
    void OnEnable() override;
    void Update() override;

private:
    struct Playing {
        int state = -1;
        float time = 0;  // seconds into the state's clip
    };
    void DeclareStepping();
    void EnterDefaultStates();
    void Enter(size_t layer, int state, float time);
    bool TakeTransition(size_t layer);
    bool Holds(const AnimatorTransition& transition, float normalized) const;
    void Pose();
    void PoseLayer(size_t layer);
    Node* Target(size_t layer, size_t state, size_t track, const std::string& path);
    float Normalized(size_t layer) const;
    int FindState(size_t layer, std::string_view name) const;

    std::vector<AnimatorLayer> m_layers;
    std::vector<Playing> m_playing;  // one per layer
    float m_speed = 1;
    bool m_playedWhileDisabled = false;
    std::set<std::string, std::less<>> m_triggers;
    std::map<std::string, bool, std::less<>> m_bools;
    std::map<std::string, float, std::less<>> m_floats;
    std::set<std::string> m_reportedPaths;  // track paths already logged as missing
    // Each track's target by [layer][state][track], found once and checked to
    // be still in place: searching the children every frame was most of a pose.
    std::vector<std::vector<std::vector<Ref<Node>>>> m_targets;
    // Each state's clip length by [layer][state], measured once rather than every frame.
    std::vector<std::vector<float>> m_lengths;
};
