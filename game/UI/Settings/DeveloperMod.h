#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {
class MethodTable;
}

namespace Tumblewick {

class RagdollManager;
class RagdollMaterialsHolder;

// The developer menu's actions over the saved records, bound to its buttons in scene data. Each action
// ends silently when something it needs is missing.
class DeveloperMod : public engine::Component {
public:
    // Every ragdoll of the roster counts as owned.
    void OpenAllCharacters();
    // Every catalogue material is owned by the current ragdoll.
    void OpenMaterials();
    void GetMoney(int moneyAmount);
    // Switches the advertisements off through the no-ads flag.
    void DisableInter();

    [[nodiscard]] const engine::MethodTable* Methods() const override;

    static void RegisterFields(engine::FieldRegistry<DeveloperMod>& r);

    engine::Ref<RagdollManager> _ragdollManager;
    engine::Ref<RagdollMaterialsHolder> _materialsHolder;
    bool _debugLogs = false;
};

} // namespace Tumblewick
