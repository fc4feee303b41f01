/*
 * Data runs in a loop with the saved record at its centre: a control writes the record, the record
 * raises its events, and the handlers redraw the overlays and the slider. The click handlers
 * therefore never touch the overlays themselves, and a change made elsewhere is displayed the same
 * way. Enabling subscribes and then refreshes in full; disabling removes the same handlers again.
 */
#include "game/UI/Settings/SettingsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/ui/Slider.h"
#include "game/Save/SavedRecords.h"

#include <algorithm>

namespace Tumblewick {
namespace {

// Overlays are optional; an unset one is skipped.
void Show(const engine::Ref<engine::GameObject>& overlay, bool shown) {
    if (overlay)
        overlay->SetActive(shown);
}

} // namespace

void SettingsPanel::RegisterFields(engine::FieldRegistry<SettingsPanel>& r) {
    r.Field("_fxMutedOverlay", &SettingsPanel::_fxMutedOverlay)
        .Field("_vibrationOffOverlay", &SettingsPanel::_vibrationOffOverlay)
        .Field("_musicMutedOverlay", &SettingsPanel::_musicMutedOverlay)
        .Field("_sensitivitySlider", &SettingsPanel::_sensitivitySlider)
        .Field("_minSensitivity", &SettingsPanel::_minSensitivity)
        .Field("_maxSensitivity", &SettingsPanel::_maxSensitivity);
}

const engine::MethodTable* SettingsPanel::Methods() const {
    static const engine::MethodTable table =
        engine::MethodTable::Of<SettingsPanel>(Component::Methods())
            .Add("OnFxToggleClicked", &SettingsPanel::OnFxToggleClicked)
            .Add("OnVibrationToggleClicked", &SettingsPanel::OnVibrationToggleClicked)
            .Add("OnMusicToggleClicked", &SettingsPanel::OnMusicToggleClicked)
            .Add("OnSensitivitySliderChanged", &SettingsPanel::OnSensitivitySliderChanged)
            .Add("OnPanelShown", &SettingsPanel::OnPanelShown);
    return &table;
}

SettingsData* SettingsPanel::Settings() {
    return SavedSettings();
}

// std::clamp is undefined when the lower bound exceeds the upper, so the upper bound is raised to
// at least the minimum. With the defaults 0.8 becomes 0.5; with minimum 0.5 and maximum 0.1 every
// value becomes 0.5.
float SettingsPanel::Clamp(float value) const {
    return std::clamp(value, _minSensitivity, std::max(_minSensitivity, _maxSensitivity));
}

void SettingsPanel::OnEnable() {
    if (engine::Slider* slider = _sensitivitySlider.Get()) {
        slider->SetWholeNumbers(false);
        // The range is set before the listener is attached, so this first setup cannot reach the
        // handler and overwrite the saved sensitivity.
        SetSliderRange();
        slider->onValueChanged().AddListener(this, &SettingsPanel::OnSensitivitySliderChanged);
    }
    if (SaveManager* save = SaveManager::Instance(); save && save->SettingsData) {
        _subscribed = save->SettingsData;
        _subscribed->ChangedFxMute.Add(this, &SettingsPanel::OnFxMuteChanged);
        _subscribed->ChangedMusicMute.Add(this, &SettingsPanel::OnMusicMuteChanged);
        _subscribed->ChangedLookSensivity.Add(this, &SettingsPanel::ShowSensitivity);
        _subscribed->DataChanged.Add(this, &SettingsPanel::RefreshAll);
    }
    // Comes after subscribing and picks up whatever changed while the panel was disabled.
    RefreshAll();
}

void SettingsPanel::OnDisable() {
    if (_subscribed) {
        _subscribed->ChangedFxMute.Remove(this, &SettingsPanel::OnFxMuteChanged);
        _subscribed->ChangedMusicMute.Remove(this, &SettingsPanel::OnMusicMuteChanged);
        _subscribed->ChangedLookSensivity.Remove(this, &SettingsPanel::ShowSensitivity);
        _subscribed->DataChanged.Remove(this, &SettingsPanel::RefreshAll);
        _subscribed.reset();
    }
    // Outside the block above because the slider listener is added even when there is no record to
    // subscribe to.
    if (_sensitivitySlider)
        _sensitivitySlider->onValueChanged().RemoveListener(this, &SettingsPanel::OnSensitivitySliderChanged);
}

void SettingsPanel::OnFxToggleClicked() {
    if (SettingsData* settings = Settings())
        settings->SetIsFxMute(!settings->IsFxMute());
}

// Vibration has no event handler of its own here; its overlay is redrawn only by RefreshAll, which
// DataChanged triggers.
void SettingsPanel::OnVibrationToggleClicked() {
    if (SettingsData* settings = Settings())
        settings->SetVibration(!settings->Vibration());
}

void SettingsPanel::OnMusicToggleClicked() {
    if (SettingsData* settings = Settings())
        settings->SetIsMusicMute(!settings->IsMusicMute());
}

void SettingsPanel::OnSensitivitySliderChanged(float value) {
    if (SettingsData* settings = Settings())
        settings->SetLookSensivity(Clamp(value));
}

void SettingsPanel::OnPanelShown() {
    RefreshAll();
}

void SettingsPanel::OnFxMuteChanged(bool muted) {
    Show(_fxMutedOverlay, muted);
}

void SettingsPanel::OnMusicMuteChanged(bool muted) {
    Show(_musicMutedOverlay, muted);
}

// Uses the same raised upper bound as Clamp, so the slider's ends and the written values agree.
void SettingsPanel::SetSliderRange() {
    if (engine::Slider* slider = _sensitivitySlider.Get()) {
        slider->SetMinValue(_minSensitivity);
        slider->SetMaxValue(std::max(_minSensitivity, _maxSensitivity));
    }
}

// Setting the value without notifying breaks the circle in which a record change would move the
// slider and the slider would write the record again.
void SettingsPanel::ShowSensitivity(float value) {
    if (_sensitivitySlider)
        _sensitivitySlider->SetValueWithoutNotify(Clamp(value));
}

// Without a record the controls keep their last look.
void SettingsPanel::RefreshAll() {
    const SettingsData* settings = Settings();
    if (!settings)
        return;
    Show(_fxMutedOverlay, settings->IsFxMute());
    // Negated because this value is true when vibration is on, while the other two are true when
    // muted.
    Show(_vibrationOffOverlay, !settings->Vibration());
    Show(_musicMutedOverlay, settings->IsMusicMute());
    // The range goes first, so the value is placed within the current limits and not the previous
    // ones.
    SetSliderRange();
    ShowSensitivity(settings->LookSensivity());
}

} // namespace Tumblewick
