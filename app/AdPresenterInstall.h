#pragma once

#include "app/BannerStrip.h"
#include "app/WindowedAdPresenter.h"

#include "engine/core/Ref.h"

#include <memory>

namespace sdk::ads {
class AdSdk;
}

namespace app {

// The executable's choice of full-screen ad presenter for one run. Windowed: a shown ad covers the game with
// its panel, installed on the published ad SDK (made first when there is none yet) before the services layer
// can show anything. Headless: nothing changes, the SDK's own presenter closes ads after their duration.
// Going out of scope puts the SDK back on its headless presenter (when it is still the published one), before
// the World and any panel in it end.
// Main thread.
class AdPresenterInstall {
public:
    explicit AdPresenterInstall(bool windowed);
    ~AdPresenterInstall();
    AdPresenterInstall(const AdPresenterInstall&) = delete;
    AdPresenterInstall& operator=(const AdPresenterInstall&) = delete;

    // Builds the panels of ads the SDK showed since the last call, and the banner strip when the World has
    // none; once a frame, before the World's frame.
    void Pump();

    // The strip that draws the banner; null headless and before the first Pump.
    [[nodiscard]] BannerStrip* Strip() const { return _strip.Get(); }

    // The installed presenter; null headless.
    [[nodiscard]] WindowedAdPresenter* Presenter() const { return _presenter.get(); }

private:
    std::shared_ptr<WindowedAdPresenter> _presenter;
    engine::Ref<BannerStrip> _strip;
    sdk::ads::AdSdk* _installedOn = nullptr; // not owned; only compared with the published SDK

};

} // namespace app
