#pragma once

#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <vector>

namespace engine {

// No output: voices advance with the frames' real time (so clips end and loops wrap as they would), and
// every request is recorded for tests to assert on.
class NullAudioDevice final : public AudioDevice {
public:
    struct PlayRecord {
        const AudioClip* clip; // identity; valid while the clip lives
        int32_t clipId;
        float volume;
        bool loop;
        bool oneShot;
        AudioMixer::VoiceId voice;
    };
    struct ListenerRecord {
        float volume;
        bool paused;
    };

    [[nodiscard]] std::string_view Name() const override { return "null"; }
    [[nodiscard]] AudioMixer::VoiceId Play(const AudioClip& clip, float volume, bool loop,
                                           bool oneShot) override;
    void Stop(AudioMixer::VoiceId voice) override;
    void SetListenerVolume(float volume) override;
    void SetListenerPaused(bool paused) override;
    void Update(float unscaledDeltaTime) override;

    [[nodiscard]] const std::vector<PlayRecord>& Plays() const { return _plays; }
    [[nodiscard]] const std::vector<AudioMixer::VoiceId>& Stops() const { return _stops; }
    [[nodiscard]] ListenerRecord Listener() const { return _listener; }
    void ClearRecords();

private:
    std::vector<PlayRecord> _plays;
    std::vector<AudioMixer::VoiceId> _stops;
    ListenerRecord _listener{1.0f, false};
    double _pendingFrames = 0.0;
};

} // namespace engine
