/*
 * Hands the SDK a windowed presenter on construction, has Pump run it and supply the banner strip
 * each frame, and takes the presenter back on destruction.
 */
#include "app/AdPresenterInstall.h"

#include "sdk/ads/AdSdk.h"
#include "services/Runtime/Startup.h"

namespace app {

AdPresenterInstall::AdPresenterInstall(bool windowed) {
    if (!windowed)
        return;
    Quorval::Master::Startup::EnsureAdSdk();
    if (sdk::ads::AdSdk* ads = sdk::ads::AdSdk::Shared()) {
        _presenter = std::make_shared<WindowedAdPresenter>();
        _installedOn = ads;
        ads->SetFullscreenAdPresenter(_presenter);
    }
}

AdPresenterInstall::~AdPresenterInstall() {
    // The stored pointer is compared before it is dereferenced; a different SDK published since
    // then keeps its own presenter.
    if (_installedOn && sdk::ads::AdSdk::Shared() == _installedOn)
        _installedOn->SetFullscreenAdPresenter(nullptr);
}

void AdPresenterInstall::Pump() {
    if (!_presenter)
        return;
    (void)_presenter->Pump();
    if (!_strip)
        _strip = BannerStrip::Create();
}

} // namespace app
