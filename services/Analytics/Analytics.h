#pragma once

#include "services/Data/AnalyticsSettings.h"

namespace Quorval::Master {

// The layer's door to analytics. Start-up calls Initialize right after Ads::Initialize; the providers and
// their reports are built on this entry point.
class Analytics {
public:
    // Main thread, once at start-up. Keeps the settings; nothing is sent yet.
    static void Initialize(const AnalyticsSettings& settings);
    [[nodiscard]] static bool IsInitialized();
    [[nodiscard]] static const AnalyticsSettings& Settings();
};

} // namespace Quorval::Master
