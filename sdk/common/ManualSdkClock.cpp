#include "sdk/common/ManualSdkClock.h"

#include <algorithm>

namespace sdk {

void ManualSdkClock::AddListener(Listener* listener) {
    std::lock_guard lock(_mutex);
    _listeners.push_back(listener);
}

void ManualSdkClock::RemoveListener(Listener* listener) {
    std::lock_guard lock(_mutex);
    std::erase(_listeners, listener);
}

void ManualSdkClock::Advance(std::int64_t ms) {
    if (ms > 0)
        _nowMs.fetch_add(ms);
    // Listeners only take their own lock briefly and never call back into the clock's list, so holding ours
    // here keeps a listener from being removed (and destroyed) mid-call.
    std::lock_guard lock(_mutex);
    for (Listener* listener : _listeners)
        listener->ClockAdvanced();
}

} // namespace sdk
