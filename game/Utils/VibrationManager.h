#pragma once

#include <cstdint>

namespace Tumblewick {

// The haptic tick of the game, through the engine's device vibration bridge. Requests closer than Cooldown
// in real time to the last accepted one are dropped (time scale does not matter); any failure of the device
// path plays the bridge's default vibration instead, never an error to the caller. Main thread.
class VibrationManager {
public:
    static constexpr float Cooldown = 0.05f;

    // The fracture tick: the predefined tick effect from API level 29, a 1 ms one-shot at full strength
    // from 26, a plain 10 ms vibration below.
    static void Shortest();
    // A one-shot of random length (ms, 1..1000) and strength (1..255); each range includes both bounds,
    // given in either order.
    static void ShortRandom(int32_t minMs, int32_t maxMs, int32_t minAmp, int32_t maxAmp);

    // Forgets the last request and the vibrator, as at application start; for tests.
    static void ResetForTests();

private:
    // The cooldown step; true when the request goes on (its time is then the last request's).
    [[nodiscard]] static bool Accept();
    // Acquires the vibrator on first use; false when there is none.
    [[nodiscard]] static bool HaveVibrator();

    static inline float _lastTime = 0.0f;
    static inline bool _vibratorKnown = false;
};

} // namespace Tumblewick
