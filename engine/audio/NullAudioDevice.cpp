/*
 * Records requests and passes them to the base device, so the mixer's voices behave as usual while
 * Update supplies the passing time in place of an output.
 */
#include "engine/audio/NullAudioDevice.h"

#include "engine/audio/AudioClip.h"

namespace engine {

AudioMixer::VoiceId NullAudioDevice::Play(const AudioClip& clip, float volume, bool loop, bool oneShot) {
    const AudioMixer::VoiceId voice = AudioDevice::Play(clip, volume, loop, oneShot);
    // Recorded even when no voice was started; voice is then 0.
    _plays.push_back(PlayRecord{&clip, clip.GetInstanceID(), volume, loop, oneShot, voice});
    return voice;
}

void NullAudioDevice::Stop(AudioMixer::VoiceId voice) {
    // Asked before the stop, which ends the voice. Stops of finished or unknown voices are not
    // recorded.
    if (_mixer.IsActive(voice))
        _stops.push_back(voice);
    AudioDevice::Stop(voice);
}

void NullAudioDevice::SetListenerVolume(float volume) {
    _listener.volume = volume;
    AudioDevice::SetListenerVolume(volume);
}

void NullAudioDevice::SetListenerPaused(bool paused) {
    _listener.paused = paused;
    AudioDevice::SetListenerPaused(paused);
}

void NullAudioDevice::Update(float unscaledDeltaTime) {
    // Whole frames only; the remainder carries over so time never drifts.
    _pendingFrames += static_cast<double>(unscaledDeltaTime) * AudioClip::kMixRate;
    // An update of 0.0167 s is 801.6 frames: 801 now and 0.6 kept, so the next such update
    // advances 802.
    const auto frames = static_cast<size_t>(_pendingFrames);
    _pendingFrames -= static_cast<double>(frames);
    // Advancing first lets the base update release voices that end in this same step.
    _mixer.Advance(frames);
    AudioDevice::Update(unscaledDeltaTime);
}

void NullAudioDevice::ClearRecords() {
    _plays.clear();
    _stops.clear();
}

} // namespace engine
