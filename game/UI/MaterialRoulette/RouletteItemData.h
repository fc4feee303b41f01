#pragma once

#include "engine/core/FieldRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Texture2D;
}

namespace Tumblewick {

// One item of the material roulette (designer data). norm and displayPercent are worked out from the
// weights of the whole list before every build, refresh and roll.
struct RouletteItemData {
    std::string name; // diagnostics only
    std::shared_ptr<const engine::Texture2D> icon;
    // A percent when any weight of the list is above 1.0001, a relative weight otherwise.
    float weight = 1.0f;
    float norm = 0.0f;
    float displayPercent = 0.0f;
    // A material id written as an integer, used when materialId is negative.
    std::string extra;
    // Explicit material id to unlock; -1 falls back to extra, then to the item's index.
    int32_t materialId = -1;

    static void RegisterFields(engine::FieldRegistry<RouletteItemData>& r);
};

} // namespace Tumblewick
