/*
 * Plays music and effects under the mute switches of the saved settings. Enabling subscribes to
 * the music mute and applies its current value straight away; disabling removes that subscription.
 * Effect requests read the mute themselves, then play their source or, when it is empty, go
 * through a shared helper that warns once per flag.
 */
#include "game/Sounds/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/GameFlow/GameFlowManager.h"
#include "game/Save/SavedRecords.h"

#include <string>

namespace Tumblewick {

void SoundManager::RegisterFields(engine::FieldRegistry<SoundManager>& r) {
    r.Field("_music", &SoundManager::_music)
        .Field("_moneySound", &SoundManager::_moneySound)
        .Field("_fractureSound", &SoundManager::_fractureSound);
}

void SoundManager::OnEnable() {
    _warnedFractureSlots.assign(_fractureSound.size(), 0);
    SaveManager* save = SaveManager::Instance();
    if (!save || !save->SettingsData)
        return;
    // The record is kept so that OnDisable removes the handler from the same object, even if the
    // SaveManager holds another record by then.
    _subscribedSettings = save->SettingsData;
    _subscribedSettings->ChangedMusicMute.Add(this, &SoundManager::OnMusicMuteChanged);
    OnMusicMuteChanged(_subscribedSettings->IsMusicMute());
}

void SoundManager::OnDisable() {
    if (_subscribedSettings)
        _subscribedSettings->ChangedMusicMute.Remove(this, &SoundManager::OnMusicMuteChanged);
    _subscribedSettings.reset();
}

void SoundManager::OnMusicMuteChanged(bool muted) {
    if (!_music) {
        WarnMissing("_music", -1, _warnedMusic);
        return;
    }
    _music->SetMute(muted);
}

bool SoundManager::EffectsMuted() {
    const SettingsData* settings = SavedSettings();
    return settings && settings->IsFxMute();
}

void SoundManager::InvokeFractureSound() {
    if (EffectsMuted() || !GameFlowManager::ScoringEnabled() || _fractureSound.empty())
        return;
    // The empty list was ruled out above, so the range holds at least one slot; the upper bound
    // has to be exclusive, so three sources give slots 0 to 2.
    const int slot = engine::Random::Range(0, static_cast<int>(_fractureSound.size()));
    if (engine::AudioSource* source = _fractureSound[static_cast<size_t>(slot)].Get()) {
        source->Play();
        return;
    }
    // The list is a public field and may have changed size since OnEnable. Without this the flag
    // index below could run past the end; resizing also forgets earlier warnings.
    if (_warnedFractureSlots.size() != _fractureSound.size())
        _warnedFractureSlots.assign(_fractureSound.size(), 0);
    // A char element cannot bind to the bool reference, so the flag passes through a local and is
    // written back.
    bool warned = _warnedFractureSlots[static_cast<size_t>(slot)] != 0;
    WarnMissing("_fractureSound", slot, warned);
    _warnedFractureSlots[static_cast<size_t>(slot)] = 1;
}

void SoundManager::InvokeMoneyInteractionSound() {
    if (EffectsMuted())
        return;
    if (!_moneySound) {
        WarnMissing("_moneySound", -1, _warnedMoney);
        return;
    }
    _moneySound->Play();
}

void SoundManager::PlayEffectOnce(engine::AudioSource& source, const std::shared_ptr<engine::AudioClip>& clip) {
    if (!EffectsMuted())
        source.PlayOneShot(clip);
}

void SoundManager::WarnMissing(const char* field, int slot, bool& warned) const {
    if (warned)
        return;
    warned = true;
    const std::string what = slot < 0 ? std::string(field) : std::string(field) + "[" + std::to_string(slot) + "]";
    engine::LogWarning("[SoundManager] No audio source in " + what + " on '" + gameObject().Name() +
                       "': that sound is skipped.");
}

} // namespace Tumblewick
