#pragma once
// Listeners of UI events (a button's click, an event trigger's entries): the
// engine's Delegate (platform/scene/Delegate.h), so that a listener is one method
// of one object with a Lifetime, removed by building it again or through the
// Subscriptions it was added with, and never called once its object has been freed.

#include "platform/scene/Delegate.h"

template <class... A>
using UiAction = Delegate<A...>;

template <class... A>
class UiEvent {
public:
    // Adding a listener that is already there does nothing.
    void AddListener(const UiAction<A...>& action) { m_listeners.Add(action, kWhat); }
    // Adds as above; `subscriptions` removes it again (platform/scene/Delegate.h).
    void AddListener(const UiAction<A...>& action, Subscriptions& subscriptions) {
        subscriptions.Add(m_listeners, action, kWhat);
    }
    void RemoveListener(const UiAction<A...>& action) { m_listeners.Remove(action); }
    void RemoveAllListeners() { m_listeners.Clear(); }
    int listenerCount() const { return m_listeners.Count(); }

    // Walks a snapshot: listeners may add or remove listeners.
    void Invoke(A... args) { m_listeners.Invoke(kWhat, args...); }
    // Calls as Invoke does and leaves the list as it is: for a copy taken by
    // a caller whose event may move while its listeners run, which then drops
    // the freed listeners of the original.
    void Call(A... args) const { m_listeners.Call(args...); }
    void DropFreed() { m_listeners.DropFreed(kWhat); }

private:
    static constexpr const char* kWhat = "UI event";
    DelegateList<A...> m_listeners;
};
