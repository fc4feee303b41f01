#pragma once

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "game/RagDoll/Materials/RagdollMaterial.h"

#include <optional>
#include <vector>

namespace Tumblewick {

// The material catalogue: the material at index i has Id i; an index may hold nothing.
class RagdollMaterialsHolder : public engine::Component {
public:
    using Entry = engine::AssetRef<RagdollMaterial>;

    // Null for an id outside the catalogue or a gap.
    [[nodiscard]] const RagdollMaterial* GetById(int id) const;
    [[nodiscard]] int Count() const { return _materials ? static_cast<int>(_materials->size()) : 0; }
    // Gaps included; empty when the array is missing.
    [[nodiscard]] const std::vector<Entry>& GetAll() const;
    // Designer-time tidy-up: places each material at its id, reporting duplicates (the first wins) and gaps.
    void RebuildFromIds();

    static void RegisterFields(engine::FieldRegistry<RagdollMaterialsHolder>& r) {
        r.Field("_materials", &RagdollMaterialsHolder::_materials);
    }

    std::optional<std::vector<Entry>> _materials;
};

} // namespace Tumblewick
