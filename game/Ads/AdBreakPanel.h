#pragma once

#include "engine/core/Event.h"
#include "game/Ads/PauseCountdownPanel.h"

#include <string>

namespace Tumblewick {

// The ad break's countdown ("AD in 3.."): when it is down to a second, BreakShowEnds asks for the
// interstitial, once per showing. Switched off by AdModule::OnAdEnd, which also restores the time scale.
class AdBreakPanel : public PauseCountdownPanel {
public:
    static constexpr const char* Placement = "AdBreakPanel";

    AdBreakPanel() : PauseCountdownPanel("AD in ", 1.0f) {}

    // The placement of the interstitial to ask for.
    engine::Event<const std::string&> BreakShowEnds;

protected:
    void CountdownEnded() override;
};

} // namespace Tumblewick
