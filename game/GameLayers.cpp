/*
 * Enters the three game layer numbers with their designer names into the engine's layer table.
 */
#include "game/GameLayers.h"

#include "engine/core/LayerMask.h"

namespace Tumblewick {

void GameLayers::RegisterNames() {
    engine::LayerMask::SetLayerName(Ragdoll, "Ragdoll");
    engine::LayerMask::SetLayerName(Player, "Player");
    engine::LayerMask::SetLayerName(BotRagdoll, "BotRagdoll");
}

} // namespace Tumblewick
