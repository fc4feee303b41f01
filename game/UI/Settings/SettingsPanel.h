#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <memory>

namespace engine {
class GameObject;
class MethodTable;
class Slider;
} // namespace engine

namespace Tumblewick {

class SettingsData;

// The settings screen over the saved settings record: effects, music and vibration toggles shown as
// struck-through overlays in their off state, and the look-sensitivity slider. Each control writes the
// record at once; while enabled the panel mirrors every change of the record.
class SettingsPanel : public engine::Component {
public:
    void OnFxToggleClicked();
    void OnVibrationToggleClicked();
    void OnMusicToggleClicked();
    // Clamped to [_minSensitivity, _maxSensitivity] before it is written.
    void OnSensitivitySliderChanged(float value);
    void OnPanelShown();

    // The settings record of the save layer, or null without one.
    [[nodiscard]] static SettingsData* Settings();

    void OnEnable() override;
    void OnDisable() override;
    [[nodiscard]] const engine::MethodTable* Methods() const override;

    static void RegisterFields(engine::FieldRegistry<SettingsPanel>& r);

    engine::Ref<engine::GameObject> _fxMutedOverlay;
    engine::Ref<engine::GameObject> _vibrationOffOverlay;
    engine::Ref<engine::GameObject> _musicMutedOverlay;
    engine::Ref<engine::Slider> _sensitivitySlider;
    float _minSensitivity = 0.01f;
    float _maxSensitivity = 0.5f;

private:
    void RefreshAll();
    void SetSliderRange();
    void ShowSensitivity(float value);
    void OnFxMuteChanged(bool muted);
    void OnMusicMuteChanged(bool muted);
    [[nodiscard]] float Clamp(float value) const;

    // The record subscribed to, so exactly its handlers are removed.
    std::shared_ptr<SettingsData> _subscribed;
};

} // namespace Tumblewick
