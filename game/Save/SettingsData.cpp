/*
 * Stores the settings and announces each change. Where a setting has its own event, that event
 * comes before DataChanged, so its listeners run before SaveManager writes the record.
 */
#include "game/Save/SettingsData.h"

namespace Tumblewick {

void SettingsData::SetInverseLook(bool value) {
    _inverseLook = value;
    DataChanged.Raise();
}

// Has no event of its own, so listeners learn of a change through DataChanged alone.
void SettingsData::SetVibration(bool value) {
    _isVibration = value;
    DataChanged.Raise();
}

void SettingsData::SetLookSensivity(float value) {
    _lookSensivity = value;
    ChangedLookSensivity.Raise(value);
    DataChanged.Raise();
}

void SettingsData::SetIsFxMute(bool value) {
    _isFxMute = value;
    ChangedFxMute.Raise(value);
    DataChanged.Raise();
}

void SettingsData::SetIsMusicMute(bool value) {
    _isMusicMute = value;
    ChangedMusicMute.Raise(value);
    DataChanged.Raise();
}

const engine::RecordSchema<SettingsData>& SettingsData::Properties() {
    using S = SettingsData;
    // Made on the first call and kept for later ones. Names are tied to setters, so a value set
    // through the table raises the same events as a player's change.
    static const auto schema = engine::RecordSchema<S>()
                                   .Property("InverseLook", &S::InverseLook, &S::SetInverseLook)
                                   .Property("Vibration", &S::Vibration, &S::SetVibration)
                                   .Property("LookSensivity", &S::LookSensivity, &S::SetLookSensivity)
                                   .Property("IsFxMute", &S::IsFxMute, &S::SetIsFxMute)
                                   .Property("IsMusicMute", &S::IsMusicMute, &S::SetIsMusicMute);
    return schema;
}

} // namespace Tumblewick
