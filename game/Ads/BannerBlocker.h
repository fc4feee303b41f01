#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"

namespace Tumblewick {

// Put on a screen that the banner must not cover: while enabled it is a banner blocker of the
// BannerVisibilityService and, with _blocksInterstitial, an interstitial blocker too. Enabled while no
// service exists, it registers nothing (the service registers it when it is created). Main thread only.
class BannerBlocker : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    static void RegisterFields(engine::FieldRegistry<BannerBlocker>& r) {
        r.Field("_blocksInterstitial", &BannerBlocker::_blocksInterstitial);
    }

    bool _blocksInterstitial = false;
};

} // namespace Tumblewick
