#pragma once

#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Sound data, kept as the mixer plays it: 32-bit float, stereo, interleaved, at kMixRate. The samples are
// immutable once made and shared with the mixer's thread, so a clip may die while it still plays.
class AudioClip final : public Object {
public:
    static constexpr int kMixRate = 48000;
    static constexpr int kMixChannels = 2;

    // A WAV file (PCM or float, any rate, mono or stereo), converted to the mix format. Null, with an error
    // naming the file, when it cannot be read.
    [[nodiscard]] static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
    // The same from a WAV file's bytes (the asset database hands them over); on failure `error` says why and
    // nothing is logged.
    [[nodiscard]] static std::shared_ptr<AudioClip> LoadWavData(std::string name, const std::string& bytes,
                                                                std::string& error);
    // Samples made in code: `channels` (1 or 2) interleaved at `frequency`; resampled linearly to the mix
    // rate. Null with an error for bad arguments.
    [[nodiscard]] static std::shared_ptr<AudioClip>
    Create(std::string name, const std::vector<float>& samples, int channels, int frequency);

    // As loaded: the file's channel count and rate.
    [[nodiscard]] int channels() const { return _channels; }
    [[nodiscard]] int frequency() const { return _frequency; }
    [[nodiscard]] float length() const; // seconds
    // Frames (stereo pairs) at the mix rate.
    [[nodiscard]] size_t mixFrames() const { return _data->size() / kMixChannels; }
    [[nodiscard]] const std::shared_ptr<const std::vector<float>>& MixData() const { return _data; }

    AudioClip(std::string name, std::shared_ptr<const std::vector<float>> data, int channels, int frequency);

private:
    std::shared_ptr<const std::vector<float>> _data;
    int _channels;
    int _frequency;
};

} // namespace engine
