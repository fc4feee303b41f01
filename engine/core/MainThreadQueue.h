#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace engine {

// Hands work from any thread to the main thread. SDK callbacks and worker completions Post() here; the main
// loop calls Drain() once per frame.
class MainThreadQueue {
public:
    MainThreadQueue() = default;
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // Any thread. Actions run in the order they were posted. An empty action is ignored.
    void Post(std::function<void()> action);

    // Main thread only. Runs queued actions one at a time, oldest first, until the queue is empty; actions
    // posted meanwhile (also by a running action) run in this same call. The lock is released while an
    // action runs, so an action may Post, and producers never wait on a handler. An action that posts itself
    // again every time keeps the drain going for good: that is the caller's bug, not a case we guard.
    // Returns the number of actions run.
    std::size_t Drain();

    // Any thread; a snapshot that may be stale as soon as it returns.
    [[nodiscard]] std::size_t Size() const;

private:
    mutable std::mutex _mutex;
    std::deque<std::function<void()>> _actions;
};

} // namespace engine
