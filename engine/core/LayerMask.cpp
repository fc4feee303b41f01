/*
 * Keeps one process-wide table of 32 layer names and converts between names, indexes and bit
 * masks.
 */
#include "engine/core/LayerMask.h"

#include <array>

namespace engine {
namespace {

std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this check an empty name would match the first
    // of them, slot 3 by default.
    if (name.empty())
        return -1;
    for (int i = 0; i < 32; ++i)
        if (Names()[static_cast<size_t>(i)] == name)
            return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32)
        return {};
    return Names()[static_cast<size_t>(layer)];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    // The shift is done unsigned so that layer 31 can use the sign bit. With the default names,
    // "Default" and "Water" give 1 | 16 = 17.
    for (std::string_view name : names)
        if (const int layer = NameToLayer(name); layer >= 0)
            mask.value = static_cast<int32_t>(static_cast<uint32_t>(mask.value) | (1u << layer));
    return mask;
}

// An index out of range is ignored. An empty name makes the layer unnamed again.
void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32)
        Names()[static_cast<size_t>(layer)] = std::move(name);
}

} // namespace engine
