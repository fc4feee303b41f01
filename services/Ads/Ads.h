#pragma once

#include "services/Data/AdsSettings.h"

#include <string>

namespace Quorval::Master {

// The application's one door to advertisements. Main thread only.
class Ads {
public:
    // Start-up: keeps the settings, sets the screen's sleep time-out and subscribes to the frame events.
    // Calling it again starts over with the new settings.
    static void Initialize(const AdsSettings& settings);

    // The settings in use; the run-time switches change this record.
    [[nodiscard]] static AdsSettings& Settings();

    // Writes "[Ads] " + message when the settings' Log switch is on. Any thread (the ad units log from the
    // SDK's thread); the switch is read from a copy published by Initialize.
    static void Log(const std::string& message);

    static void OnPause(bool pause);
    static void OnUpdate(float deltaTime);
};

} // namespace Quorval::Master
