#pragma once

#include <chrono>

namespace sdk {

// How long test support waits for an SDK thread to go idle before reporting failure. Generous on purpose:
// a machine loaded by parallel builds and sanitizers has been seen to stall the thread for over ten
// seconds, and a wait that gives up that early fails a test whose callbacks are right. A thread that never
// goes idle still fails, only later.
inline constexpr std::chrono::milliseconds kIdleWaitBound = std::chrono::minutes(2);

} // namespace sdk
