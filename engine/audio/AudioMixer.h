#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

// The software mixer: a fixed set of voices, each playing shared clip data (stereo float at the mix rate)
// with its own volume, loop and pause, under a master volume and pause. Control calls come from the main
// thread, Mix from the audio device's thread; one short lock guards the voices, and Mix never allocates or
// frees (finished voices drop their data in Reap, on the main thread).
class AudioMixer {
public:
    static constexpr int kVoices = 32;
    using VoiceId = uint64_t; // 0 is no voice

    // A voice id, or 0 (warning) when every voice is busy or there is nothing to play.
    [[nodiscard]] VoiceId Start(std::shared_ptr<const std::vector<float>> data, float volume, bool loop);
    void Stop(VoiceId id);
    void SetVolume(VoiceId id, float volume);
    void SetLoop(VoiceId id, bool loop);
    void SetPaused(VoiceId id, bool paused);
    // Sounding or paused, not finished or stopped.
    [[nodiscard]] bool IsActive(VoiceId id) const;
    [[nodiscard]] double PositionSeconds(VoiceId id) const;
    [[nodiscard]] int ActiveVoices() const;

    void SetMasterVolume(float volume);
    void SetMasterPaused(bool paused);

    // Audio thread: writes `frames` stereo frames (overwriting `out`).
    void Mix(float* out, size_t frames);
    // As Mix without output: the null device keeps time this way.
    void Advance(size_t frames);
    // Main thread: releases the data of voices that have finished.
    void Reap();

private:
    struct Voice {
        std::shared_ptr<const std::vector<float>> data;
        size_t frame = 0;
        float volume = 1.0f;
        uint32_t generation = 0;
        bool loop = false;
        bool paused = false;
        bool active = false;
    };
    [[nodiscard]] Voice* Find(VoiceId id);
    [[nodiscard]] const Voice* Find(VoiceId id) const;
    void Run(float* out, size_t frames);

    mutable std::mutex _mutex;
    std::array<Voice, kVoices> _voices{};
    float _masterVolume = 1.0f;
    bool _masterPaused = false;
    bool _warnedFull = false;
};

} // namespace engine
