/*
 * Default device behaviour: playing shares the clip's samples with a mixer voice, and each update
 * releases the data of finished voices.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioClip.h"

namespace engine {

AudioMixer::VoiceId AudioDevice::Play(const AudioClip& clip, float volume, bool loop, bool /*oneShot*/) {
    return _mixer.Start(clip.MixData(), volume, loop);
}

void AudioDevice::Update(float /*unscaledDeltaTime*/) {
    _mixer.Reap();
}

} // namespace engine
