#pragma once

#include "engine/platform/IVibrationBridge.h"

namespace engine {

// A desktop has no vibrator: it says so, every request fails (so callers take their fallback), and the
// default vibration does nothing.
class DesktopVibrationBridge final : public IVibrationBridge {
public:
    [[nodiscard]] bool IsAvailable() override { return false; }
    [[nodiscard]] std::optional<int32_t> ApiLevel() override { return std::nullopt; }
    [[nodiscard]] bool VibratePredefined(VibrationEffect) override { return false; }
    [[nodiscard]] bool VibrateOneShot(int64_t, int32_t) override { return false; }
    [[nodiscard]] bool Vibrate(int64_t) override { return false; }
    void DefaultVibration() override {}
};

} // namespace engine
