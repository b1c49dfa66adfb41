#pragma once
// The engine's one listener type, used by the UI events, the game's message
// bus and the ad network's events. A listener is one method of one object, and
// two listeners built from the same object and method are the same listener:
//
//   btnMap->onClick().AddListener(UiAction<>(this, &MainWindow::OnMapClick), subscriptions);
//
// The object must derive from Lifetime (every node, component and singleton
// does; a plain class that listens derives from it too), or the listener does
// not compile: the listener watches that life, and once the object is freed it
// is never called, and the list that holds it drops it with a warning, since a
// handler that outlives its object is a removal its owner forgot.
//
// A lambda listener equals only its own copies. Given the object it captures,
// `Delegate<>(this, [this] { ... })`, it watches that object's life as a method
// listener does; a lambda that captures an object with a Lifetime is always
// built so. One without (a lambda over locals or over a plain object, which
// must then outlive the list) is called for as long as it is in the list.
//
// A class that listens keeps a Subscriptions member and adds every listener
// through it (the sources take one: Send::RegisterMsg, UiEvent::AddListener,
// AdNetwork::Subscribe), so that one call, or its destructor, removes them all.

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/services/Log.h"
#include "platform/services/TypeName.h"

template <class... A>
class Delegate {
public:
    // `method` may be a member of a base class of C; a virtual method calls the override.
    template <class C, class M>
        requires std::is_base_of_v<M, C>
    Delegate(C* object, void (M::*method)(A...))
        : m_call(&CallMethod<M>), m_object(static_cast<M*>(object)), m_type(&typeid(M)) {
        static_assert(std::is_base_of_v<Lifetime, C>,
                      "a listener's object must derive from Lifetime (platform/scene/Object.h), so that a list "
                      "skips the listener once the object is freed instead of calling freed memory");
        static_assert(sizeof(method) <= sizeof(m_method));
        std::memcpy(m_method.data(), &method, sizeof(method));
        if constexpr (std::is_base_of_v<Lifetime, C>) {  // else only the assertion above is reported
            if (object) m_life = LifeOf(*object);
        }
    }

    // The lambda is kept once and shared by the copies, so that copying a
    // listener (every dispatch copies its list) allocates nothing.
    template <class F>
        requires std::is_invocable_v<F&, A...> && (!std::is_same_v<std::decay_t<F>, Delegate>)
    explicit Delegate(F fn)
        : m_call(&CallLambda), m_lambda(std::make_shared<std::function<void(A...)>>(std::move(fn))) {
        m_object = m_lambda.get();
    }
    // A lambda over `owner`, skipped and dropped as a method of it is once it is freed.
    template <class C, class F>
        requires std::is_base_of_v<Lifetime, C> && std::is_invocable_v<F&, A...>
    Delegate(C* owner, F fn) : Delegate(std::move(fn)) {
        m_type = &typeid(C);
        if (owner) m_life = LifeOf(*owner);
    }

    // False once the watched object has been freed.
    bool alive() const { return !m_life.has_value() || !m_life->expired(); }
    // The class whose method this calls, or whose lambda this is ("a lambda" for one of no object).
    std::string ownerName() const { return m_type ? BareTypeName(*m_type) : std::string("a lambda"); }

    // Calls the listener unless its object has been freed.
    void operator()(A... args) const {
        if (alive()) m_call(*this, args...);
    }
    bool operator==(const Delegate& other) const {
        const bool sameType = m_type == other.m_type || (m_type && other.m_type && *m_type == *other.m_type);
        return m_object == other.m_object && sameType && m_method == other.m_method;
    }

private:
    template <class M>
    static void CallMethod(const Delegate& self, A... args) {
        void (M::*method)(A...);
        std::memcpy(&method, self.m_method.data(), sizeof(method));
        (static_cast<M*>(const_cast<void*>(self.m_object))->*method)(args...);
    }
    static void CallLambda(const Delegate& self, A... args) { (*self.m_lambda)(args...); }

    void (*m_call)(const Delegate&, A...) = nullptr;
    const void* m_object = nullptr;
    const std::type_info* m_type = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> m_method{};
    std::shared_ptr<std::function<void(A...)>> m_lambda;  // a lambda listener's callable, and its identity
    std::optional<std::weak_ptr<char>> m_life;            // set when the object's life is watched
};

