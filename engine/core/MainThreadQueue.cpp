/*
 * Moves closures between threads through one mutex-guarded deque, taking the lock to push, pop or
 * measure and releasing it before a closure runs.
 */
#include "engine/core/MainThreadQueue.h"

#include <utility>

namespace engine {

void MainThreadQueue::Post(std::function<void()> action) {
    if (!action)
        return;
    std::lock_guard lock(_mutex);
    _actions.push_back(std::move(action));
}

std::size_t MainThreadQueue::Drain() {
    std::size_t ran = 0;
    for (;;) {
        std::function<void()> action;
        {
            std::lock_guard lock(_mutex);
            if (_actions.empty())
                return ran;
            // Moved into a local before pop_front destroys the slot, so the call below needs
            // nothing from the deque.
            action = std::move(_actions.front());
            _actions.pop_front();
        }
        action();
        ++ran;
    }
}

std::size_t MainThreadQueue::Size() const {
    std::lock_guard lock(_mutex);
    return _actions.size();
}

} // namespace engine
