#pragma once

namespace engine {

// The ear of the current World: a global volume over every sound and a pause flag that holds every voice
// (the house advertisement reads and restores both).
class AudioListener {
public:
    [[nodiscard]] static float volume();
    // Clamped to 0..1.
    static void SetVolume(float volume);
    [[nodiscard]] static bool pause();
    static void SetPause(bool paused);
};

} // namespace engine
