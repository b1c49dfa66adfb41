#pragma once
// Resumable routines as C++20 coroutines. A function returning Routine may
// co_await WaitForSeconds{s} (game time) or NextFrame{}; the RoutineRunner
// resumes it between frames. A routine starts lazily: nothing of it runs until
// it is handed to the runner, which runs it up to its first wait at once.
//
//   Routine Blink(Node* n) {
//       n->SetActive(false);
//       co_await WaitForSeconds{0.5f};
//       n->SetActive(true);
//   }

#include <cstdint>
#include <string>
#include <vector>

#include "platform/compat/Coroutine.h"
#include "platform/scene/Object.h"

class Component;

// Names one started routine; stays valid (and harmless) after the routine ends.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
public:
    struct promise_type {
        uint64_t id = 0;
        double wakeTime = 0;  // game time at which a seconds wait ends
        long wakeFrame = 0;   // frame at which a next-frame wait ends
        bool waitsForFrame = false;

        Routine get_return_object() { return Routine(compat::coroutine_handle<promise_type>::from_promise(*this)); }
        compat::suspend_always initial_suspend() noexcept { return {}; }
        compat::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = compat::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    explicit operator bool() const { return static_cast<bool>(m_handle); }
    // The handle this routine will have once started; lets a caller stop "this routine".
    RoutineHandle handle() const { return {m_handle ? m_handle.promise().id : 0}; }

private:
    friend class RoutineRunner;
    explicit Routine(Handle handle);
    Handle release() {
        Handle h = m_handle;
        m_handle = {};
        return h;
    }
    Handle m_handle;
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

// Runs every started routine. A routine may be owned by a component: it stops
// when that component is destroyed or no longer active and enabled.
class RoutineRunner {
public:
    static RoutineRunner& Current();

    RoutineHandle Start(Routine routine, std::string name = {}, Component* owner = nullptr);
    void Stop(RoutineHandle handle);
    void StopNamed(const std::string& name);
    void StopOwnedBy(const Component* owner);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    size_t runningCount() const;

    // Resumes every routine whose wait has ended; called once per frame.
    void Step();

    ~RoutineRunner();

private:
    struct Entry {
        Routine::Handle handle;
        std::string name;
        Ref<Component> owner;
        bool owned = false;
        bool stopped = false;
        long lastResumedFrame = -1;
    };
    void Resume(Entry& entry);
    void Purge();

    std::vector<Entry> m_entries;
    int m_depth = 0;  // > 0 while a routine body runs; frames are freed only at depth 0
};
