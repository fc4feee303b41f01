#pragma once

#include <chrono>
#include <optional>

namespace app {

// Paces the windowed main loop to the Application's target frame rate: frames end on a steady cadence of
// 1/target seconds (a short frame does not shift it), and a loop that has fallen behind starts a new cadence
// from now instead of rushing to catch up. A target of 0 or less (the platform default) sets no pace.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // When the frame beginning at `now` should end; nullopt when there is no pace to keep.
    [[nodiscard]] std::optional<Clock::time_point> NextDeadline(Clock::time_point now, int targetFrameRate);

private:
    std::optional<Clock::time_point> _last;
};

} // namespace app
