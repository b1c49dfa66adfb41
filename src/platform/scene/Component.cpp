/*
 * Runs Awake once, then calls OnEnable or OnDisable only where the wanted state differs from the
 * one last notified, keeping the scene's lists in step.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

void Component::set_enabled(bool enabled) {
    if (m_enabled == enabled) return;
    Node::NoteActivity();
    m_enabled = enabled;
    SyncActive();
}

bool Component::isActiveAndEnabled() const { return m_enabled && m_node && m_node->activeInHierarchy(); }

void Component::DeclarePresentation(bool presentation) {
    if (m_presentation == presentation) return;
    m_presentation = presentation;
    // Already stepped: into the scene's other list.
    if (m_notifiedEnabled) Scene::Current().TrackEnabled(this, true);
}

void Component::Destroy() {
    if (m_destroyPending) return;
    Node::NoteActivity();
    m_destroyPending = true;
    Scene::Current().QueueDestroy(this);
}

void Component::SyncActive() {
    if (m_destroyPending) return;
    if (!m_awoken && m_node->activeInHierarchy()) {
        // Set before the call, so an Awake that calls set_enabled and comes back here does not run
        // Awake twice.
        m_awoken = true;
        Awake();
        if (m_destroyPending) return;
    }
    const bool active = isActiveAndEnabled();
    if (active && !m_notifiedEnabled) {
        // The state is recorded before the hook runs: an OnEnable that calls set_enabled(false)
        // re-enters here, finds it true and gets its OnDisable.
        SetNotifiedEnabled(true);
        if (!m_started) Scene::Current().QueueStart(this);
        OnEnable();
    } else if (!active && m_notifiedEnabled) {
        SetNotifiedEnabled(false);
        OnDisable();
    }
}

void Component::SetNotifiedEnabled(bool enabled) {
    m_notifiedEnabled = enabled;
    Scene::Current().TrackEnabled(this, enabled);
}
