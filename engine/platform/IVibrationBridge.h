#pragma once

#include <cstdint>
#include <optional>

namespace engine {

// Predefined effects of the device vibrator; values are the platform's own effect ids.
enum class VibrationEffect : int32_t { Tick = 2 };

// The device vibration service, as the game's vibration code drives it. Each call either vibrates or
// reports failure, so the caller can fall back to DefaultVibration; nothing throws. Durations are
// milliseconds (64-bit, as the platform takes them), amplitudes 1..255. Main thread.
class IVibrationBridge {
public:
    virtual ~IVibrationBridge() = default;

    // Whether a vibrator service is there (acquired on first use).
    [[nodiscard]] virtual bool IsAvailable() = 0;
    // The platform's API level; nullopt when there is no such platform (desktop).
    [[nodiscard]] virtual std::optional<int32_t> ApiLevel() = 0;
    [[nodiscard]] virtual bool VibratePredefined(VibrationEffect effect) = 0;
    [[nodiscard]] virtual bool VibrateOneShot(int64_t milliseconds, int32_t amplitude) = 0;
    [[nodiscard]] virtual bool Vibrate(int64_t milliseconds) = 0;
    // The engine's plain default vibration; does nothing where there is no vibrator.
    virtual void DefaultVibration() = 0;
};

// The bridge in use: the desktop one unless a test or a phone build installs another.
[[nodiscard]] IVibrationBridge& VibrationBridge();
// Not owned; must outlive its use. nullptr restores the desktop bridge.
void SetVibrationBridge(IVibrationBridge* bridge);

} // namespace engine
