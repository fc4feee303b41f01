#pragma once

#include "sdk/ads/IApplicationPauseListener.h"

namespace Quorval::Master {

// Turns the ad SDK's pause notices (a full-screen ad covering and uncovering the game, sent on the SDK's
// thread) into the engine's application pause notices on the main thread: posted to the frame events'
// hand-off queue, then delivered by the World at the start of the following frame.
class AdPauseForwarder final : public sdk::ads::IApplicationPauseListener {
public:
    void OnApplicationPause(bool paused) override;
};

} // namespace Quorval::Master
