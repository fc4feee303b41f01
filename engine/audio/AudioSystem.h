#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/core/EngineSystem.h"

#include <memory>

namespace engine {

// Owns the audio device and the listener's settings for a World. Once per frame (at render time) it lets
// the device keep time and release finished voices. A World without one gets one with the null device the
// first time a source or the listener needs it. Main thread only.
class AudioSystem final : public EngineSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioDevice> device = nullptr);
    ~AudioSystem() override;

    void OnRender() override;

    [[nodiscard]] AudioDevice& Device() { return *_device; }
    // Voices of the old device are dropped; sources replay on their next Play.
    void SetDevice(std::unique_ptr<AudioDevice> device);

    // The listener: every sound scaled by volume (0..1); pause holds every voice where it is.
    [[nodiscard]] float listenerVolume() const { return _volume; }
    void SetListenerVolume(float volume);
    [[nodiscard]] bool listenerPaused() const { return _paused; }
    void SetListenerPaused(bool paused);

private:
    std::unique_ptr<AudioDevice> _device;
    float _volume = 1.0f;
    bool _paused = false;
};

} // namespace engine
