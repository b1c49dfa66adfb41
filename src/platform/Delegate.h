#pragma once
// The engine's one listener type, used by the UI events and by the game's
// message bus. A listener is one method of one object, and two listeners
// built from the same object and method are the same listener, so a handler
// added in one place is removed in another by building it again:
//
//   btnMap->onClick().AddListener(UiAction<>(this, &MainWindow::OnMapClick));
//   btnMap->onClick().RemoveListener(UiAction<>(this, &MainWindow::OnMapClick));
//
// A listener on an object that derives from Lifetime (every node and
// component does) watches that object: once it is freed the listener is never
// called, and the list that holds it drops it with a warning, since a handler
// that outlives its object is a removal its owner forgot. A listener made from
// a lambda equals only its own copies.

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/TypeName.h"

template <class... A>
class Delegate {
public:
    // `method` may be a member of a base class of C; a virtual method calls the override.
    template <class C, class M>
        requires std::is_base_of_v<M, C> Delegate(C* object, void (M::*method)(A...))
            : m_object(static_cast<M*>(object)), m_type(&typeid(M)) {
            static_assert(sizeof(method) <= sizeof(m_method));
            std::memcpy(m_method.data(), &method, sizeof(method));
            m_call = [target = static_cast<M*>(object), method](A... args) { (target->*method)(args...); };
            if constexpr (std::is_base_of_v<Lifetime, C>) {
                if (object) m_life = LifeOf(*object);
            }
        }

        template <class F>
            requires std::is_invocable_v<F&, A...> &&(!std::is_same_v<std::decay_t<F>, Delegate>)explicit Delegate(F fn)
                : m_call(std::move(fn)), m_token(std::make_shared<char>()) {
                m_object = m_token.get();
            }

            // False once the watched object has been freed.
            bool alive() const { return !m_life.has_value() || !m_life->expired(); }
            // The class whose method this calls ("a lambda" for one).
            std::string ownerName() const { return m_type ? BareTypeName(*m_type) : std::string("a lambda"); }

            // Calls the listener unless its object has been freed.
            void operator()(A... args) const {
                if (alive()) m_call(args...);
            }
            bool operator==(const Delegate& other) const {
                const bool sameType = m_type == other.m_type || (m_type && other.m_type && *m_type == *other.m_type);
                return m_object == other.m_object && sameType && m_method == other.m_method;
            }

        private:
            std::function<void(A...)> m_call;
            const void* m_object = nullptr;
            const std::type_info* m_type = nullptr;
            std::array<unsigned char, 2 * sizeof(void*)> m_method{};
            std::shared_ptr<char> m_token;              // the identity of a lambda listener
            std::optional<std::weak_ptr<char>> m_life;  // set when the object's life is watched
};

// An ordered list of listeners without duplicates.
template <class... A>
class DelegateList {
public:
    // Adding a listener that is already there does nothing.
    void Add(const Delegate<A...>& listener, std::string_view what) {
        DropFreed(what);
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
            m_listeners.push_back(listener);
    }
    void Remove(const Delegate<A...>& listener) { std::erase(m_listeners, listener); }
    void Clear() { m_listeners.clear(); }
    int Count() const { return static_cast<int>(m_listeners.size()); }

    // Calls the listeners there were when it started, in order, skipping one
    // whose object has been freed meanwhile; listeners may add or remove
    // listeners and call again. Then drops the listeners of freed objects.
    // `what` names the list in the warning about each one dropped.
    void Invoke(std::string_view what, A... args) {
        Call(args...);
        DropFreed(what);
    }
    // Calls as Invoke does and leaves the list as it is.
    void Call(A... args) const {
        const std::vector<Delegate<A...>> snapshot = m_listeners;
        for (const auto& listener : snapshot) listener(args...);
    }
    // Drops, with a warning each, the listeners whose object has been freed.
    void DropFreed(std::string_view what) {
        std::erase_if(m_listeners, [what](const Delegate<A...>& listener) {
            if (listener.alive()) return false;
            Log::Warning(std::string(what) + ": dropped a listener of a freed " + listener.ownerName() +
                         ", which was never removed");
            return true;
        });
    }

private:
    std::vector<Delegate<A...>> m_listeners;
};
