#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {

class AudioDevice;
template <typename T>
class FieldRegistry;

// Plays a clip (and one-shots) through the World's audio device. Play on awake starts the clip each time
// the source is enabled; disabling stops everything it plays. Mute keeps the sound running silently.
class AudioSource final : public Component {
public:
    // Designer data keys (see AudioTypes.cpp).
    static void RegisterFields(FieldRegistry<AudioSource>& r);

    [[nodiscard]] const std::shared_ptr<AudioClip>& clip() const { return _clip; }
    void SetClip(std::shared_ptr<AudioClip> clip) { _clip = std::move(clip); }
    [[nodiscard]] float volume() const { return _volume; }
    // Clamped to 0..1; applies to what is playing now.
    void SetVolume(float volume);
    [[nodiscard]] bool loop() const { return _loop; }
    void SetLoop(bool loop);
    [[nodiscard]] bool mute() const { return _mute; }
    void SetMute(bool mute);
    [[nodiscard]] bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    // Restarts the clip from its beginning. Without a clip: a warning naming the source.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once on top of whatever plays, at volume x volumeScale; Stop ends it too.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    // The clip is sounding (not paused, not finished).
    [[nodiscard]] bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    [[nodiscard]] AudioDevice& Device() const;
    [[nodiscard]] float Effective(float scale = 1.0f) const { return _mute ? 0.0f : _volume * scale; }

    std::shared_ptr<AudioClip> _clip;
    float _volume = 1.0f;
    bool _loop = false;
    bool _mute = false;
    bool _playOnAwake = true;
    bool _paused = false;
    AudioMixer::VoiceId _voice = 0;
    struct OneShot {
        AudioMixer::VoiceId voice;
        float scale;
    };
    std::vector<OneShot> _oneShots;
};

} // namespace engine
