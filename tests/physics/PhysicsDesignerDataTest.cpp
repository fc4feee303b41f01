/*
 * Checks that physics components built from JSON scene data end up with the values the data gives.
 * A table pairs single fields with a predicate on the built object, and the shared designer_test
 * helpers take that table and do the loading. Two further tests cover values that a setter
 * corrects and fields that must stop the load. The fixture has to register the physics types and
 * point the asset database at the test data first, because the scenes name component types and
 * refer to asset files by relative path.
 */
#include "tests/common/DesignerFieldTable.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsDesignerData.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using designer_test::FieldCase;
using designer_test::Reads;

class PhysicsDesignerData : public ::testing::Test {
protected:
    // The world member is already constructed when this body runs, so the clock can be switched
    // here. The asset root makes paths such as physics/Bouncy.json resolve below tests/data in the
    // source tree, whatever directory the test is started from.
    PhysicsDesignerData() {
        RegisterPhysicsTypes();
        world.UseSteppedClock();
        AssetDatabase::Current().SetRoot(std::string(TW_SOURCE_DIR) + "/tests/data");
    }
    World world;
};

// Every value differs from the class's default, so a field that is not applied shows.
TEST_F(PhysicsDesignerData, EveryFieldReachesTheBuiltComponent) {
    // Tests three properties of the loaded asset, not just that a material is present, so a
    // default material would not pass. The pointer is tested first, which turns an unresolved
    // reference into a failed case instead of a crash.
    const auto bouncy = [](GameObject& go) {
        const auto& m = go.GetComponent<Collider>()->sharedMaterial();
        return m && m->bounciness() == 0.8f && m->bounceCombine() == PhysicMaterialCombine::Maximum &&
               m->dynamicFriction() == 0.2f;
    };
    // Builds a predicate for one of the joint's limit getters, so that five fields share one
    // comparison. The getter and the expected value are captured by copy because the returned
    // lambda outlives this call. All three members are compared, so a member left out of the JSON
    // is checked as well: {"limit": -40} must read back as -40, 0, 0.
    const auto limit = [](SoftJointLimit (ConfigurableJoint::*getter)() const, SoftJointLimit expected) {
        return [getter, expected](GameObject& go) {
            const SoftJointLimit got = (go.GetComponent<ConfigurableJoint>()->*getter)();
            return got.limit == expected.limit && got.bounciness == expected.bounciness &&
                   got.contactDistance == expected.contactDistance;
        };
    };
    // The JSON refers to the body by object name, so the check follows the resolved pointer back
    // to its object and compares that name. A reference that stayed null fails before the name is
    // read.
    const auto joinedToRigidbody = [](GameObject& go) {
        const Rigidbody* body = go.GetComponent<ConfigurableJoint>()->connectedBody();
        return body && body->gameObject().Name() == "Rigidbody";
    };
    // The vertex count is tested before vertices[2] is read, which keeps the index in range. The
    // six indices form two triangles, 0-1-2 and 0-2-3, that share the edge from 0 to 2; comparing
    // the whole list also catches a changed winding order.
    const auto ramp = [](GameObject& go) {
        const auto& mesh = go.GetComponent<MeshCollider>()->sharedMesh();
        return mesh && mesh->name == "Ramp" && mesh->vertices.size() == 4 && mesh->vertices[2] == Vector3(1, 1, 1) &&
               mesh->triangles == std::vector<uint32_t>{0, 1, 2, 0, 2, 3};
    };
    // Each row holds a component type, a field name, the field's value as JSON text and the
    // predicate that must hold afterwards. String values are raw literals because their quotes are
    // part of the JSON. Fields of the Collider base are repeated for each of the four concrete
    // colliders, so every one of those types is shown to accept them. A new row needs a value
    // other than the default, or it would pass even when the field is ignored.
    const std::vector<FieldCase> cases = {
        {"Rigidbody", "_mass", "2.5", Reads(&Rigidbody::mass, 2.5f)},
        {"Rigidbody", "_drag", "0.5", Reads(&Rigidbody::drag, 0.5f)},
        {"Rigidbody", "_angularDrag", "3", Reads(&Rigidbody::angularDrag, 3.0f)},
        {"Rigidbody", "_sleepThreshold", "0.25", Reads(&Rigidbody::sleepThreshold, 0.25f)},
        {"Rigidbody", "_useGravity", "false", Reads(&Rigidbody::useGravity, false)},
        {"Rigidbody", "_isKinematic", "true", Reads(&Rigidbody::isKinematic, true)},
        {"Rigidbody", "_detectCollisions", "false", Reads(&Rigidbody::detectCollisions, false)},
        {"Rigidbody", "_interpolation", R"("Interpolate")",
         Reads(&Rigidbody::interpolation, RigidbodyInterpolation::Interpolate)},
        {"Rigidbody", "_collisionDetectionMode", R"("ContinuousSpeculative")",
         Reads(&Rigidbody::collisionDetectionMode, CollisionDetectionMode::ContinuousSpeculative)},
        {"Rigidbody", "_constraints", R"(["FreezeRotation", "FreezePositionY"])",
         Reads(&Rigidbody::constraints, RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY)},
        {"BoxCollider", "_center", "[0, 0.5, 1]", Reads(&Collider::center, Vector3(0, 0.5f, 1))},
        {"BoxCollider", "_isTrigger", "true", Reads(&Collider::isTrigger, true)},
        {"BoxCollider", "_sharedMaterial", R"("physics/Bouncy.json")", bouncy},
        {"BoxCollider", "_size", "[2, 3, 4]", Reads(&BoxCollider::size, Vector3(2, 3, 4))},
        {"SphereCollider", "_center", "[1, 0, 0]", Reads(&Collider::center, Vector3(1, 0, 0))},
        {"SphereCollider", "_isTrigger", "true", Reads(&Collider::isTrigger, true)},
        {"SphereCollider", "_sharedMaterial", R"("physics/Bouncy.json")", bouncy},
        {"SphereCollider", "_radius", "1.25", Reads(&SphereCollider::radius, 1.25f)},
        {"CapsuleCollider", "_center", "[0, 1, 0]", Reads(&Collider::center, Vector3(0, 1, 0))},
        {"CapsuleCollider", "_isTrigger", "true", Reads(&Collider::isTrigger, true)},
        {"CapsuleCollider", "_sharedMaterial", R"("physics/Bouncy.json")", bouncy},
        {"CapsuleCollider", "_radius", "0.3", Reads(&CapsuleCollider::radius, 0.3f)},
        {"CapsuleCollider", "_height", "1.8", Reads(&CapsuleCollider::height, 1.8f)},
        {"CapsuleCollider", "_direction", "2", Reads(&CapsuleCollider::direction, 2)},
        {"MeshCollider", "_center", "[0, 0, 2]", Reads(&Collider::center, Vector3(0, 0, 2))},
        {"MeshCollider", "_isTrigger", "true", Reads(&Collider::isTrigger, true)},
        {"MeshCollider", "_sharedMaterial", R"("physics/Bouncy.json")", bouncy},
        {"MeshCollider", "_sharedMesh", R"("physics/Ramp.json")", ramp},
        {"MeshCollider", "_convex", "true", Reads(&MeshCollider::convex, true)},
        {"ConfigurableJoint", "_connectedBody", R"("Rigidbody")", joinedToRigidbody},
        {"ConfigurableJoint", "_anchor", "[0, 0.5, 0]", Reads(&ConfigurableJoint::anchor, Vector3(0, 0.5f, 0))},
        {"ConfigurableJoint", "_autoConfigureConnectedAnchor", "false",
         Reads(&ConfigurableJoint::autoConfigureConnectedAnchor, false)},
        {"ConfigurableJoint", "_connectedAnchor", "[0, -0.5, 0]",
         Reads(&ConfigurableJoint::connectedAnchor, Vector3(0, -0.5f, 0))},
        {"ConfigurableJoint", "_axis", "[0, 0, 1]", Reads(&ConfigurableJoint::axis, Vector3(0, 0, 1))},
        {"ConfigurableJoint", "_secondaryAxis", "[1, 0, 0]", Reads(&ConfigurableJoint::secondaryAxis, Vector3(1, 0, 0))},
        {"ConfigurableJoint", "_xMotion", R"("Locked")", Reads(&ConfigurableJoint::xMotion, ConfigurableJointMotion::Locked)},
        {"ConfigurableJoint", "_yMotion", R"("Limited")", Reads(&ConfigurableJoint::yMotion, ConfigurableJointMotion::Limited)},
        {"ConfigurableJoint", "_zMotion", R"("Locked")", Reads(&ConfigurableJoint::zMotion, ConfigurableJointMotion::Locked)},
        {"ConfigurableJoint", "_angularXMotion", R"("Limited")",
         Reads(&ConfigurableJoint::angularXMotion, ConfigurableJointMotion::Limited)},
        {"ConfigurableJoint", "_angularYMotion", R"("Locked")",
         Reads(&ConfigurableJoint::angularYMotion, ConfigurableJointMotion::Locked)},
        {"ConfigurableJoint", "_angularZMotion", R"("Limited")",
         Reads(&ConfigurableJoint::angularZMotion, ConfigurableJointMotion::Limited)},
        {"ConfigurableJoint", "_linearLimit", R"({"limit": 0.2, "bounciness": 0.1, "contactDistance": 0.01})",
         limit(&ConfigurableJoint::linearLimit, {0.2f, 0.1f, 0.01f})},
        {"ConfigurableJoint", "_lowAngularXLimit", R"({"limit": -40})",
         limit(&ConfigurableJoint::lowAngularXLimit, {-40.0f, 0.0f, 0.0f})},
        {"ConfigurableJoint", "_highAngularXLimit", R"({"limit": 60, "bounciness": 0.5})",
         limit(&ConfigurableJoint::highAngularXLimit, {60.0f, 0.5f, 0.0f})},
        {"ConfigurableJoint", "_angularYLimit", R"({"limit": 30})", limit(&ConfigurableJoint::angularYLimit, {30.0f, 0.0f, 0.0f})},
        {"ConfigurableJoint", "_angularZLimit", R"({"limit": 15, "contactDistance": 2})",
         limit(&ConfigurableJoint::angularZLimit, {15.0f, 0.0f, 2.0f})},
        {"ConfigurableJoint", "_projectionMode", R"("PositionAndRotation")",
         Reads(&ConfigurableJoint::projectionMode, JointProjectionMode::PositionAndRotation)},
        {"ConfigurableJoint", "_projectionDistance", "0.05", Reads(&ConfigurableJoint::projectionDistance, 0.05f)},
        {"ConfigurableJoint", "_projectionAngle", "10", Reads(&ConfigurableJoint::projectionAngle, 10.0f)},
        {"ConfigurableJoint", "_breakForce", "500", Reads(&ConfigurableJoint::breakForce, 500.0f)},
        {"ConfigurableJoint", "_enableCollision", "true", Reads(&ConfigurableJoint::enableCollision, true)},
    };
    // Collider is listed although no row uses it as a type: it declares the centre, trigger and
    // material getters that the rows of the concrete colliders read.
    designer_test::ExpectTableHolds(
        cases, {"Rigidbody", "Collider", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider",
                "ConfigurableJoint"});
}

