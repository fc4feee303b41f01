#pragma once

#include "app/WindowedAdPresenter.h"
#include "tests/common/ExactAdSdk.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/common/ManualSdkClock.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>

// Shared by the full-screen ad panel's tests, with and without a window.
namespace ad_panel_test {

inline constexpr const char* kClosePath = "FullscreenAd/Panel/Close";

// The windowed presenter as the SDK sees it, noting the thread each ad arrives on.
class ThreadNotingPresenter final : public sdk::ads::IFullscreenAdPresenter {
public:
    void Show(const sdk::ads::FullscreenAdView& ad, sdk::ads::FullscreenAdHandle handle) override {
        {
            std::lock_guard lock(_mutex);
            _showThread = std::this_thread::get_id();
        }
        windowed.Show(ad, std::move(handle));
    }
    [[nodiscard]] std::thread::id ShowThread() const {
        std::lock_guard lock(_mutex);
        return _showThread;
    }

    app::WindowedAdPresenter windowed;

private:
    mutable std::mutex _mutex;
    std::thread::id _showThread;
};

// Loads and shows one ad of `format` (ad unit "u", placement "spot") on an initialised SDK with exact
// latencies; returns once the SDK has handed the ad to its presenter.
[[nodiscard]] inline testing::AssertionResult ShowAd(sdk::ManualSdkClock& clock, sdk::ads::AdSdk& ads,
                                                     sdk::ads::AdFormat format) {
    using sdk::ads::AdFormat;
    if (format == AdFormat::Rewarded)
        ads.LoadRewardedAd("u");
    else if (format == AdFormat::AppOpen)
        ads.LoadAppOpenAd("u");
    else
        ads.LoadInterstitial("u");
    if (testing::AssertionResult loaded = exact_ad_sdk::Advance(clock, ads, 200); !loaded)
        return loaded;
    if (format == AdFormat::Rewarded)
        ads.ShowRewardedAd("u", "spot");
    else if (format == AdFormat::AppOpen)
        ads.ShowAppOpenAd("u", "spot");
    else
        ads.ShowInterstitial("u", "spot");
    return exact_ad_sdk::Advance(clock, ads, 0);
}

// The text of the panel's label at `path` below its root ("Panel/Title").
[[nodiscard]] inline std::string LabelText(const app::FullscreenAdPanel* panel, const std::string& path) {
    if (!panel)
        return "<no panel>";
    engine::Transform* at = panel->transform().Find(path);
    engine::Text* text = at ? at->gameObject().GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : "<no label " + path + ">";
}

} // namespace ad_panel_test
