#pragma once

#include "engine/core/Event.h"
#include "engine/storage/RecordSchema.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Tumblewick {

// The progress record's material maps again, as entry lists under keys of their own.
struct RagdollMaterialsOwnedEntry {
    int32_t RagdollIndex = 0;
    std::optional<std::vector<int32_t>> OwnedIndices;
    static const engine::RecordSchema<RagdollMaterialsOwnedEntry>& Properties();
};

struct RagdollSelectedMaterialEntry {
    int32_t RagdollIndex = 0;
    int32_t SelectedIndex = 0;
    static const engine::RecordSchema<RagdollSelectedMaterialEntry>& Properties();
};

} // namespace Tumblewick
