#include "engine/physics/PhysicsDesignerData.h"

#include "engine/core/EnumRegistry.h"
#include "engine/core/Registration.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicMaterialAsset.h"
#include "engine/physics/PhysicsFieldCodecs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

// Designer keys are the members' names as the classes spell them ("_mass", "_isTrigger"); every value goes
// through the public setter, so designer data gets the same checks and clamping as game code.
namespace engine {

void Rigidbody::RegisterFields(FieldRegistry<Rigidbody>& r) {
    r.Property("_mass", &Rigidbody::SetMass)
        .Property("_drag", &Rigidbody::SetDrag)
        .Property("_angularDrag", &Rigidbody::SetAngularDrag)
        .Property("_sleepThreshold", &Rigidbody::SetSleepThreshold)
        .Property("_useGravity", &Rigidbody::SetUseGravity)
        .Property("_isKinematic", &Rigidbody::SetIsKinematic)
        .Property("_detectCollisions", &Rigidbody::SetDetectCollisions)
        .Property("_interpolation", &Rigidbody::SetInterpolation)
        .Property("_collisionDetectionMode", &Rigidbody::SetCollisionDetectionMode)
        .Property("_constraints", &Rigidbody::SetConstraints);
}

void Collider::RegisterFields(FieldRegistry<Collider>& r) {
    r.Property("_center", &Collider::SetCenter)
        .Property("_isTrigger", &Collider::SetIsTrigger)
        .Property("_sharedMaterial", &Collider::SetSharedMaterial);
}

void BoxCollider::RegisterFields(FieldRegistry<BoxCollider>& r) { r.Property("_size", &BoxCollider::SetSize); }

void SphereCollider::RegisterFields(FieldRegistry<SphereCollider>& r) {
    r.Property("_radius", &SphereCollider::SetRadius);
}

void CapsuleCollider::RegisterFields(FieldRegistry<CapsuleCollider>& r) {
    r.Property("_radius", &CapsuleCollider::SetRadius)
        .Property("_height", &CapsuleCollider::SetHeight)
        .Property("_direction", &CapsuleCollider::SetDirection);
}

void RegisterPhysicsTypes() {
    RegisterEnum<PhysicMaterialCombine>({{"Average", 0}, {"Minimum", 1}, {"Multiply", 2}, {"Maximum", 3}});
    RegisterEnum<RigidbodyInterpolation>({{"None", 0}, {"Interpolate", 1}});
    RegisterEnum<CollisionDetectionMode>(
        {{"Discrete", 0}, {"Continuous", 1}, {"ContinuousDynamic", 2}, {"ContinuousSpeculative", 3}});
    // Single axes and the usual groups; a list ors them.
    RegisterFlags<RigidbodyConstraints>({{"FreezePositionX", 2}, {"FreezePositionY", 4}, {"FreezePositionZ", 8},
                                         {"FreezeRotationX", 16}, {"FreezeRotationY", 32}, {"FreezeRotationZ", 64},
                                         {"FreezePosition", 14}, {"FreezeRotation", 112}, {"FreezeAll", 126}});
    RegisterAsset<PhysicMaterialAsset>("PhysicMaterial");

    RegisterComponent<Rigidbody>("Rigidbody");
    RegisterComponent<Collider>("Collider"); // abstract: the shared fields of the shapes below
    RegisterComponent<BoxCollider, Collider>("BoxCollider");
    RegisterComponent<SphereCollider, Collider>("SphereCollider");
    RegisterComponent<CapsuleCollider, Collider>("CapsuleCollider");
}

} // namespace engine
