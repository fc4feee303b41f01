/*
 * Runs posted tasks on one thread in order of due time. PostAt files a task in a sorted map and
 * wakes Run, which sleeps until the earliest entry is due, then executes it with the mutex
 * released. The clock wakes Run through ClockAdvanced, and WaitIdle watches the same state through
 * a second condition variable.
 */
#include "sdk/common/Scheduler.h"

#include "engine/core/Log.h"
#include "sdk/common/SteadySdkClock.h"

#include <algorithm>
#include <cassert>
#include <fmt/format.h>

namespace sdk {

Scheduler::Scheduler(std::string name, std::shared_ptr<SdkClock> clock)
    : _name(std::move(name)), _clock(clock ? std::move(clock) : std::make_shared<SteadySdkClock>()) {
    _clock->AddListener(this);
    // The id is stored before the thread can run a task, so IsSchedulerThread never races the start.
    std::unique_lock lock(_mutex);
    _thread = std::thread([this] { Run(); });
    _threadId = _thread.get_id();
}

Scheduler::~Scheduler() {
    assert(!IsSchedulerThread() && "a scheduler cannot be destroyed from its own task");
    Shutdown();
}

void Scheduler::PostAt(std::int64_t due, std::function<void()> task) {
    if (!task)
        return;
    // With such a clock at 100, an outside post due at 100 becomes due at 101 and waits for the
    // next advance; posts from a task keep their time.
    if (_clock->DefersOutsidePosts() && !IsSchedulerThread())
        due = std::max(due, _clock->NowMs() + 1);
    {
        std::lock_guard lock(_mutex);
        if (_stop)
            return;
        // The sequence number keeps keys unique and ties in posting order: two tasks due at 50
        // sort as (50, 1) and (50, 2).
        _tasks.emplace(std::pair{due, ++_sequence}, std::move(task));
    }
    _wake.notify_one();
}

void Scheduler::Shutdown() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
        _tasks.clear();
    }
    _wake.notify_all();
    _idle.notify_all();
    if (IsSchedulerThread()) {
        engine::LogError(fmt::format("[{}] Shutdown called from the SDK's own thread; stopping without join",
                                     _name));
        return;
    }
    if (_thread.joinable()) {
        _thread.join();
        // Called without holding the scheduler's mutex, because a clock may hold its own lock
        // while ClockAdvanced takes this one.
        _clock->RemoveListener(this);
    }
}

bool Scheduler::WaitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(_mutex);
    bool idle = _idle.wait_for(lock, timeout, [this] { return _stop || IdleLocked(); });
    return idle && !_stop;
}

std::size_t Scheduler::PendingCount() const {
    std::lock_guard lock(_mutex);
    return _tasks.size();
}

void Scheduler::ClockAdvanced() {
    {
        // Taking the lock orders this wake after a sleeper's due check, so the wake is never lost.
        std::lock_guard lock(_mutex);
    }
    _wake.notify_all();
}

bool Scheduler::IdleLocked() const {
    return !_running && (_tasks.empty() || _tasks.begin()->first.first > _clock->NowMs());
}

void Scheduler::Run() {
    std::unique_lock lock(_mutex);
    while (!_stop) {
        if (_tasks.empty()) {
            _wake.wait(lock);
            continue;
        }
        auto first = _tasks.begin();
        std::int64_t now = _clock->NowMs();
        if (first->first.first > now) {
            _idle.notify_all();
            // Due at 800 with the clock at 750 sleeps at most 50 ms; either wait then loops, since
            // an earlier task may have arrived.
            if (_clock->IsRealTime())
                _wake.wait_for(lock, std::chrono::milliseconds(first->first.first - now));
            else
                _wake.wait(lock);
            continue;
        }
        _taskDueMs = first->first.first;
        std::function<void()> task = std::move(first->second);
        _tasks.erase(first);
        // Set before unlocking, so WaitIdle cannot take the emptied map for idleness while the
        // task runs.
        _running = true;
        lock.unlock();
        task();
        task = nullptr; // captured state dies here, not under the lock
        lock.lock();
        _running = false;
        _idle.notify_all();
    }
    _idle.notify_all();
}

} // namespace sdk
