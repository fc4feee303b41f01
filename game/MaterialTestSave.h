#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace Tumblewick {

// Developer tool for material ownership, for scene data to bind to buttons: unlocks a material for the
// current ragdoll and reports what it owns, in the log.
class MaterialTestSave : public engine::Component {
public:
    [[nodiscard]] const engine::MethodTable* Methods() const override;

    void TestUnlockMaterial(int materialIndex);
    // The owned material ids of the current ragdoll, ascending, joined by "," ("(none)" when none).
    void LogOwnedMaterialsForCurrent();
};

} // namespace Tumblewick
