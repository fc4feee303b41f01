/*
 * Plays shared sample data on a fixed array of voices. Start claims an inactive slot and returns
 * an id, which the control calls resolve through Find; Mix and Advance both move the voices on
 * through Run, with and without output. Public methods take the mutex, while Find and Run expect
 * it to be held already, as it is not recursive. Ending a voice only clears its active flag; the
 * data stays until Reap or until Start reuses the slot.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
constexpr int kChannels = AudioClip::kMixChannels;

// The low byte is the slot plus one, so no id is 0, and the generation sits above it. Slot 2 in
// generation 5 gives 5 * 256 + 3 = 1283, which Find splits back into 3 and 5.
AudioMixer::VoiceId MakeId(size_t slot, uint32_t generation) {
    return (static_cast<uint64_t>(generation) << 8) | static_cast<uint64_t>(slot + 1);
}
} // namespace

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    const size_t slot = static_cast<size_t>(id & 0xFF);
    if (slot == 0 || slot > _voices.size())
        return nullptr;
    Voice& v = _voices[slot - 1];
    // A reused slot has a newer generation, so an old id finds nothing and cannot alter the sound
    // that took its place.
    return v.active && v.generation == static_cast<uint32_t>(id >> 8) ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    return const_cast<AudioMixer*>(this)->Find(id);
}

AudioMixer::VoiceId AudioMixer::Start(std::shared_ptr<const std::vector<float>> data, float volume,
                                      bool loop) {
    // Data shorter than one frame must not get in: a looping voice of length 0 would never advance
    // and Run would spin forever.
    if (!data || data->size() < kChannels)
        return 0;
    std::lock_guard lock(_mutex);
    for (size_t i = 0; i < _voices.size(); ++i) {
        Voice& v = _voices[i];
        if (v.active)
            continue;
        v.data = std::move(data);
        v.frame = 0;
        v.volume = volume;
        v.loop = loop;
        v.paused = false;
        v.active = true;
        // Raised on each start, before the id is made, so ids from the slot's earlier sounds stop
        // matching.
        ++v.generation;
        return MakeId(i, v.generation);
    }
    // Warns once in the mixer's lifetime; later drops are silent and show only as id 0.
    if (!_warnedFull) {
        LogWarning("Audio: all 32 voices are playing; further sounds are dropped until one ends");
        _warnedFull = true;
    }
    return 0;
}

void AudioMixer::Stop(VoiceId id) {
    std::lock_guard lock(_mutex);
    if (Voice* v = Find(id))
        v->active = false;
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
    std::lock_guard lock(_mutex);
    if (Voice* v = Find(id))
        v->volume = volume;
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
    std::lock_guard lock(_mutex);
    if (Voice* v = Find(id))
        v->loop = loop;
}

void AudioMixer::SetPaused(VoiceId id, bool paused) {
    std::lock_guard lock(_mutex);
    if (Voice* v = Find(id))
        v->paused = paused;
}

bool AudioMixer::IsActive(VoiceId id) const {
    std::lock_guard lock(_mutex);
    return Find(id) != nullptr;
}

double AudioMixer::PositionSeconds(VoiceId id) const {
    std::lock_guard lock(_mutex);
    const Voice* v = Find(id);
    return v ? static_cast<double>(v->frame) / AudioClip::kMixRate : 0.0;
}

int AudioMixer::ActiveVoices() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(
        std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.active; }));
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(_mutex);
    _masterVolume = volume;
}

void AudioMixer::SetMasterPaused(bool paused) {
    std::lock_guard lock(_mutex);
    _masterPaused = paused;
}

void AudioMixer::Mix(float* out, size_t frames) {
    // Run adds to the buffer, so it must start at zero. This also leaves silence where voices end
    // early or the master pause holds them.
    std::memset(out, 0, frames * kChannels * sizeof(float));
    std::lock_guard lock(_mutex);
    Run(out, frames);
    // Clamped after all voices are summed, since several together can pass full scale even when
    // each alone does not.
    for (size_t i = 0; i < frames * kChannels; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::Advance(size_t frames) {
    std::lock_guard lock(_mutex);
    Run(nullptr, frames);
}

void AudioMixer::Run(float* out, size_t frames) {
    // Returning before any frame moves makes voices resume exactly where they were held.
    if (_masterPaused)
        return;
    for (Voice& v : _voices) {
        if (!v.active || v.paused)
            continue;
        const std::vector<float>& samples = *v.data;
        const size_t length = samples.size() / kChannels;
        const float gain = v.volume * _masterVolume;
        for (size_t done = 0; done < frames && v.active;) {
            // Runs stop at the clip's end. A looping voice at frame 90 of 100, asked for 30, plays
            // 10, wraps to 0, plays 20 and stays at frame 20; without loop it ends after the 10.
            const size_t run = std::min(frames - done, length - v.frame);
            if (out) {
                const float* src = samples.data() + v.frame * kChannels;
                float* dst = out + done * kChannels;
                for (size_t i = 0; i < run * kChannels; ++i)
                    dst[i] += src[i] * gain;
            }
            v.frame += run;
            done += run;
            if (v.frame >= length) {
                if (v.loop)
                    v.frame = 0;
                else
                    v.active = false; // its data goes in Reap, off this thread
            }
        }
    }
}

void AudioMixer::Reap() {
    std::lock_guard lock(_mutex);
    for (Voice& v : _voices)
        if (!v.active && v.data)
            v.data.reset();
}

} // namespace engine
