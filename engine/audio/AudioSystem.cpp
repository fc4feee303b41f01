/*
 * Keeps the listener's volume and pause beside the device and forwards changes to it. Because the
 * system holds its own copies, a replacement device takes over the same settings.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) {
    SetDevice(std::move(device));
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    // Null is replaced by the silent device, so _device is set from construction on and the other
    // methods use it unchecked.
    _device = device ? std::move(device) : std::make_unique<NullAudioDevice>();
    _device->SetListenerVolume(_volume);
    _device->SetListenerPaused(_paused);
}

void AudioSystem::OnRender() {
    _device->Update(Time::UnscaledDeltaTime());
}

void AudioSystem::SetListenerVolume(float volume) {
    _volume = Mathf::Clamp01(volume);
    _device->SetListenerVolume(_volume);
}

void AudioSystem::SetListenerPaused(bool paused) {
    _paused = paused;
    _device->SetListenerPaused(paused);
}

} // namespace engine
