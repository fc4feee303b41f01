#pragma once

#include <cstdint>

namespace engine {

// Frame timing of the current World. Inside the fixed phase DeltaTime() is FixedDeltaTime() and
// Now() is the fixed clock, as game code expects from FixedUpdate.
struct TimeState {
    double time = 0.0;               // scaled game time at the start of this frame
    double fixedTime = 0.0;          // game time of the last fixed step
    double unscaledTime = 0.0;
    // Unscaled time the frames lived through: each frame's real time, at most maximumDeltaTime, as the game
    // clock counts it but without the time scale. A stalled frame adds no more to it than to the game clock.
    double unscaledPlayedTime = 0.0;
    double realtimeSinceStartup = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    [[nodiscard]] static float Now();
    [[nodiscard]] static double NowPrecise();
    [[nodiscard]] static float DeltaTime();
    [[nodiscard]] static float UnscaledTime();
    [[nodiscard]] static float UnscaledDeltaTime();
    [[nodiscard]] static float RealtimeSinceStartup();
    [[nodiscard]] static double RealtimeSinceStartupPrecise();
    [[nodiscard]] static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    [[nodiscard]] static float FixedTime();
    [[nodiscard]] static float TimeScale();
    // Set, not counted: the last writer wins.
    static void SetTimeScale(float scale);
    [[nodiscard]] static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    [[nodiscard]] static int64_t FrameCount();
    [[nodiscard]] static bool InFixedTimeStep();
};

} // namespace engine
