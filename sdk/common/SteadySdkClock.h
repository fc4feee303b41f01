/*
 * Supplies real elapsed time to schedulers, counted from construction, so readings start near 0
 * and never run backwards. It needs no listeners and keeps the base class's empty registration.
 */
#pragma once

#include "sdk/common/SdkClock.h"

#include <chrono>

namespace sdk {

// Wall-clock milliseconds (monotonic) since the clock was made.
class SteadySdkClock final : public SdkClock {
public:
    [[nodiscard]] std::int64_t NowMs() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - _start)
            .count();
    }
    [[nodiscard]] bool IsRealTime() const override { return true; }

private:
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

} // namespace sdk
