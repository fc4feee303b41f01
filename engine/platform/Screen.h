#pragma once

namespace engine {

// The screen the game draws to. The window room (or the headless runner) sets the size; the services
// layer sets the sleep time-out, which the window room applies (screen saver on or off).
// Readable from any thread; written on the main thread.
class Screen {
public:
    // Sleep time-out values besides a number of seconds.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    // Pixels. A phone in portrait until a window or the headless runner says otherwise.
    [[nodiscard]] static int Width();
    [[nodiscard]] static int Height();
    // Sizes below 1 are refused (warning) so layouts never divide by zero.
    static void SetSize(int width, int height);

    [[nodiscard]] static int SleepTimeout();
    // Seconds, kNeverSleep or kSystemSetting; other negative values are refused with a warning.
    static void SetSleepTimeout(int value);
};

} // namespace engine
