#pragma once

#include "sdk/ads/IApplicationPauseListener.h"

namespace Quorval::Master {

// Turns the ad SDK's pause notices (a full-screen ad covering and uncovering the game, sent on the SDK's
// thread) into pause notices on the main thread: through the frame events' hand-off queue, which is
// drained before the ad units' queues, so the layer hears the resume before the ad's results; the World
// delivers the same notice to every component at the start of the next frame.
class AdPauseForwarder final : public sdk::ads::IApplicationPauseListener {
public:
    void OnApplicationPause(bool paused) override;
};

} // namespace Quorval::Master
