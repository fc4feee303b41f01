/*
 * Both kinds of request pass one shared cooldown, then pick the richest call the device's API
 * level allows, and end in the default vibration if that call reports failure or no level is
 * known.
 */
#include "game/Utils/VibrationManager.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/IVibrationBridge.h"

#include <algorithm>
#include <optional>

namespace Tumblewick {
namespace {

constexpr int32_t PredefinedEffectsLevel = 29;
constexpr int32_t OneShotLevel = 26;

} // namespace

bool VibrationManager::Accept() {
    const float now = engine::Time::RealtimeSinceStartup();
    if (now - _lastTime < Cooldown)
        return false;
    _lastTime = now;
    return true;
}

// Only a positive answer is remembered; a negative one is asked again on the next request.
bool VibrationManager::HaveVibrator() {
    if (!_vibratorKnown)
        _vibratorKnown = engine::VibrationBridge().IsAvailable();
    return _vibratorKnown;
}

void VibrationManager::Shortest() {
    if (!Accept())
        return;
    engine::IVibrationBridge& bridge = engine::VibrationBridge();
    const std::optional<int32_t> level = HaveVibrator() ? bridge.ApiLevel() : std::nullopt;
    bool done = false;
    // Level 33 takes the tick, 28 the one-shot, 24 the plain call. A failed call goes to the
    // default, not to the next branch.
    if (level && *level >= PredefinedEffectsLevel)
        done = bridge.VibratePredefined(engine::VibrationEffect::Tick);
    else if (level && *level >= OneShotLevel)
        done = bridge.VibrateOneShot(1, 255);
    else if (level)
        done = bridge.Vibrate(10);
    if (!done)
        bridge.DefaultVibration();
}

void VibrationManager::ShortRandom(int32_t minMs, int32_t maxMs, int32_t minAmp, int32_t maxAmp) {
    if (!Accept())
        return;
    engine::IVibrationBridge& bridge = engine::VibrationBridge();
    const std::optional<int32_t> level = HaveVibrator() ? bridge.ApiLevel() : std::nullopt;
    bool done = false;
    if (level) {
        // Clamped after the draw, so 0 becomes 1 and 2000 becomes 1000.
        const int64_t ms = std::clamp(engine::Random::RangeInclusive(minMs, maxMs), 1, 1000);
        const int32_t amp = std::clamp(engine::Random::RangeInclusive(minAmp, maxAmp), 1, 255);
        // Below level 26 only the length is used; the strength is dropped.
        done = *level >= OneShotLevel ? bridge.VibrateOneShot(ms, amp) : bridge.Vibrate(ms);
    }
    if (!done)
        bridge.DefaultVibration();
}

void VibrationManager::ResetForTests() {
    _lastTime = 0.0f;
    _vibratorKnown = false;
}

} // namespace Tumblewick
