#pragma once

#include "sdk/common/IdleWaitBound.h"
#include "sdk/common/SdkClock.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace sdk {

// The worker thread of one SDK stand-in: a timed queue of tasks run one at a time on the SDK clock. This is
// "the SDK's own thread" every callback of that SDK is made from.
class Scheduler final : private SdkClock::Listener {
public:
    // Starts the thread. `name` only labels log lines.
    Scheduler(std::string name, std::shared_ptr<SdkClock> clock);
    ~Scheduler() override;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Any thread. Runs `task` on the scheduler thread once the clock reaches now + delayMs (a negative delay
    // counts as 0). Tasks due at the same time run in posting order. Ignored after Shutdown.
    void PostAfter(std::int64_t delayMs, std::function<void()> task) {
        PostAt(NowMs() + (delayMs > 0 ? delayMs : 0), std::move(task));
    }
    // The same at an absolute clock time; a time already past runs as soon as the thread is free.
    void PostAt(std::int64_t dueMs, std::function<void()> task);
    void Post(std::function<void()> task) { PostAfter(0, std::move(task)); }

    // Drops the tasks not yet run, lets the running one finish and joins the thread. Idempotent. Must not be
    // called from a task (that would join the thread from itself); such a call is logged and only stops it.
    void Shutdown();

    // Test support, any thread but the scheduler's: waits until no task is running and none is due now
    // (tasks due later do not count). False on time-out or when shut down while waiting.
    bool WaitIdle(std::chrono::milliseconds timeout = kIdleWaitBound);

    // The clock's time; inside a task, the time that task was due. So delays posted from a task count from
    // when it was due, and a busy thread or a manual clock moved in one big step never stretches a chain of
    // delays.
    [[nodiscard]] std::int64_t NowMs() const { return IsSchedulerThread() ? _taskDueMs : _clock->NowMs(); }
    [[nodiscard]] const std::shared_ptr<SdkClock>& Clock() const { return _clock; }
    [[nodiscard]] std::thread::id ThreadId() const { return _threadId; }
    [[nodiscard]] bool IsSchedulerThread() const { return std::this_thread::get_id() == _threadId; }
    [[nodiscard]] std::size_t PendingCount() const;

private:
    void ClockAdvanced() override;
    void Run();
    [[nodiscard]] bool IdleLocked() const;

    std::string _name;
    std::shared_ptr<SdkClock> _clock;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::map<std::pair<std::int64_t, std::uint64_t>, std::function<void()>> _tasks; // (due, sequence)
    std::uint64_t _sequence = 0;
    std::int64_t _taskDueMs = 0; // scheduler thread only
    bool _running = false;
    bool _stop = false;
    std::thread _thread;
    std::thread::id _threadId;
};

} // namespace sdk
