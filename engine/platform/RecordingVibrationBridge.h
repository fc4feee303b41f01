#pragma once

#include "engine/platform/IVibrationBridge.h"

#include <vector>

namespace engine {

// Test fake: plays a device of a chosen API level, records every request in order, and can be told to
// be absent or to fail requests so fallbacks can be checked.
class RecordingVibrationBridge final : public IVibrationBridge {
public:
    enum class Kind { Predefined, OneShot, Plain, Default };
    struct Call {
        Kind kind;
        int64_t milliseconds = 0;
        int32_t amplitude = 0;
        VibrationEffect effect = VibrationEffect::Tick;
        bool operator==(const Call&) const = default;
    };

    bool available = true;
    std::optional<int32_t> apiLevel = 30;
    bool failRequests = false;
    std::vector<Call> calls;

    [[nodiscard]] bool IsAvailable() override { return available; }
    [[nodiscard]] std::optional<int32_t> ApiLevel() override { return available ? apiLevel : std::nullopt; }
    [[nodiscard]] bool VibratePredefined(VibrationEffect effect) override {
        return Record({Kind::Predefined, 0, 0, effect});
    }
    [[nodiscard]] bool VibrateOneShot(int64_t milliseconds, int32_t amplitude) override {
        return Record({Kind::OneShot, milliseconds, amplitude});
    }
    [[nodiscard]] bool Vibrate(int64_t milliseconds) override { return Record({Kind::Plain, milliseconds}); }
    void DefaultVibration() override { calls.push_back({Kind::Default}); }

private:
    bool Record(Call call) {
        if (!available || failRequests)
            return false;
        calls.push_back(call);
        return true;
    }
};

} // namespace engine
