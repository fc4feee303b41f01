#pragma once

#include "app/WindowedAdPresenter.h"
#include "tests/sdk/AdSdkFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace ad_panel_test {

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

// The ad SDK on its manual clock (sdk_test::AdSdkFixture: ads of 1000 ms, rewarded 2000 ms) with the windowed
// presenter installed and initialised. The World comes from the deriving fixture: a plain one for the UI
// logic, a window's for pixels.
class AdPanelSdk : public sdk_test::AdSdkFixture {
protected:
    void StartSdk() {
        Make();
        sdk->SetFullscreenAdPresenter(presenter);
        Initialize();
    }

    // Loads and shows one ad of `format` (ad unit "u", placement "spot"); returns once the SDK has handed it
    // to the presenter.
    void ShowAd(sdk::ads::AdFormat format) {
        using sdk::ads::AdFormat;
        if (format == AdFormat::Rewarded)
            sdk->LoadRewardedAd("u");
        else if (format == AdFormat::AppOpen)
            sdk->LoadAppOpenAd("u");
        else
            sdk->LoadInterstitial("u");
        Step(200);
        if (format == AdFormat::Rewarded)
            sdk->ShowRewardedAd("u", "spot");
        else if (format == AdFormat::AppOpen)
            sdk->ShowAppOpenAd("u", "spot");
        else
            sdk->ShowInterstitial("u", "spot");
        Step(0);
    }

    [[nodiscard]] app::FullscreenAdPanel* Panel() const { return presenter->windowed.Panel(); }

    // The text of the panel's label at `path` below its root ("Panel/Title").
    [[nodiscard]] std::string LabelText(const std::string& path) const {
        app::FullscreenAdPanel* panel = Panel();
        if (!panel)
            return "<no panel>";
        engine::Transform* at = panel->transform().Find(path);
        engine::Text* text = at ? at->gameObject().GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "<no label " + path + ">";
    }

    std::shared_ptr<ThreadNotingPresenter> presenter = std::make_shared<ThreadNotingPresenter>();
};

} // namespace ad_panel_test
