/*
 * Plays one state per layer and writes its clip's tracks to the nodes below. set_layers builds
 * tables of lengths and cached targets that run parallel to the layers, and the other methods
 * index them without checks. Each Update advances a layer's time, poses it, and then takes at most
 * one transition. Layers are handled in ascending order, so a later one overwrites an earlier one
 * on the same property, while bools, floats and triggers are shared by them all.
 */
#include "platform/anim/Animator.h"

#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/resources/JsonText.h"
#include "platform/scene/Node.h"
#include "platform/services/Log.h"
#include "platform/services/Time.h"

void from_json(const nlohmann::json& json, AnimatorLayer& layer) {
    layer.name = json.value("name", std::string());
    layer.defaultState = json.value("default", std::string());
    layer.states.clear();
    for (const auto& item : json.at("states")) {
        AnimatorState state;
        state.name = item.at("name").get<std::string>();
        // The clip is read from the state's own object, so "tracks" sits beside "name" rather than
        // in a nested clip.
        state.clip = item.get<AnimationClip>();
        state.loop = item.value("loop", false);
        state.speed = item.value("speed", 1.0f);
        for (const auto& t : item.value("transitions", nlohmann::json::array())) {
            AnimatorTransition transition;
            transition.to = t.at("to").get<std::string>();
            transition.trigger = t.value("trigger", std::string());
            transition.bools = t.value("bool", std::map<std::string, bool>());
            transition.greater = t.value("greater", std::map<std::string, float>());
            transition.less = t.value("less", std::map<std::string, float>());
            // Left unset when absent, which Holds takes as no time condition; 0 would instead be a
            // real threshold.
            if (t.contains("exitTime")) transition.exitTime = JsonNumber<float>(t["exitTime"]);
            state.transitions.push_back(std::move(transition));
        }
        layer.states.push_back(std::move(state));
    }
    if (!layer.defaultState.empty()) {
        bool found = false;
        for (const auto& state : layer.states) found = found || state.name == layer.defaultState;
        if (!found) throw std::runtime_error("no state \"" + layer.defaultState + "\" to start in");
    }
    // Checked once all states are read, because a transition may name a state further down the
    // list. For layers loaded this way FindState always finds a transition's target.
    for (const auto& state : layer.states) {
        for (const auto& transition : state.transitions) {
            bool found = false;
            for (const auto& target : layer.states) found = found || target.name == transition.to;
            if (!found)
                throw std::runtime_error("state \"" + state.name + "\" goes to a missing state \"" + transition.to +
                                         "\"");
        }
    }
}

void Animator::set_layers(std::vector<AnimatorLayer> layers) {
    m_layers = std::move(layers);
    // m_playing goes by layer, m_lengths by layer and state, m_targets by layer, state and track.
    // All three have to be rebuilt whenever the layers change, or the lookups would run out of
    // step.
    m_playing.assign(m_layers.size(), Playing{});
    m_lengths.assign(m_layers.size(), {});
    m_targets.assign(m_layers.size(), {});
    for (size_t l = 0; l < m_layers.size(); ++l) {
        m_targets[l].resize(m_layers[l].states.size());
        for (size_t s = 0; s < m_layers[l].states.size(); ++s) {
            m_lengths[l].push_back(m_layers[l].states[s].clip.length());
            m_targets[l][s].resize(m_layers[l].states[s].clip.tracks.size());
        }
    }
    DeclareStepping();
    // A disabled animator gets its states later, from OnEnable.
    if (isActiveAndEnabled()) EnterDefaultStates();
}

void Animator::DeclareStepping() {
    // One active-flag track in any state is enough, whether or not that state is ever entered.
    bool switches = false;
    for (const AnimatorLayer& layer : m_layers)
        for (const AnimatorState& state : layer.states)
            for (const auto& track : state.clip.tracks) switches |= track.property == AnimProperty::Active;
    // Start looks again once the template has put every collider in place.
    DeclarePresentation(!switches && (!node() || node()->GetComponentsInChildren<Collider>(true).empty()));
}

