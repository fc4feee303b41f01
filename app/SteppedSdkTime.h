#pragma once

#include <cstdint>
#include <memory>

namespace sdk {
class ManualSdkClock;
}

namespace app {

// The SDK stand-ins' time in a headless run: the game's stepped clock instead of the wall clock, so the same
// seed and script give the same SDK callbacks at the same frames (and the same records) however loaded the
// machine is. Made before the services layer starts; main thread.
class SteppedSdkTime {
public:
    SteppedSdkTime();
    ~SteppedSdkTime();
    SteppedSdkTime(const SteppedSdkTime&) = delete;
    SteppedSdkTime& operator=(const SteppedSdkTime&) = delete;

    // Before each stepped frame of `seconds`: the SDK clock moves to the end of that frame and the SDKs do
    // everything that came due, so the frame hands over what they sent.
    void Step(double seconds);

private:
    std::shared_ptr<sdk::ManualSdkClock> _clock;
    double _seconds = 0.0;
    std::int64_t _ms = 0;
};

} // namespace app
