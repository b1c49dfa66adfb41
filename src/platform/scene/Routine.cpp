/*
 * Drives coroutines through frames: a wait writes its wake time or wake frame into the promise,
 * and Step compares that with the clock and resumes what is due. Start takes the coroutine frame
 * over from the Routine, and from then on the runner alone destroys it. Stopping only sets a flag;
 * Purge removes stopped and finished entries once no routine body is running.
 */
#include "platform/scene/Routine.h"

#include <algorithm>
#include <exception>

#include "platform/scene/Component.h"
#include "platform/services/Log.h"
#include "platform/services/Time.h"

namespace {
// Starts at 1 because an id of 0 means no routine.
uint64_t g_nextRoutineId = 1;
// Waits compare accumulated frame times; a microsecond absorbs their rounding
// so that thirty frames of 1/60 s end a half-second wait.
constexpr double kWaitTolerance = 1e-6;
}  // namespace

// Swallowing the exception lets the coroutine reach its final suspend, so it counts as done and is
// purged. Escaping through Resume, it would leave m_depth raised and block every later Purge.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

Routine::Routine(Handle handle) : m_handle(handle) { m_handle.promise().id = g_nextRoutineId++; }

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_handle) m_handle.destroy();
        m_handle = other.m_handle;
        other.m_handle = {};
    }
    return *this;
}

Routine::~Routine() {
    // Frees a routine that was never started; after release() the handle is empty and the runner
    // owns the frame.
    if (m_handle) m_handle.destroy();
}

void WaitForSeconds::await_suspend(Routine::Handle routine) const noexcept {
    auto& p = routine.promise();
    p.waitsForFrame = false;
    p.wakeTime = Time::time() + seconds;
}

void NextFrame::await_suspend(Routine::Handle routine) const noexcept {
    auto& p = routine.promise();
    p.waitsForFrame = true;
    // A wait begun in frame 100 ends in frame 101.
    p.wakeFrame = Time::frameCount() + 1;
}

RoutineRunner& RoutineRunner::Current() {
    static RoutineRunner runner;
    return runner;
}

RoutineRunner::~RoutineRunner() {
    for (Entry& e : m_entries) e.handle.destroy();
}

RoutineHandle RoutineRunner::Start(Routine routine, std::string name, Component* owner) {
    if (!routine) {
        Log::Error("RoutineRunner.Start: a null routine is refused");
        return {};
    }
    Routine::Handle handle = routine.release();
    // Copied before the first step, since a routine without waits is finished and freed by the
    // Purge below.
    const RoutineHandle id{handle.promise().id};
    // Whether there was an owner is stored apart, because the Ref reads null both for no owner and
    // for a freed one.
    m_entries.push_back({handle, std::move(name), Ref<Component>(owner), owner != nullptr});
    Resume(m_entries.back());
    Purge();
    return id;
}

void RoutineRunner::Resume(Entry& entry) {
    entry.lastResumedFrame = Time::frameCount();
    Routine::Handle handle = entry.handle;
    // A depth rather than a flag, since a body may start another routine and so nest Resume.
    ++m_depth;
    handle.resume();  // may start routines and so move `entry`
    --m_depth;
}

// A routine that stops itself runs on to its next wait or its end; its frame is freed after that.
void RoutineRunner::Stop(RoutineHandle handle) {
    for (Entry& e : m_entries)
        if (e.handle.promise().id == handle.id) e.stopped = true;
    Purge();
}

void RoutineRunner::StopNamed(const std::string& name) {
    // Unnamed routines share the empty name, so it matches none of them.
    for (Entry& e : m_entries)
        if (!name.empty() && e.name == name) e.stopped = true;
    Purge();
}

void RoutineRunner::StopOwnedBy(const Component* owner) {
    // The owned flag keeps a null `owner` from matching routines that never had one.
    for (Entry& e : m_entries)
        if (e.owned && e.owner.get() == owner) e.stopped = true;
    Purge();
}

void RoutineRunner::StopAll() {
    for (Entry& e : m_entries) e.stopped = true;
    Purge();
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
        // Finished entries can linger until the next effective Purge, hence the done() check.
        return !e.stopped && !e.handle.done() && e.handle.promise().id == handle.id;
    });
}

size_t RoutineRunner::runningCount() const {
    return static_cast<size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                             [](const Entry& e) { return !e.stopped && !e.handle.done(); }));
}

void RoutineRunner::Step() {
    const long frame = Time::frameCount();
    const double now = Time::time();
    // Routines started during this pass ran their first step already and
    // wait for a later frame, so the pass covers the entries present now.
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = m_entries[i];
        // A routine started earlier in this frame has already had its step.
        if (e.stopped || e.handle.done() || e.lastResumedFrame == frame) continue;
        if (e.owned && !(e.owner && e.owner->isActiveAndEnabled())) {
            e.stopped = true;
            continue;
        }
        const auto& p = e.handle.promise();
        // With a wake time of 2.5, a clock at 2.4999995 is already enough.
        const bool ready = p.waitsForFrame ? frame >= p.wakeFrame : now + kWaitTolerance >= p.wakeTime;
        // Purges requested inside the body return at once, so entries do not shift under `i`; new
        // ones are only appended.
        if (ready) Resume(m_entries[i]);
    }
    Purge();
}

void RoutineRunner::Purge() {
    // A running body must not have its own frame destroyed or entries moved during Step; the
    // outermost caller purges afterwards.
    if (m_depth > 0) return;
    // One pass: the predicate runs once per entry, so each finished frame is freed once.
    std::erase_if(m_entries, [](Entry& e) {
        if (!e.stopped && !e.handle.done()) return false;
        e.handle.destroy();
        return true;
    });
}
