/*
 * Drives coroutines from start to destruction. Start ties a RoutineState to the coroutine's
 * promise and runs it at once; each wait that suspends reaches detail::Park, which fills in the
 * wait and queues the state in one of three lists, and a later pass resumes it when Ready agrees.
 * The lists and the hosts hold raw pointers to records owned by _states, so a record may be erased
 * only once no wait list holds it, which the parked flag tracks. Finish destroys the coroutine
 * frame; RunPass erases records that ended while still queued.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <exception>

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // Never let a routine's failure cross into the frame loop: log it and end the routine.
    try {
        // Rethrows the exception in flight so the handlers below can sort it by type. Returning
        // normally takes the coroutine to its final suspend point, where Resume sees it as done.
        throw;
    } catch (const std::exception& e) {
        LogError(std::string("routine failed: ") + e.what());
    } catch (...) {
        LogError("routine failed with an unknown exception");
    }
}

namespace detail {
void Park(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, double value,
          std::function<bool()> predicate, uint64_t awaitedId) {
    // The state pointer is valid here because Start sets it before the body first runs.
    RoutineState& s = *h.promise().state;
    s.wait = kind;
    s.predicate = std::move(predicate);
    s.awaitedId = awaitedId;
    s.parkedFrame = Time::FrameCount();
    switch (kind) {
    case WaitKind::Seconds:
        // The deadline is absolute: a wait of 1.5 begun at time 10.0 gives 11.5.
        s.until = Time::NowPrecise() + value;
        break;
    case WaitKind::SecondsRealtime:
        s.until = Time::RealtimeSinceStartupPrecise() + value;
        break;
    default:
        s.until = 0.0;
        break;
    }
    s.scheduler->Park(s);
}
} // namespace detail

bool RoutineHandle::IsRunning() const { return _scheduler && _scheduler->IsRunning(_id); }

void RoutineHandle::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::Park(h, WaitKind::Routine, 0.0, {}, _id);
}

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
    for (auto& [id, state] : _states)
        if (state->handle)
            state->handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine) {
    auto handle = routine.Release();
    // An empty Routine gives a handle with id 0, which tests false.
    if (!handle)
        return {};
    auto owned = std::make_unique<RoutineState>();
    RoutineState& state = *owned;
    state.handle = handle;
    state.scheduler = this;
    state.host = &host;
    state.id = _nextId++;
    // Must come before Resume, since the body may reach its first wait inside that call.
    handle.promise().state = &state;
    _states.emplace(state.id, std::move(owned));
    host._routines.push_back(&state);
    // Built before Resume because a routine that never waits finishes there, and its record is
    // erased before Resume returns.
    RoutineHandle result(state.id, this);
    Resume(state);
    return result;
}

void RoutineScheduler::Resume(RoutineState& state) {
    state.running = true;
    // Cleared first, so that after the resume it is true only if the body has queued itself again.
    state.parked = false;
    state.handle.resume();
    state.running = false;
    // The final suspend keeps a finished frame in existence, so done() can be asked here and
    // Finish destroys the frame.
    if (state.handle.done())
        state.done = true;
    if (state.done || state.stopped)
        Finish(state);
}

// Ends a routine that is not executing: its frame (and locals) go now; the record goes once no list
// holds it.
void RoutineScheduler::Finish(RoutineState& state) {
    if (state.handle) {
        state.handle.destroy();
        state.handle = {};
    }
    state.done = true;
    state.predicate = nullptr;
    if (state.host) {
        std::erase(state.host->_routines, &state);
        state.host = nullptr;
    }
    // A parked record is still in a wait list; RunPass drops it when it gets there. Erasing it now
    // would leave a dangling pointer in that list.
    if (!state.parked)
        Release(&state);
}

void RoutineScheduler::Release(RoutineState* state) { _states.erase(state->id); }

void RoutineScheduler::Stop(uint64_t id) {
    auto it = _states.find(id);
    if (it == _states.end())
        return;
    RoutineState& state = *it->second;
    if (state.done || state.stopped)
        return;
    state.stopped = true;
    // A running routine's frame cannot be destroyed under its own call; Resume sees the flag and
    // finishes it once control returns.
    if (!state.running)
        Finish(state);
}

void RoutineScheduler::StopAll(Component& host) {
    while (!host._routines.empty()) {
        RoutineState* state = host._routines.back();
        if (state->running) {
            // Stopped from inside its own call chain: it ends when it next waits.
            state->stopped = true;
            // The state leaves the host's list here, so the later Finish must not go looking for
            // the host, which may be gone by then.
            state->host = nullptr;
            host._routines.pop_back();
            continue;
        }
        // Finish, called from Stop, removes the entry from the host's list, which is what moves
        // this loop forward.
        Stop(state->id);
    }
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    auto it = _states.find(id);
    // A released routine has no record and counts as not running; neither does id 0, since ids
    // start at 1.
    return it != _states.end() && !it->second->done && !it->second->stopped;
}

size_t RoutineScheduler::RunningCount() const {
    size_t n = 0;
    for (const auto& [id, state] : _states)
        if (!state->done && !state->stopped)
            ++n;
    return n;
}

void RoutineScheduler::Park(RoutineState& state) {
    state.parked = true;
    switch (state.wait) {
    case WaitKind::FixedStep:
        _fixed.push_back(&state);
        break;
    case WaitKind::EndOfFrame:
        _endOfFrame.push_back(&state);
        break;
    default:
        _frame.push_back(&state);
        break;
    }
}

bool RoutineScheduler::Ready(const RoutineState& state) const {
    switch (state.wait) {
    case WaitKind::NextFrame:
        // Parked in frame 7, a routine is passed over by any pass still to come in frame 7 and
        // resumes in frame 8.
        return Time::FrameCount() > state.parkedFrame;
    case WaitKind::Seconds:
        return Time::FrameCount() > state.parkedFrame && Time::NowPrecise() >= state.until;
    case WaitKind::SecondsRealtime:
        return Time::FrameCount() > state.parkedFrame && Time::RealtimeSinceStartupPrecise() >= state.until;
    case WaitKind::Until:
        return Time::FrameCount() > state.parkedFrame && state.predicate && state.predicate();
    case WaitKind::Routine:
        // No frame check here: a waiter can resume in the same pass in which the awaited routine
        // ended, if it sits later in the list.
        return !IsRunning(state.awaitedId);
    case WaitKind::FixedStep:
    case WaitKind::EndOfFrame:
        return true;
    case WaitKind::None:
        break;
    }
    return true;
}

void RoutineScheduler::RunPass(std::vector<RoutineState*>& list, std::vector<RoutineState*>& spare, Pass) {
    if (list.empty())
        return;
    // Routines parked during this pass land in the (now empty) list and wait for the next pass.
    spare.swap(list);
    for (size_t i = 0; i < spare.size(); ++i) {
        RoutineState* state = spare[i];
        if (state->done || state->stopped) {
            state->parked = false;
            Release(state);
            continue;
        }
        if (Ready(*state)) {
            // Dropped before resuming, because the body may park again at once and store a new
            // predicate.
            state->predicate = nullptr;
            Resume(*state);
        } else {
            list.push_back(state);
        }
    }
    spare.clear();
}

void RoutineScheduler::RunFramePass() { RunPass(_frame, _frameSpare, Pass::Frame); }
void RoutineScheduler::RunFixedPass() { RunPass(_fixed, _fixedSpare, Pass::Fixed); }
void RoutineScheduler::RunEndOfFramePass() { RunPass(_endOfFrame, _endOfFrameSpare, Pass::EndOfFrame); }

} // namespace engine
