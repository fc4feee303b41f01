#pragma once

#include "tools/soundgen/Synth.h"

#include <string>
#include <vector>

namespace soundgen {

struct Sound {
    std::string file; // under assets/sounds/
    int rate;
    Buffer samples;
};

// Every sound the game ships, made from its recipe.
[[nodiscard]] std::vector<Sound> MakeAllSounds();

} // namespace soundgen
