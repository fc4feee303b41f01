/*
 * Ties the keys and names used in designer data to the physics classes. Each RegisterFields pairs
 * a class's keys with the setter or member that takes the value, and RegisterPhysicsTypes makes
 * the enums, assets and component types known by name. The two halves depend on each other: a key
 * such as "_xMotion" takes a value whose names come from the enum tables at the bottom. Material
 * references go through the codecs in PhysicsFieldCodecs.h, which turn an asset path into the
 * shared object.
 */
#include "engine/physics/PhysicsDesignerData.h"

#include "engine/core/EnumRegistry.h"
#include "engine/core/Registration.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CollisionMeshAsset.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/LayerCollisionRule.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicMaterialAsset.h"
#include "engine/physics/PhysicsFieldCodecs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

// Designer keys are the members' names as the classes spell them ("_mass", "_isTrigger"); every value goes
// through the public setter, so designer data gets the same checks and clamping as game code. References to
// scene objects (a joint's connected body) resolve after the whole hierarchy exists, so they are read into
// their members.
namespace engine {

// The last three keys take enum or flag values, so the names they accept are the ones
// RegisterPhysicsTypes lists for those types.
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

// The keys that the box, sphere, capsule and mesh shapes have in common. A null "_sharedMaterial"
// is valid and leaves the collider without a material of its own.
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

// A plain struct with public members, so its keys have no underscore and the values are stored
// directly. The filled struct then reaches the joint through setters such as SetLinearLimit.
void SoftJointLimit::RegisterFields(FieldRegistry<SoftJointLimit>& r) {
    r.Field("limit", &SoftJointLimit::limit)
        .Field("bounciness", &SoftJointLimit::bounciness)
        .Field("contactDistance", &SoftJointLimit::contactDistance);
}

// "_connectedBody" is the one key bound to a member. PhysicsWorld::BuildJoint compares
// connectedBody() with the body the joint was last configured for, so a reference stored this way
// is picked up when the constraint is built.
void ConfigurableJoint::RegisterFields(FieldRegistry<ConfigurableJoint>& r) {
    r.Field("_connectedBody", &ConfigurableJoint::_connectedBody)
        .Property("_anchor", &ConfigurableJoint::SetAnchor)
        .Property("_autoConfigureConnectedAnchor", &ConfigurableJoint::SetAutoConfigureConnectedAnchor)
        .Property("_connectedAnchor", &ConfigurableJoint::SetConnectedAnchor)
        .Property("_axis", &ConfigurableJoint::SetAxis)
        .Property("_secondaryAxis", &ConfigurableJoint::SetSecondaryAxis)
        .Property("_xMotion", &ConfigurableJoint::SetXMotion)
        .Property("_yMotion", &ConfigurableJoint::SetYMotion)
        .Property("_zMotion", &ConfigurableJoint::SetZMotion)
        .Property("_angularXMotion", &ConfigurableJoint::SetAngularXMotion)
        .Property("_angularYMotion", &ConfigurableJoint::SetAngularYMotion)
        .Property("_angularZMotion", &ConfigurableJoint::SetAngularZMotion)
        .Property("_linearLimit", &ConfigurableJoint::SetLinearLimit)
        .Property("_lowAngularXLimit", &ConfigurableJoint::SetLowAngularXLimit)
        .Property("_highAngularXLimit", &ConfigurableJoint::SetHighAngularXLimit)
        .Property("_angularYLimit", &ConfigurableJoint::SetAngularYLimit)
        .Property("_angularZLimit", &ConfigurableJoint::SetAngularZLimit)
        .Property("_projectionMode", &ConfigurableJoint::SetProjectionMode)
        .Property("_projectionDistance", &ConfigurableJoint::SetProjectionDistance)
        .Property("_projectionAngle", &ConfigurableJoint::SetProjectionAngle)
        .Property("_breakForce", &ConfigurableJoint::SetBreakForce)
        .Property("_enableCollision", &ConfigurableJoint::SetEnableCollision);
}

// The grouped constraint flags are sums of the single ones: FreezePosition is 2 + 4 + 8 = 14,
// FreezeRotation is 16 + 32 + 64 = 112, and FreezeAll is 14 + 112 = 126. A new axis flag has to be
// added to its groups as well.
void RegisterPhysicsTypes() {
    // In these tables the number must equal the enumerator's value in its header. Renumbering an
    // enum without changing its table makes the same name in the data select another value.
    RegisterEnum<PhysicMaterialCombine>({{"Average", 0}, {"Minimum", 1}, {"Multiply", 2}, {"Maximum", 3}});
    RegisterEnum<RigidbodyInterpolation>({{"None", 0}, {"Interpolate", 1}});
    RegisterEnum<CollisionDetectionMode>(
        {{"Discrete", 0}, {"Continuous", 1}, {"ContinuousDynamic", 2}, {"ContinuousSpeculative", 3}});
    // Single axes and the usual groups; a list ors them.
    RegisterFlags<RigidbodyConstraints>({{"FreezePositionX", 2}, {"FreezePositionY", 4}, {"FreezePositionZ", 8},
                                         {"FreezeRotationX", 16}, {"FreezeRotationY", 32}, {"FreezeRotationZ", 64},
                                         {"FreezePosition", 14}, {"FreezeRotation", 112}, {"FreezeAll", 126}});
    // Serves the six motion keys of the joint, three linear and three angular.
    RegisterEnum<ConfigurableJointMotion>({{"Locked", 0}, {"Limited", 1}, {"Free", 2}});
    // With "None", PhysicsWorld::AfterStepJoints leaves the joint where Bullet's solver put it.
    RegisterEnum<JointProjectionMode>({{"None", 0}, {"PositionAndRotation", 1}});
    // The field codecs load materials and meshes through these two asset types.
    RegisterAsset<PhysicMaterialAsset>("PhysicMaterial");
    RegisterAsset<CollisionMeshAsset>("CollisionMesh");

    RegisterComponent<Rigidbody>("Rigidbody");
    RegisterComponent<Collider>("Collider"); // abstract: the shared fields of the shapes below
    // The second template argument names the base type, which gives each shape the shared collider
    // keys besides its own.
    RegisterComponent<BoxCollider, Collider>("BoxCollider");
    RegisterComponent<SphereCollider, Collider>("SphereCollider");
    RegisterComponent<CapsuleCollider, Collider>("CapsuleCollider");
    RegisterComponent<MeshCollider, Collider>("MeshCollider");
    RegisterComponent<ConfigurableJoint>("ConfigurableJoint");
    RegisterComponent<LayerCollisionRule>("LayerCollisionRule");
}

} // namespace engine
