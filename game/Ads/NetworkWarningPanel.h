#pragma once

#include "game/Ads/PauseCountdownPanel.h"

namespace Tumblewick {

// The offline warning that stands in for an ad break ("Continue in 3.."): switches itself off when its
// countdown is down to 0.2 s and sets the time scale back to 1 whenever it is switched off.
class NetworkWarningPanel : public PauseCountdownPanel {
public:
    NetworkWarningPanel() : PauseCountdownPanel("Continue in ", 0.2f) {}

    void OnDisable() override;

protected:
    void CountdownEnded() override;
};

} // namespace Tumblewick
