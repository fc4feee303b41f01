/*
 * Registers the roulette's two components with the engine under string names, which do not follow
 * a renaming of the classes.
 */
#include "game/UI/MaterialRoulette/RouletteTypes.h"

#include "engine/core/Registration.h"
#include "game/UI/MaterialRoulette/HorizontalRoulette.h"
#include "game/UI/MaterialRoulette/RouletteItemView.h"

namespace Tumblewick {

void RegisterRouletteTypes() {
    engine::RegisterComponent<HorizontalRoulette>("HorizontalRoulette");
    engine::RegisterComponent<RouletteItemView>("RouletteItemView");
}

} // namespace Tumblewick
