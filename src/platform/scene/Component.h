#pragma once
// Behaviour attached to a node. The engine calls the lifecycle hooks:
//   Awake      once, when the node is first active in the hierarchy
//   OnEnable   each time the component becomes enabled on an active node
//   Start      once, before its first Update
//   Update     every frame while enabled on an active node
//   OnDisable  each time that stops being true (also before destruction)
//   OnDestroy  once, when the component or its node is freed
// OnApplicationFocus and OnTimeAway reach every enabled component on an active node.
//
// What an Update is for, declared by the component: rules (the default) or
// presentation. Rules are anything that can change money, time, purchases or
// saved values, or the order and timing of what does. Presentation is only
// ever seen (animators, particles, audio, floating texts, spinners without a
// collider): frames with visuals off and the simulator's fast frames leave
// it out, so a presentation Update must never change what rules read.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/scene/Object.h"

class Node;
class Collider;

enum class Stepping { Rules, Presentation };

class Component : public Object {
public:
    Node* node() const { return m_node; }
    bool enabled() const { return m_enabled; }
    void set_enabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Deferred to the end of the frame, like a node's destruction.
    void Destroy();
    bool destroyPending() const { return m_destroyPending; }
    uint64_t sequence() const { return m_sequence; }  // creation order in the scene
    Stepping stepping() const { return m_presentation ? Stepping::Presentation : Stepping::Rules; }

protected:
    // Declares the Update only ever seen: in the constructor, or as soon as the
    // component can tell (a spinner once it knows whether a collider turns with it).
    void DeclarePresentation(bool presentation = true);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Reached only by components without an Update of their own; the scene
    // then stops calling them (most components, renderers among them, have none).
    virtual void Update() { m_lacksUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focus*/) {}
    // The game stood still this many real seconds, now past, without a focus loss.
    virtual void OnTimeAway(double /*seconds*/) {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}

private:
    friend class Node;
    friend class Scene;
    friend class Engine;
    friend class Physics;

    // Brings the notified state in line with isActiveAndEnabled(), running
    // Awake first if it has never run.
    void SyncActive();
    // Sets the notified state and keeps the scene's list of enabled components in step.
    void SetNotifiedEnabled(bool enabled);

    Node* m_node = nullptr;
    size_t m_registryIndex = 0;  // slot in the scene's list of live components
    uint64_t m_sequence = 0;     // creation order, which is also the Update order
    bool m_enabled = true;
    bool m_lacksUpdate = false;
    bool m_presentation = false;
    bool m_awoken = false;
    bool m_started = false;
    bool m_notifiedEnabled = false;
    bool m_destroyPending = false;
};
