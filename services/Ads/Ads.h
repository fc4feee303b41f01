#pragma once

#include "services/Data/AdsSettings.h"

namespace Quorval::Master {

// The application's one door to advertisements. Main thread only.
class Ads {
public:
    // Start-up: keeps the settings, sets the screen's sleep time-out and subscribes to the frame events.
    // Calling it again starts over with the new settings.
    static void Initialize(const AdsSettings& settings);

    // The settings in use; the run-time switches change this record.
    [[nodiscard]] static AdsSettings& Settings();

    static void OnPause(bool pause);
    static void OnUpdate(float deltaTime);
};

} // namespace Quorval::Master
