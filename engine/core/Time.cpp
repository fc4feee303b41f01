/*
 * Answers clock queries from the current World's TimeState, or from a shared fallback when there
 * is none. Now and DeltaTime switch to the fixed-step values while a physics step runs, so the
 * same game code works in both phases.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {
namespace {

TimeState& State() {
    // Setters called without a World change this one object, and later calls without a World see
    // those values.
    static TimeState fallback; // no World yet: defaults, so pure code can read the clock
    World* world = World::CurrentOrNull();
    return world ? world->TimeData() : fallback;
}

} // namespace

float Time::Now() { return static_cast<float>(NowPrecise()); }
double Time::NowPrecise() {
    const TimeState& t = State();
    return t.inFixedStep ? t.fixedTime : t.time;
}
float Time::DeltaTime() {
    const TimeState& t = State();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledTime() { return static_cast<float>(State().unscaledTime); }
float Time::UnscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::RealtimeSinceStartup() { return static_cast<float>(State().realtimeSinceStartup); }
double Time::RealtimeSinceStartupPrecise() { return State().realtimeSinceStartup; }
float Time::FixedDeltaTime() { return State().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
    // Zero and negative steps are ignored and the previous value stays.
    if (seconds > 0.0f)
        State().fixedDeltaTime = seconds;
}
float Time::FixedTime() { return static_cast<float>(State().fixedTime); }
float Time::TimeScale() { return State().timeScale; }
// Negative scales become 0, so -0.5 stops game time rather than reversing it.
void Time::SetTimeScale(float scale) { State().timeScale = scale < 0.0f ? 0.0f : scale; }
float Time::MaximumDeltaTime() { return State().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) {
    if (seconds > 0.0f)
        State().maximumDeltaTime = seconds;
}
int64_t Time::FrameCount() { return State().frameCount; }
bool Time::InFixedTimeStep() { return State().inFixedStep; }

} // namespace engine
