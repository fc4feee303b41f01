#include "app/WindowedAdPresenter.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace app {

void WindowedAdPresenter::Show(const sdk::ads::FullscreenAdView& ad, sdk::ads::FullscreenAdHandle handle) {
    _handOff.Post([this, ad, handle] {
        // The SDK shows one full-screen ad at a time; a panel still up belongs to an ad that is over.
        if (FullscreenAdPanel* old = _panel.Get())
            old->gameObject().world().Destroy(&old->gameObject());
        _panel = FullscreenAdPanel::Create(FullscreenAdCountdown(ad, handle));
    });
}

std::size_t WindowedAdPresenter::Pump() {
    return _handOff.Drain();
}

} // namespace app
