/*
 * Gives the ad components and the AFK manager the names by which designer data refers to them, so
 * changing a string here breaks the data that uses the old one.
 */
#include "game/Ads/AdLayerTypes.h"

#include "engine/core/Registration.h"
#include "game/AFK/AFKManager.h"
#include "game/Ads/AdBreakPanel.h"
#include "game/Ads/AdModule.h"
#include "game/Ads/AdsManager.h"
#include "game/Ads/BannerBlocker.h"
#include "game/Ads/BannerVisibilityService.h"
#include "game/Ads/NetworkReachabilityChecker.h"
#include "game/Ads/NetworkWarningPanel.h"

namespace Tumblewick {

void RegisterAdLayerTypes() {
    engine::RegisterComponent<AdsManager>("AdsManager");
    engine::RegisterComponent<BannerVisibilityService>("BannerVisibilityService");
    engine::RegisterComponent<BannerBlocker>("BannerBlocker");
    engine::RegisterComponent<NetworkReachabilityChecker>("NetworkReachabilityChecker");
    engine::RegisterComponent<PauseCountdownPanel>("PauseCountdownPanel");
    // The second type argument names the base the panel shares with NetworkWarningPanel; the base
    // has its own entry above.
    engine::RegisterComponent<AdBreakPanel, PauseCountdownPanel>("AdBreakPanel");
    engine::RegisterComponent<NetworkWarningPanel, PauseCountdownPanel>("NetworkWarningPanel");
    engine::RegisterComponent<AdModule>("AdModule");
    engine::RegisterComponent<AFKManager>("AFKManager");
}

} // namespace Tumblewick
