#pragma once

#include "engine/audio/AudioMixer.h"

#include <string_view>

namespace engine {

class AudioClip;

// Where sounds go: the software mixer plus an output. Sources and the listener talk to it through these
// calls (main thread); the SDL device mixes on SDL's audio thread, the null device only keeps time and
// records what it was asked.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    [[nodiscard]] virtual std::string_view Name() const = 0;

    [[nodiscard]] virtual AudioMixer::VoiceId Play(const AudioClip& clip, float volume, bool loop,
                                                   bool oneShot);
    virtual void Stop(AudioMixer::VoiceId voice) { _mixer.Stop(voice); }
    virtual void SetVolume(AudioMixer::VoiceId voice, float volume) { _mixer.SetVolume(voice, volume); }
    virtual void SetLoop(AudioMixer::VoiceId voice, bool loop) { _mixer.SetLoop(voice, loop); }
    virtual void SetPaused(AudioMixer::VoiceId voice, bool paused) { _mixer.SetPaused(voice, paused); }
    [[nodiscard]] bool IsActive(AudioMixer::VoiceId voice) const { return _mixer.IsActive(voice); }
    virtual void SetListenerVolume(float volume) { _mixer.SetMasterVolume(volume); }
    virtual void SetListenerPaused(bool paused) { _mixer.SetMasterPaused(paused); }

    // Once per frame on the main thread with the frame's real time.
    virtual void Update(float unscaledDeltaTime);

    [[nodiscard]] AudioMixer& Mixer() { return _mixer; }

protected:
    AudioMixer _mixer;
};

} // namespace engine
