/*
 * Enters and removes a screen from the service's blocker sets as it is switched on and off; the
 * service ignores an unregistered source, so OnDisable needs no memory of what OnEnable did.
 */
#include "game/Ads/BannerBlocker.h"

#include "game/Ads/BannerVisibilityService.h"

namespace Tumblewick {

void BannerBlocker::OnEnable() {
    if (BannerVisibilityService* service = BannerVisibilityService::Instance())
        service->Register(*this);
}

void BannerBlocker::OnDisable() {
    BannerVisibilityService* service = BannerVisibilityService::Instance();
    if (!service)
        return;
    service->RemoveBlocker(this);
    if (_blocksInterstitial)
        service->RemoveInterstitialBlocker(this);
}

} // namespace Tumblewick
