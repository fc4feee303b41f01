/*
 * Loads designer fields written as scene JSON and checks that they arrive in the built motor and
 * controller components, and that an unknown key is refused. The fixture registers the component
 * types and holds the world; the table pairs each key and JSON value with a predicate on the built
 * object. The shared helpers turn that table into one scene, load it and run the predicates.
 * Registration has to come before that, because the helpers look types up by name.
 */
#include "tests/common/DesignerFieldTable.h"

#include "engine/character/CharacterController.h"
#include "engine/character/CharacterMotor.h"
#include "engine/character/CharacterTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsDesignerData.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using designer_test::FieldCase;
using designer_test::Reads;

class CharacterDesignerData : public ::testing::Test {
protected:
    // The world member is already constructed when this body runs. GoogleTest builds a new fixture
    // for each test, so each gets its own world while the registration calls run again.
    CharacterDesignerData() {
        RegisterPhysicsTypes();
        RegisterCharacterTypes();
        world.UseSteppedClock();
    }
    World world;
};

// Every value differs from the class's default, so a field that is not applied shows.
TEST_F(CharacterDesignerData, EveryFieldReachesTheBuiltComponent) {
    // A reference has no literal to compare with, so this checks the name of the object it points
    // into. The scene names each object after its component type, so the motor's object is
    // "CharacterMotor" while the controller sits on a separate one. A null point gives false.
    const auto followsMotorObject = [](GameObject& go) {
        const Transform* point = go.GetComponent<CharacterController>()->cameraFollowPoint();
        return point && point->gameObject().Name() == "CharacterMotor";
    };
    // Reads compares with ==, so the JSON text and the C++ literal must give the same value, as
    // "0.3" and 0.3f do.
    const std::vector<FieldCase> cases = {
        {"CharacterMotor", "_maxStableSlopeAngle", "40", Reads(&CharacterMotor::maxStableSlopeAngle, 40.0f)},
        {"CharacterMotor", "_maxStepHeight", "0.3", Reads(&CharacterMotor::maxStepHeight, 0.3f)},
        {"CharacterMotor", "_stepHandling", "false", Reads(&CharacterMotor::stepHandling, false)},
        {"CharacterMotor", "_groundSnapping", "false", Reads(&CharacterMotor::groundSnapping, false)},
        {"CharacterMotor", "_groundDetectionExtraDistance", "0.1",
         Reads(&CharacterMotor::groundDetectionExtraDistance, 0.1f)},
        {"CharacterMotor", "_collidableLayers", "7", Reads(&CharacterMotor::collidableLayers, 7)},
        {"CharacterMotor", "_interpolate", "false", Reads(&CharacterMotor::interpolate, false)},
        {"CharacterMotor", "_maxMovementIterations", "3", Reads(&CharacterMotor::maxMovementIterations, 3)},
        {"CharacterMotor", "_maxDecollisionIterations", "2", Reads(&CharacterMotor::maxDecollisionIterations, 2)},
        {"CharacterMotor", "_moveWithMovingBodies", "false", Reads(&CharacterMotor::moveWithMovingBodies, false)},
        {"CharacterMotor", "_preserveMovingBodyMomentum", "false",
         Reads(&CharacterMotor::preserveMovingBodyMomentum, false)},
        {"CharacterController", "_maxStableMoveSpeed", "8", Reads(&CharacterController::maxStableMoveSpeed, 8.0f)},
        {"CharacterController", "_stableMovementSharpness", "12",
         Reads(&CharacterController::stableMovementSharpness, 12.0f)},
        {"CharacterController", "_orientationSharpness", "5", Reads(&CharacterController::orientationSharpness, 5.0f)},
        {"CharacterController", "_maxAirMoveSpeed", "4", Reads(&CharacterController::maxAirMoveSpeed, 4.0f)},
        {"CharacterController", "_airAccelerationSpeed", "9", Reads(&CharacterController::airAccelerationSpeed, 9.0f)},
        {"CharacterController", "_drag", "0.5", Reads(&CharacterController::drag, 0.5f)},
        {"CharacterController", "_allowJumpingWhenSliding", "true",
         Reads(&CharacterController::allowJumpingWhenSliding, true)},
        {"CharacterController", "_jumpUpSpeed", "10", Reads(&CharacterController::jumpUpSpeed, 10.0f)},
        {"CharacterController", "_jumpPreGroundingGraceTime", "0.2",
         Reads(&CharacterController::jumpPreGroundingGraceTime, 0.2f)},
        {"CharacterController", "_jumpPostGroundingGraceTime", "0.3",
         Reads(&CharacterController::jumpPostGroundingGraceTime, 0.3f)},
        {"CharacterController", "_gravity", "[0, -9.81, 0]", Reads(&CharacterController::gravity, Vector3(0, -9.81f, 0))},
        {"CharacterController", "_crouchedCapsuleHeight", "1.2",
         Reads(&CharacterController::crouchedCapsuleHeight, 1.2f)},
        {"CharacterController", "_cameraFollowPoint", R"("CharacterMotor")", followsMotorObject},
    };
    // These two names drive the coverage check: a field newly registered on either type fails here
    // until it has a row above.
    designer_test::ExpectTableHolds(cases, {"CharacterMotor", "CharacterController"});
}

TEST_F(CharacterDesignerData, AMisspelledFieldIsAnErrorNamingIt) {
    // The value 2 is an ordinary number, so only the key is at fault; the registered one is
    // _jumpUpSpeed, which does not contain the text searched for.
    designer_test::ExpectLoadRefused({{"CharacterController", R"({"_jumpSpeed": 2})", "_jumpSpeed"}}, "Hero");
}

} // namespace