void Animator::EnterDefaultStates() {
    for (size_t l = 0; l < m_layers.size(); ++l) {
        // No default name means the first state. A layer without states gets -1, which the other
        // methods treat as nothing playing.
        const int state = m_layers[l].defaultState.empty() ? 0 : FindState(l, m_layers[l].defaultState);
        Enter(l, m_layers[l].states.empty() ? -1 : state, 0);
    }
    // Poses only after every layer has entered its state, so no layer is posed from an old one.
    Pose();
}

int Animator::FindState(size_t layer, std::string_view name) const {
    const auto& states = m_layers[layer].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// A negative `layer` searches them all, but only the first layer that has the state plays it. The
// call restarts a state that is already playing; an unknown name changes nothing and logs a
// warning.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    for (size_t l = 0; l < m_layers.size(); ++l) {
        if (layer >= 0 && static_cast<size_t>(layer) != l) continue;
        const int found = FindState(l, state);
        if (found < 0) continue;
        // Playing time is kept in seconds: 0.5 into a 2 second clip enters at 1. A clip of length
        // 0 enters at 0.
        Enter(l, found, normalizedTime * m_lengths[l][static_cast<size_t>(found)]);
        // Tells OnEnable to keep this state rather than go back to the defaults.
        if (!isActiveAndEnabled()) m_playedWhileDisabled = true;
        Pose();
        return;
    }
    Log::Warning("Animator on " + node()->Path() + ": no state \"" + std::string(state) + "\"" +
                 (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()));
}

bool Animator::GetBool(const std::string& name) const {
    const auto it = m_bools.find(name);
    // An unset bool reads as false and an unset float as 0, so a transition that asks for false
    // holds before anyone sets the name.
    return it != m_bools.end() && it->second;
}

float Animator::GetFloat(const std::string& name) const {
    const auto it = m_floats.find(name);
    return it == m_floats.end() ? 0.0f : it->second;
}

const std::string& Animator::currentState(int layer) const {
    // Static because the function returns a reference, which needs an object that outlives the
    // call.
    static const std::string none;
    if (layer < 0 || static_cast<size_t>(layer) >= m_layers.size()) return none;
    const int state = m_playing[static_cast<size_t>(layer)].state;
    return state < 0 ? none : m_layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].name;
}

float Animator::normalizedTime(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= m_layers.size()) return 0;
    return Normalized(static_cast<size_t>(layer));
}

float Animator::Normalized(size_t layer) const {
    const Playing& playing = m_playing[layer];
    if (playing.state < 0) return 0;
    const float length = m_lengths[layer][static_cast<size_t>(playing.state)];
    // Not wrapped for loops: 5 seconds into a 2 second clip gives 2.5. A clip of length 0 counts
    // as finished, so an exit time up to 1 is met at once.
    return length > 0 ? playing.time / length : 1.0f;
}

void Animator::OnEnable() {
    // Enabling normally starts over from the default states; a Play made while disabled takes
    // precedence, once.
    if (m_playedWhileDisabled)
        Pose();
    else
        EnterDefaultStates();
    m_playedWhileDisabled = false;
}

void Animator::Update() { Advance(Time::deltaTime()); }

void Animator::Advance(float dt) {
    for (size_t l = 0; l < m_layers.size(); ++l) {
        Playing& playing = m_playing[l];
        if (playing.state < 0) continue;
        // The speeds multiply: a dt of 0.1 at animator speed 2 and state speed 0.5 adds 0.1
        // seconds.
        playing.time += dt * m_speed * m_layers[l].states[static_cast<size_t>(playing.state)].speed;
        // The state that is left still shows its pose at the moment it ends.
        PoseLayer(l);
        // The new state is posed in the same frame, from its start; time past the old state's end
        // isn't carried over.
        if (TakeTransition(l)) PoseLayer(l);
    }
}

void Animator::Enter(size_t layer, int state, float time) { m_playing[layer] = {state, time}; }

