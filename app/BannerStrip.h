#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "sdk/ads/BannerView.h"

#include <optional>

namespace engine {
class RectTransform;
}

namespace sdk::ads {
class AdSdk;
}

namespace app {

// The desktop window's banner: a strip drawn where the ad SDK places the banner on screen (its position,
// width and colour, 50 units high on a 360 x 640 phone-sized canvas), shown exactly while the SDK has a
// banner shown and loaded. Above the game's canvases and below the full-screen ads. Headless runs have no
// strip: the banner is state only. Main thread only.
class BannerStrip final : public engine::Component {
public:
    static constexpr int kSortingOrder = 31000;
    static constexpr float kHeight = 50.0f;

    // Builds the strip in the current World, kept across scene loads; it follows the published SDK.
    [[nodiscard]] static BannerStrip* Create();

    // Whether the strip is on screen now.
    [[nodiscard]] bool Showing() const;

    // Reads the SDK's banner once a frame; changes the UI only when the banner changed, allocates nothing.
    void LateUpdate() override;

private:
    void Build();

    engine::Ref<engine::RectTransform> _strip;
    std::optional<sdk::ads::BannerView> _drawn; // what the strip shows now; none while hidden
};

} // namespace app
