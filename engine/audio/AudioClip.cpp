/*
 * Turns raw samples or WAV data into clips of 48000 Hz stereo float. Create resamples by its own
 * linear interpolation, while both WAV loaders go through DecodeWav, which leaves the conversion
 * to SDL and reports failure in a string that LoadWav logs and LoadWavData hands back. The sample
 * vector is filled completely before the constructor takes it as const. The channel count and rate
 * stored beside it describe the source, not the converted data.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <fmt/format.h>

#include <cmath>
#include <cstring>

namespace engine {

AudioClip::AudioClip(std::string name, std::shared_ptr<const std::vector<float>> data, int channels,
                     int frequency)
    : _data(std::move(data)), _channels(channels), _frequency(frequency) {
    SetName(std::move(name));
}

// Uses the stored frames and the mix rate, not _frequency: 24000 stored frames last 0.5 s whatever
// the source rate was.
float AudioClip::length() const {
    return static_cast<float>(mixFrames()) / static_cast<float>(kMixRate);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, const std::vector<float>& samples,
                                             int channels, int frequency) {
    // The channel test comes first so that the remainder below never divides by zero. Three
    // samples in two channels are refused, as the last frame would be incomplete.
    if ((channels != 1 && channels != 2) || frequency <= 0 ||
        samples.size() % static_cast<size_t>(channels) != 0) {
        LogError(fmt::format("AudioClip '{}': {} samples in {} channels at {} Hz is not a sound", name,
                             samples.size(), channels, frequency));
        return nullptr;
    }
    const size_t inFrames = samples.size() / static_cast<size_t>(channels);
    // Source frames per output frame: at 24000 Hz the step is 0.5, so 100 source frames become
    // 200.
    const double step = static_cast<double>(frequency) / kMixRate;
    // Empty input gives an empty clip, not null. With no output frames the lambda below never
    // runs, so its inFrames - 1 cannot wrap around.
    const size_t outFrames = inFrames == 0 ? 0 : static_cast<size_t>(std::ceil(inFrames / step));
    auto data = std::make_shared<std::vector<float>>(outFrames * kMixChannels);
    // The clamp lets the last frame interpolate towards itself when f + 1 is past the end. The
    // channel remainder sends both outputs to channel 0 of a mono source.
    auto at = [&](size_t frame, int channel) {
        frame = std::min(frame, inFrames - 1);
        return samples[frame * static_cast<size_t>(channels) + static_cast<size_t>(channel % channels)];
    };
    for (size_t i = 0; i < outFrames; ++i) {
        // Multiplying by i instead of adding up steps keeps rounding errors from accumulating.
        // With step 0.5, i = 3 gives 1.5: halfway between source frames 1 and 2.
        const double source = i * step;
        const size_t f = static_cast<size_t>(source);
        const float t = static_cast<float>(source - static_cast<double>(f));
        for (int c = 0; c < kMixChannels; ++c)
            (*data)[i * kMixChannels + static_cast<size_t>(c)] = at(f, c) + (at(f + 1, c) - at(f, c)) * t;
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(data), channels, frequency);
}

namespace {

// Reads and converts a WAV stream to the mix format; takes ownership of `rw` (may be null after a failed
// open).
std::shared_ptr<AudioClip> DecodeWav(SDL_RWops* rw, const std::string& name, std::string& error) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The argument 1 makes SDL close the stream, on failure too, so no path here closes it.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
        error = fmt::format("AudioClip '{}': cannot read the WAV file ({})", name, SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, AudioClip::kMixChannels,
                          AudioClip::kMixRate) < 0) {
        error = fmt::format("AudioClip '{}': cannot convert its {}-channel {} Hz samples ({})", name,
                            spec.channels, spec.freq, SDL_GetError());
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place, so the buffer must have room for the grown data: 1000 bytes of 16-bit
    // mono at 48000 Hz end as 4000 bytes of stereo float.
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = fmt::format("AudioClip '{}': conversion failed ({})", name, SDL_GetError());
        return nullptr;
    }
    // len_cvt is set by the conversion, which is skipped when the file already has the mix format;
    // the loaded length holds then.
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : static_cast<size_t>(length);
    auto data = std::make_shared<std::vector<float>>(bytes / sizeof(float));
    std::memcpy(data->data(), work.data(), data->size() * sizeof(float));
    return std::make_shared<AudioClip>(name, std::move(data), spec.channels, spec.freq);
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    std::string error;
    std::shared_ptr<AudioClip> clip = DecodeWav(SDL_RWFromFile(path.c_str(), "rb"), path, error);
    if (!clip)
        LogError(error);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWavData(std::string name, const std::string& bytes,
                                                  std::string& error) {
    // SDL reads the bytes where they lie, without a copy; that suffices because DecodeWav finishes
    // with the stream before returning.
    return DecodeWav(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), name, error);
}

} // namespace engine
