/*
 * Ends the warning by deactivating its own object, which leads to OnDisable and so undoes the base
 * panel's pause.
 */
#include "game/Ads/NetworkWarningPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Tumblewick {

void NetworkWarningPanel::CountdownEnded() {
    gameObject().SetActive(false);
}

void NetworkWarningPanel::OnDisable() {
    engine::Time::SetTimeScale(1.0f);
}

} // namespace Tumblewick
