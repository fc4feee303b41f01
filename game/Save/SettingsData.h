/*
 * Keeps five settings in memory with their getters, setters and events. Three of them have an
 * event that carries the new value; the other two report through DataChanged alone, which
 * SaveManager answers by saving the record.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/core/FieldRegistry.h"
#include "engine/storage/RecordSchema.h"

namespace Tumblewick {

// The player's settings, saved under "SettingsData".
class SettingsData {
public:
    engine::Event<float> ChangedLookSensivity;
    engine::Event<bool> ChangedFxMute;
    engine::Event<bool> ChangedMusicMute;
    // Raised last by each setter, after the setting's own event where it has one.
    engine::Event<> DataChanged;

    // Stored and loaded; nothing else reads it.
    [[nodiscard]] bool InverseLook() const { return _inverseLook; }
    void SetInverseLook(bool value);
    // Stored under "Vibration" but registered for the scene as "_isVibration".
    [[nodiscard]] bool Vibration() const { return _isVibration; }
    void SetVibration(bool value);
    [[nodiscard]] float LookSensivity() const { return _lookSensivity; }
    void SetLookSensivity(float value);
    [[nodiscard]] bool IsFxMute() const { return _isFxMute; }
    void SetIsFxMute(bool value);
    [[nodiscard]] bool IsMusicMute() const { return _isMusicMute; }
    void SetIsMusicMute(bool value);

    static const engine::RecordSchema<SettingsData>& Properties();

    // Exposes the fields without their events, so a listener must read the start values itself.
    static void RegisterFields(engine::FieldRegistry<SettingsData>& r) {
        r.Field("_inverseLook", &SettingsData::_inverseLook)
            .Field("_lookSensivity", &SettingsData::_lookSensivity)
            .Field("_isFxMute", &SettingsData::_isFxMute)
            .Field("_isMusicMute", &SettingsData::_isMusicMute)
            .Field("_isVibration", &SettingsData::_isVibration);
    }

    bool _inverseLook = false;
    // Stays zero unless the scene's record, a stored one or the setter gives it a value.
    float _lookSensivity = 0.0f;
    bool _isFxMute = false;
    bool _isMusicMute = false;
    bool _isVibration = false;
};

} // namespace Tumblewick
