#pragma once

#include <cstdint>
#include <memory>

namespace sdk::ads {

class AdSdkCore;

// The presenter's grip on the one full-screen ad it was asked to show. Cheap to copy; any thread. Calls made
// after the ad has closed, or after the SDK has shut down, do nothing.
class FullscreenAdHandle {
public:
    FullscreenAdHandle() = default;
    FullscreenAdHandle(std::weak_ptr<AdSdkCore> core, std::uint64_t serial)
        : _core(std::move(core)), _serial(serial) {}

    // The player closed the ad (the window's close button). The SDK's close sequence (reward, resume,
    // hidden) then runs on its own thread. A rewarded ad closed before its countdown ran out grants no reward.
    void Close() const;
    // Closes the ad once `delayMs` of SDK time has passed: the headless presenter's whole job.
    void CloseAfter(std::int64_t delayMs) const;
    // The player tapped the ad.
    void Click() const;

    // SDK time left of the ad's countdown; 0 when it ran out or the ad is closed.
    [[nodiscard]] std::int64_t RemainingMs() const;
    [[nodiscard]] bool IsOpen() const;

private:
    std::weak_ptr<AdSdkCore> _core;
    std::uint64_t _serial = 0;
};

} // namespace sdk::ads
