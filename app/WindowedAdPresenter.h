#pragma once

#include "app/FullscreenAdPanel.h"

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Ref.h"
#include "sdk/ads/IFullscreenAdPresenter.h"

#include <cstddef>

namespace app {

// The windowed game's full-screen ads: each ad the SDK shows becomes a FullscreenAdPanel over the game.
// The SDK calls Show on its own thread; the ad is handed over through a queue and the panel is built when the
// main loop pumps it, so no UI is touched off the main thread. Headless runs keep the SDK's own presenter,
// which closes ads after their duration.
class WindowedAdPresenter final : public sdk::ads::IFullscreenAdPresenter {
public:
    // SDK thread (any thread): queues the ad for the main thread and returns at once.
    void Show(const sdk::ads::FullscreenAdView& ad, sdk::ads::FullscreenAdHandle handle) override;

    // Main thread, once a frame before the World's frame: builds a panel for each ad handed over since the
    // last call, in the current World. Returns the number of ads handed over.
    std::size_t Pump();

    // The panel on screen, or null. Main thread.
    [[nodiscard]] FullscreenAdPanel* Panel() const { return _panel.Get(); }
    // Ads handed over and not yet pumped; any thread, a snapshot.
    [[nodiscard]] std::size_t Pending() const { return _handOff.Size(); }

private:
    engine::MainThreadQueue _handOff;
    engine::Ref<FullscreenAdPanel> _panel;
};

} // namespace app