// An ordered list of listeners without duplicates.
template <class... A>
class DelegateList {
public:
    DelegateList() = default;
    // A copy is another list: what was subscribed to the original stays with it.
    DelegateList(const DelegateList& other) : m_listeners(other.m_listeners) {}
    DelegateList& operator=(const DelegateList& other) {
        m_listeners = other.m_listeners;
        return *this;
    }
    // A moved list takes its subscriptions along (an event held in a vector
    // that grows is moved, and its subscribers must still find it).
    DelegateList(DelegateList&& other) noexcept
        : m_listeners(std::move(other.m_listeners)), m_self(std::move(other.m_self)) {
        if (m_self) *m_self = this;
    }
    DelegateList& operator=(DelegateList&& other) noexcept {
        if (this == &other) return *this;
        m_listeners = std::move(other.m_listeners);
        m_self = std::move(other.m_self);
        if (m_self) *m_self = this;
        return *this;
    }
    ~DelegateList() = default;

    // Adding a listener that is already there does nothing; true when it was added.
    bool Add(const Delegate<A...>& listener, std::string_view what) {
        DropFreed(what);
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) return false;
        m_listeners.push_back(listener);
        return true;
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
        const Snapshot snapshot(m_listeners);
        for (const auto& listener : snapshot.listeners()) listener(args...);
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

    // Where this list is for as long as it lives, wherever it moves: what a
    // subscription keeps to remove its listener later. Made on first use.
    std::weak_ptr<DelegateList*> Watch() {
        if (!m_self) m_self = std::make_shared<DelegateList*>(this);
        return m_self;
    }

private:
    // The listeners a call started with, in storage kept from call to call
    // (one buffer for each depth of calls made from inside a call), so that a
    // dispatch in a steady frame allocates nothing. Emptied when the call
    // ends: a listener removed meanwhile lives no longer than it did in a
    // copy of the list.
    class Snapshot {
    public:
        explicit Snapshot(const std::vector<Delegate<A...>>& listeners) : m_buffers(Buffers()) {
            if (m_buffers.depth == m_buffers.byDepth.size()) m_buffers.byDepth.emplace_back();
            m_listeners = &m_buffers.byDepth[m_buffers.depth++];
            m_listeners->assign(listeners.begin(), listeners.end());
        }
        ~Snapshot() {
            m_listeners->clear();
            --m_buffers.depth;
        }
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;
        const std::vector<Delegate<A...>>& listeners() const { return *m_listeners; }

    private:
        struct Storage {
            std::deque<std::vector<Delegate<A...>>> byDepth;  // a deque: a deeper call never moves a shallower buffer
            size_t depth = 0;
        };
        static Storage& Buffers() {
            // Per thread, and never freed: a singleton's destructor at exit may still dispatch.
            thread_local Storage* const storage = new Storage;
            return *storage;
        }
        Storage& m_buffers;
        std::vector<Delegate<A...>>* m_listeners;
    };

    std::vector<Delegate<A...>> m_listeners;
    std::shared_ptr<DelegateList*> m_self;  // see Watch
};

// The listeners one object has added, removed together: the object keeps one
// as a member, declared after everything its handlers use (so that it goes
// first), adds each listener through it, and calls RemoveAll where it stops
// listening; its destructor removes what is left. A list freed first is
// passed over. A copy is another object's, and starts empty.
class Subscriptions {
public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) {}
    Subscriptions& operator=(const Subscriptions&) { return *this; }
    ~Subscriptions() { RemoveAll(); }

    // Adds `listener` to `list` (`what` names the list in warnings) and
    // remembers it, unless it was there already, added by whoever added it.
    template <class... A>
    void Add(DelegateList<A...>& list, const Delegate<A...>& listener, std::string_view what) {
        if (!list.Add(listener, what)) return;
        m_removals.push_back([where = list.Watch(), listener] {
            if (const auto alive = where.lock()) (*alive)->Remove(listener);
        });
    }
    // Removes every listener added since the last call.
    void RemoveAll() {
        std::vector<std::function<void()>> removals;
        removals.swap(m_removals);
        for (const auto& remove : removals) remove();
    }
    int Count() const { return static_cast<int>(m_removals.size()); }

private:
    std::vector<std::function<void()>> m_removals;
};
