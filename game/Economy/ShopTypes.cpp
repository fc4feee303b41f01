/*
 * Registers the two shop stand components under the names designer data uses; RegisterGameTypes
 * runs it among the subsystem registrations.
 */
#include "game/Economy/ShopTypes.h"

#include "engine/core/Registration.h"
#include "game/Economy/InWorldBodyPartmarket.h"
#include "game/Economy/InWorldRagdollMarket.h"

namespace Tumblewick {

void RegisterShopTypes() {
    engine::RegisterComponent<InWorldBodyPartmarket>("InWorldBodyPartmarket");
    engine::RegisterComponent<InWorldRagdollMarket>("InWorldRagdollMarket");
}

} // namespace Tumblewick