bool Animator::Holds(const AnimatorTransition& transition, float normalized) const {
    // Only looks at the trigger. It is removed in TakeTransition once the other conditions hold
    // too, so a failed check leaves it set.
    if (!transition.trigger.empty() && !m_triggers.contains(transition.trigger)) return false;
    for (const auto& [name, value] : transition.bools)
        if (GetBool(name) != value) return false;
    for (const auto& [name, threshold] : transition.greater)
        if (!(GetFloat(name) > threshold)) return false;
    for (const auto& [name, threshold] : transition.less)
        if (!(GetFloat(name) < threshold)) return false;
    // With no conditions at all the transition holds at once. For a looping state an exit time of
    // 0.9 stays met in later rounds, as normalized time keeps growing.
    return !transition.exitTime || normalized >= *transition.exitTime;
}

bool Animator::TakeTransition(size_t layer) {
    const Playing& playing = m_playing[layer];
    const AnimatorState& state = m_layers[layer].states[static_cast<size_t>(playing.state)];
    const float normalized = Normalized(layer);
    // Listed order is priority: the first transition that holds wins.
    for (const AnimatorTransition& transition : state.transitions) {
        if (!Holds(transition, normalized)) continue;
        // Triggers are shared, so a later layer waiting for the same one no longer sees it.
        if (!transition.trigger.empty()) m_triggers.erase(transition.trigger);
        Enter(layer, FindState(layer, transition.to), 0);
        return true;
    }
    return false;
}

void Animator::Pose() {
    for (size_t l = 0; l < m_layers.size(); ++l) PoseLayer(l);
}

namespace {
// Whether `target` still sits at `path` below `root`: its names, read upwards,
// are the path's parts from the last. Cheaper than searching the children again.
bool StillAt(const Node* target, std::string_view path, const Node* root) {
    const Node* n = target;
    while (!path.empty()) {
        const size_t slash = path.rfind('/');
        const std::string_view part = slash == std::string_view::npos ? path : path.substr(slash + 1);
        // For "Card/Close" the target must be named "Close" and its parent "Card". Meeting the
        // root with parts still left means the node sits too high.
        if (!n || n == root || n->name() != part) return false;
        n = n->parent();
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
    }
    // After the last part the walk must stand exactly on the root; an empty path therefore matches
    // only the root itself.
    return n == root;
}
}  // namespace

Node* Animator::Target(size_t layer, size_t state, size_t track, const std::string& path) {
    Ref<Node>& cached = m_targets[layer][state][track];
    // Searches again when the node was freed, renamed or moved. A failed search leaves the cache
    // null, so the next pose tries again and picks up a node added later.
    if (!cached || !StillAt(cached.get(), path, node())) cached = node()->Find(path);
    return cached.get();
}

void Animator::PoseLayer(size_t layer) {
    const Playing& playing = m_playing[layer];
    if (playing.state < 0) return;
    const AnimatorState& state = m_layers[layer].states[static_cast<size_t>(playing.state)];
    const float length = m_lengths[layer][static_cast<size_t>(playing.state)];
    // A negative speed can take the time below 0; the pose then stays at the start.
    float time = std::max(0.0f, playing.time);
    // Wraps a local copy only, since exit times need the running total: 5 seconds in a 2 second
    // loop poses at 1. The length check keeps fmod from dividing by zero, which would give NaN.
    if (state.loop && length > 0) time = std::fmod(time, length);
    for (size_t t = 0; t < state.clip.tracks.size(); ++t) {
        const AnimTrack& track = state.clip.tracks[t];
        Node* target = Target(layer, static_cast<size_t>(playing.state), t, track.path);
        if (!target) {
            // Reported once per path, not every frame; another state with the same missing path
            // stays quiet too. The remaining tracks still apply.
            if (m_reportedPaths.insert(track.path).second)
                Log::Error("Animator on " + node()->Path() + ": state \"" + state.name +
                           "\" animates a missing node \"" + track.path + "\"");
            continue;
        }
        track.ApplyTo(*target, time);
    }
}