// Values pass through the setters, so designer data is checked as game code is.
TEST_F(PhysicsDesignerData, SettersCheckDesignerValues) {
    // The capture must exist before the scene is loaded, because the messages checked at the end
    // are logged while the fields are applied.
    LogCapture log;
    LoadDiagnostics diagnostics;
    auto roots = designer_test::LoadScene(
        R"({"objects": [{"name": "Odd", "components": [
            {"type": "Rigidbody", "fields": {"_mass": 0}},
            {"type": "CapsuleCollider", "fields": {"_radius": -0.4, "_direction": 5}}]}]})",
        diagnostics);
    // An assertion that ends the test here, since roots[0] is indexed right below.
    ASSERT_EQ(roots.size(), 1u);
    // A mass of 0 is raised to a tiny positive value rather than kept.
    EXPECT_FLOAT_EQ(roots[0]->GetComponent<Rigidbody>()->mass(), 1e-7f);
    const auto* capsule = roots[0]->GetComponent<CapsuleCollider>();
    // A negative radius loses its sign: -0.4 reads back as 0.4.
    EXPECT_FLOAT_EQ(capsule->radius(), 0.4f);
    // 5 names no axis, so the capsule must not keep it and reads 1.
    EXPECT_EQ(capsule->direction(), 1);
    EXPECT_TRUE(log.Contains("mass must be above 0"));
    EXPECT_TRUE(log.Contains("direction must be 0, 1 or 2"));
}

