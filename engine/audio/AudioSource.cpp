/*
 * Controls one voice for the source's clip and a list of voices for one-shots, all held as ids on
 * the World's audio device. The mixer ignores ids whose voice has ended, so most calls pass them
 * on unchecked. Volume, mute and one-shot scale combine in Effective, and volume changes are sent
 * again to every held voice.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"

#include <fmt/format.h>

namespace engine {

AudioDevice& AudioSource::Device() const {
    return gameObject().world().GetOrAddSystem<AudioSystem>().Device();
}

void AudioSource::SetVolume(float volume) {
    _volume = Mathf::Clamp01(volume);
    AudioDevice& device = Device();
    device.SetVolume(_voice, Effective());
    // Each one-shot keeps its own scale for this: volume 0.8 with scale 0.5 gives 0.4.
    for (const OneShot& s : _oneShots)
        device.SetVolume(s.voice, Effective(s.scale));
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    // Sends the effective gain again: 0 while muted, and the untouched _volume once unmuted.
    SetVolume(_volume);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    Device().SetLoop(_voice, loop);
}

void AudioSource::Play() {
    if (!_clip) {
        LogWarning(fmt::format("AudioSource on '{}': no clip to play", gameObject().Name()));
        return;
    }
    AudioDevice& device = Device();
    // Ends the previous run of the clip, which would otherwise sound on with its id lost.
    // One-shots are left playing.
    device.Stop(_voice);
    _paused = false;
    _voice = device.Play(*_clip, Effective(), _loop, false);
}

void AudioSource::Stop() {
    AudioDevice& device = Device();
    device.Stop(_voice);
    _voice = 0;
    _paused = false;
    for (const OneShot& s : _oneShots)
        device.Stop(s.voice);
    _oneShots.clear();
}

void AudioSource::Pause() {
    // Without an active voice the flag stays unset. Pausing holds the clip's voice only; one-shots
    // play on.
    if (!Device().IsActive(_voice))
        return;
    _paused = true;
    Device().SetPaused(_voice, true);
}

void AudioSource::UnPause() {
    _paused = false;
    Device().SetPaused(_voice, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip) {
        LogWarning(fmt::format("AudioSource on '{}': PlayOneShot without a clip", gameObject().Name()));
        return;
    }
    AudioDevice& device = Device();
    // Drops ids of finished one-shots here, so the list does not grow with every sound played.
    std::erase_if(_oneShots, [&](const OneShot& s) { return !device.IsActive(s.voice); });
    const AudioMixer::VoiceId voice = device.Play(*clip, Effective(volumeScale), false, true);
    // Id 0 means the mixer started nothing, so there is nothing to track.
    if (voice)
        _oneShots.push_back({voice, volumeScale});
}

bool AudioSource::isPlaying() const {
    return !_paused && _voice && Device().IsActive(_voice);
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

} // namespace engine
