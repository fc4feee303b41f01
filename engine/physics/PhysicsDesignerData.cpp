#include "engine/physics/PhysicsDesignerData.h"

#include "engine/core/EnumRegistry.h"
#include "engine/core/Registration.h"
#include "engine/physics/PhysicMaterialAsset.h"

namespace engine {

void RegisterPhysicsTypes() {
    RegisterEnum<PhysicMaterialCombine>({{"Average", 0}, {"Minimum", 1}, {"Multiply", 2}, {"Maximum", 3}});
    RegisterAsset<PhysicMaterialAsset>("PhysicMaterial");
}

} // namespace engine
