/*
 * Opens SDL's default output and feeds it from a callback that SDL runs on its own thread. Open
 * does all the setup and returns the device already playing; the destructor undoes it. The
 * mixed-frame counter is shared by both threads, so FramesMixed reads it under the device lock,
 * which SDL also holds around the callback.
 */
#include "engine/audio/SdlAudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <fmt/format.h>

namespace engine {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogWarning(fmt::format("Audio: no audio system ({}); playing silent", SDL_GetError()));
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    SDL_AudioSpec want{};
    want.freq = AudioClip::kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioClip::kMixChannels;
    want.samples = 1024;
    want.callback = [](void* self, Uint8* stream, int bytes) {
        Callback(self, stream, bytes);
    };
    // The raw pointer stays valid because the object lives on the heap and its destructor closes
    // the device, ending the callbacks, before any member goes.
    want.userdata = device.get();
    SDL_AudioSpec have{};
    device->_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->_device == 0) {
        LogWarning(fmt::format("Audio: no output device ({}); playing silent", SDL_GetError()));
        // _device is still 0, so the destructor skips its own cleanup and this stays the one
        // matching quit.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device->_device, 0);
    Log(fmt::format("Audio: {} Hz stereo on the '{}' driver", have.freq, SDL_GetCurrentAudioDriver()));
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (_device) {
        SDL_CloseAudioDevice(_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    // With two channels of 4-byte floats, 8192 bytes make 1024 frames.
    const size_t frames = static_cast<size_t>(bytes) / (sizeof(float) * AudioClip::kMixChannels);
    device->_mixer.Mix(reinterpret_cast<float*>(stream), frames);
    device->_framesMixed += static_cast<int64_t>(frames);
}

int64_t SdlAudioDevice::FramesMixed() const {
    SDL_LockAudioDevice(_device);
    const int64_t frames = _framesMixed;
    SDL_UnlockAudioDevice(_device);
    return frames;
}

} // namespace engine
