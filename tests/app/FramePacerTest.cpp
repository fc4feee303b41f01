#include "app/FramePacer.h"

#include <gtest/gtest.h>

namespace {

using app::FramePacer;
using namespace std::chrono_literals;

// Milliseconds since an arbitrary origin, as the pacer sees them.
FramePacer::Clock::time_point At(double ms) {
    return FramePacer::Clock::time_point(
        std::chrono::duration_cast<FramePacer::Clock::duration>(std::chrono::duration<double, std::milli>(ms)));
}

double Ms(std::optional<FramePacer::Clock::time_point> t) {
    return t ? std::chrono::duration<double, std::milli>(t->time_since_epoch()).count() : -1.0;
}

TEST(FramePacer, KeepsASteadyCadenceAtTheTargetAndRestartsItWhenBehind) {
    struct Step {
        double now;
        int target;
        double deadline; // -1: no pace
    };
    const Step steps[] = {
        {0.0, 60, 16.667},   // the first frame ends one period after it began
        {10.0, 60, 33.333},  // a short frame does not move the cadence
        {33.4, 60, 50.0},    // on time
        {70.0, 60, 86.667},  // behind: a new cadence from now, no burst of frames
        {90.0, 30, 120.0},   // a new target takes its period at once
        {95.0, -1, -1.0},    // the platform default: no pace
        {100.0, 60, 116.667} // and a cadence begins again from now
    };
    FramePacer pacer;
    for (const Step& s : steps)
        EXPECT_NEAR(Ms(pacer.NextDeadline(At(s.now), s.target)), s.deadline, 0.01) << "at " << s.now << " ms";
}

} // namespace