TEST_F(PhysicsDesignerData, BadFieldsAreErrorsNamingThem) {
    // The last string in each row is the text that identifies the culprit. For an unknown key that
    // is the key, even inside a nested object such as _linearLimit; for an unknown enum name,
    // object or asset it is the value; for a value of the wrong JSON type it is the field.
    // Bouncy.json appears as a mesh to cover a file that exists, since other rows load it, but
    // holds a different kind of asset.
    designer_test::ExpectLoadRefused(
        {
            {"Rigidbody", R"({"_mas": 2})", "_mas"},
            {"Rigidbody", R"({"_constraints": ["FreezeSideways"]})", "FreezeSideways"},
            {"BoxCollider", R"({"_sharedMaterial": "physics/Missing.json"})", "physics/Missing.json"},
            {"MeshCollider", R"({"_sharedMesh": "physics/Missing.json"})", "physics/Missing.json"},
            {"MeshCollider", R"({"_sharedMesh": "physics/Bouncy.json"})", "physics/Bouncy.json"},
            {"MeshCollider", R"({"_sharedMesh": 3})", "_sharedMesh"},
            {"ConfigurableJoint", R"({"_linearLimit": {"limt": 1}})", "limt"},
            {"ConfigurableJoint", R"({"_connectedBody": "Nobody"})", "Nobody"},
        },
        "Crate");
}

} // namespace
