#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A set of the 32 layers, one bit each (bit n = layer n). Designer data writes it as a number or as a
// list of layer names. Layer names come from a project-wide table (main thread only).
struct LayerMask {
    int32_t value = 0;

    [[nodiscard]] constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (static_cast<uint32_t>(value) >> layer) & 1u;
    }

    // The layer's index, or -1 for a name nobody gave a layer.
    [[nodiscard]] static int NameToLayer(std::string_view name);
    // The layer's name, empty when unnamed or out of range.
    [[nodiscard]] static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    [[nodiscard]] static LayerMask GetMask(std::initializer_list<std::string_view> names);
    // Names layer 0..31 (the defaults are Default 0, TransparentFX 1, Ignore Raycast 2, Water 4, UI 5).
    static void SetLayerName(int layer, std::string name);
};

[[nodiscard]] constexpr bool operator==(LayerMask a, LayerMask b) { return a.value == b.value; }

} // namespace engine
