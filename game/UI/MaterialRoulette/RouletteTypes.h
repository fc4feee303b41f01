#pragma once

namespace Tumblewick {

// The material roulette's components, by their designer names.
void RegisterRouletteTypes();

} // namespace Tumblewick
