#pragma once

namespace sdk::ads {

// Installed by the host: a shown full-screen ad sends pause(true) as it covers the game and pause(false) as
// it closes, as a phone's operating system would. Called on the ad SDK's thread; the host hands the notice
// to the engine's pause notices on the main thread.
class IApplicationPauseListener {
public:
    virtual ~IApplicationPauseListener() = default;
    virtual void OnApplicationPause(bool paused) = 0;
};

} // namespace sdk::ads
