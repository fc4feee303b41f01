#pragma once

#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <memory>

namespace engine {

// The system's audio output through SDL2: 48 kHz float stereo, mixed on SDL's audio thread.
class SdlAudioDevice final : public AudioDevice {
public:
    // Null, with a warning saying why, when there is no audio output (the game then runs silent).
    [[nodiscard]] static std::unique_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;

    [[nodiscard]] std::string_view Name() const override { return "SDL"; }
    [[nodiscard]] int64_t FramesMixed() const;

private:
    SdlAudioDevice() = default;
    static void Callback(void* self, uint8_t* stream, int bytes);
    uint32_t _device = 0;
    int64_t _framesMixed = 0; // written on the audio thread under the device lock
};

} // namespace engine
