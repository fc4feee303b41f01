/*
 * Derives each frame's deadline from the previous one, falling back to the current time.
 */
#include "app/FramePacer.h"

namespace app {

std::optional<FramePacer::Clock::time_point> FramePacer::NextDeadline(Clock::time_point now, int targetFrameRate) {
    if (targetFrameRate <= 0) {
        _last.reset();
        return std::nullopt;
    }
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
    // At 50 frames a second, a last deadline of 100 ms gives 120; a now of 130 moves it to 150.
    Clock::time_point next = _last ? *_last + period : now + period;
    if (next < now)
        next = now + period;
    _last = next;
    return next;
}

} // namespace app
