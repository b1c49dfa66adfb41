#pragma once
// Listeners of UI events (a button's click, an event trigger's entries). A
// listener is one method of one object, and two listeners built from the
// same object and method are the same listener, so a handler added in one
// place is removed in another by building it again:
//
//   btnMap->onClick().AddListener(UiAction<>(this, &MainWindow::OnMapClick));
//   btnMap->onClick().RemoveListener(UiAction<>(this, &MainWindow::OnMapClick));
//
// A listener made from a lambda equals only its own copies.

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

template <class... A>
class UiAction {
public:
    // `method` may be a member of a base class of C; a virtual method calls the override.
    template <class C, class M>
    UiAction(C* object, void (M::*method)(A...)) : m_object(static_cast<M*>(object)), m_type(&typeid(M)) {
        static_assert(sizeof(method) <= sizeof(m_method));
        std::memcpy(m_method.data(), &method, sizeof(method));
        m_call = [target = static_cast<M*>(object), method](A... args) { (target->*method)(args...); };
    }

    template <class F>
        requires std::is_invocable_v<F&, A...> && (!std::is_same_v<std::decay_t<F>, UiAction>)
    explicit UiAction(F fn) : m_call(std::move(fn)), m_token(std::make_shared<char>()) {
        m_object = m_token.get();
    }

    void operator()(A... args) const { m_call(args...); }
    bool operator==(const UiAction& other) const {
        const bool sameType = m_type == other.m_type || (m_type && other.m_type && *m_type == *other.m_type);
        return m_object == other.m_object && sameType && m_method == other.m_method;
    }

private:
    std::function<void(A...)> m_call;
    const void* m_object = nullptr;
    const std::type_info* m_type = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> m_method{};
    std::shared_ptr<char> m_token;  // the identity of a lambda listener
};

template <class... A>
class UiEvent {
public:
    // Adding a listener that is already there does nothing.
    void AddListener(const UiAction<A...>& action) {
        if (std::find(m_listeners.begin(), m_listeners.end(), action) == m_listeners.end())
            m_listeners.push_back(action);
    }
    void RemoveListener(const UiAction<A...>& action) { std::erase(m_listeners, action); }
    void RemoveAllListeners() { m_listeners.clear(); }
    int listenerCount() const { return static_cast<int>(m_listeners.size()); }

    // Walks a snapshot: listeners may add or remove listeners.
    void Invoke(A... args) const {
        const std::vector<UiAction<A...>> snapshot = m_listeners;
        for (const auto& listener : snapshot) listener(args...);
    }

private:
    std::vector<UiAction<A...>> m_listeners;
};
