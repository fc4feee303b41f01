/*
 * Passes the countdown's end on as BreakShowEnds, with the panel's placement.
 */
#include "game/Ads/AdBreakPanel.h"

namespace Tumblewick {

void AdBreakPanel::CountdownEnded() {
    static const std::string placement = Placement;
    BreakShowEnds.Raise(placement);
}

} // namespace Tumblewick
