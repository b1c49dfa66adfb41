/*
 * Owns launched actions and steps them once per frame. New actions wait in m_launched, stamped
 * with their frame, and move to m_running in a later frame's Step. Ended and nested actions are
 * dropped by Compact, which is held back while a step is walking the list.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>

#include "platform/services/Time.h"
#include "platform/tween/TweenAction.h"

TweenManager& TweenManager::Current() {
    static TweenManager manager;
    return manager;
}

Tween TweenManager::Launch(std::shared_ptr<TweenAction> action) {
    Tween handle(action);
    m_launched.push_back({Time::frameCount(), std::move(action)});
    return handle;
}

void TweenManager::Step() {
    const long frame = Time::frameCount();
    // An action launched in frame 10 is moved over in frame 11. The move leaves a null pointer
    // behind, which the erase below uses to find the entries to remove.
    for (Launched& l : m_launched)
        if (l.frame < frame) m_running.push_back(std::move(l.action));
    std::erase_if(m_launched, [](const Launched& l) { return !l.action; });

    // While this is set, KillTarget and Clear erase nothing: that would shift m_running under the
    // index and could free the tween being stepped.
    m_stepping = true;
    // Launches go to m_launched meanwhile, so m_running keeps its size.
    for (size_t i = 0; i < m_running.size(); ++i) {
        TweenAction& tween = *m_running[i];
        // An earlier tween in this pass may have ended this one. A nested tween gets its time from
        // its sequence and must not be stepped twice.
        if (tween.finished() || tween.nested()) continue;
        tween.Step(tween.unscaledTime() ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
    m_stepping = false;
    Compact();
}

void TweenManager::Compact() {
    // A tween placed on a sequence now lives in the sequence.
    auto gone = [](const std::shared_ptr<TweenAction>& t) { return t->finished() || t->nested(); };
    std::erase_if(m_running, gone);
    std::erase_if(m_launched, [&](const Launched& l) { return gone(l.action); });
}

void TweenManager::KillTarget(const Object* target, bool complete) {
    // Completions may launch or kill tweens, so walk a copy.
    std::vector<std::shared_ptr<TweenAction>> all = m_running;
    // Tweens still waiting for their first frame are included. A null target matches none, as
    // HasTarget requires one.
    for (const Launched& l : m_launched) all.push_back(l.action);
    for (const auto& tween : all) {
        if (tween->nested() || !tween->HasTarget(target)) continue;
        if (complete)
            tween->Complete();
        else
            tween->Kill();
    }
    if (!m_stepping) Compact();
}

void TweenManager::Clear() {
    for (const auto& tween : m_running) tween->Kill();
    for (const Launched& l : m_launched) l.action->Kill();
    // During a step the tweens are only marked killed; the Compact at the end of Step removes
    // them.
    if (!m_stepping) {
        m_running.clear();
        m_launched.clear();
    }
}

size_t TweenManager::activeCount() const {
    auto active = [](const std::shared_ptr<TweenAction>& t) { return !t->finished() && !t->nested(); };
    return static_cast<size_t>(
        std::count_if(m_running.begin(), m_running.end(), active) +
        std::count_if(m_launched.begin(), m_launched.end(), [&](const Launched& l) { return active(l.action); }));
}
