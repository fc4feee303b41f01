/*
 * Checks that designer data, written as JSON text, ends up in the right member of the built
 * component. A table pairs a component type, a field name and a JSON value with a check on the
 * built object, and the shared helper ExpectTableHolds works through it. The checks come from
 * three small factories: Has compares a plain value, Names follows a reference to an object's
 * name, and ListNames does so for a list with one entry. The types are registered in the fixture
 * before any data is loaded. A second test covers the opposite case, a field name that does not
 * exist and must be refused.
 */
#include "tests/common/DesignerFieldTable.h"

#include "engine/character/CharacterController.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UITypes.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/Camera/ExampleCharacterCamera.h"
#include "game/Environment/AccelerationTrack.h"
#include "game/Environment/AdditionalGravityHandler.h"
#include "game/Environment/Attachable.h"
#include "game/Environment/GroundChecker.h"
#include "game/GameTypes.h"
#include "game/Input/InputModule.h"
#include "game/Input/MouseKeyboardInputModule.h"
#include "game/Input/MoveLookController.h"
#include "game/Input/TouchInputModule.h"
#include "game/RagDoll/RagdollActor.h"

#include <gtest/gtest.h>

namespace {

using namespace Tumblewick;
using designer_test::FieldCase;

// Registers the UI and the game types before a test loads data that mentions them. The world
// member is constructed before the constructor body runs, although it is declared below it, so
// registration and the clock setting already find a live world. A new registration step belongs in
// the constructor body, ahead of the tests' loading.
class ActorDesignerData : public ::testing::Test {
protected:
    ActorDesignerData() {
        engine::RegisterUITypes();
        RegisterGameTypes();
        world.UseSteppedClock();
    }
    engine::World world;
};

// The name of the object a reference points at.
const std::string& ObjectName(const engine::GameObject& go) { return go.Name(); }
// The two overloads let Names and ListNames take references to objects and to components alike;
// the compiler picks one from the field's type. A component answers with the name of the object it
// sits on, so a reference to a camera component is checked against the name of the camera's
// object.
const std::string& ObjectName(const engine::Component& c) { return c.gameObject().Name(); }

// The built component's member equals the value.
template <typename C, typename M, typename V>
std::function<bool(engine::GameObject&)> Has(M C::*member, V expected) {
    // The member pointer and the expected value are captured by copy, because the check is stored
    // in the table and runs long after Has has returned. M and V are separate template parameters
    // so that a reference field can be compared with nullptr and a number with a plain literal.
    return [member, expected](engine::GameObject& go) {
        const C* c = go.GetComponent<C>();
        // A missing component fails the check instead of being dereferenced. The comparison is
        // exact, also for floats, so the expected value must have the member's own type: 0.3f
        // widened to double is about 0.30000001 and would not equal the double 0.3.
        return c && c->*member == expected;
    };
}

// The built component's reference field points at the object of that name.
template <typename C, typename R>
std::function<bool(engine::GameObject&)> Names(engine::Ref<R> C::*member, std::string object) {
    // The object name is taken by value and copied into the check, so a row may pass a temporary
    // string without leaving the stored check with a dangling one.
    return [member, object](engine::GameObject& go) {
        const C* c = go.GetComponent<C>();
        // A missing component and an unset reference both end up as a null target, so either one
        // makes the check fail rather than crash.
        const R* target = c ? (c->*member).Get() : nullptr;
        // The comparison goes by name and not by address, since the objects are built from the
        // data and the table has no pointer to them when it is written. Two objects sharing a name
        // could not be told apart here.
        return target && ObjectName(*target) == object;
    };
}

// The built component's reference list points at one object of that name.
template <typename C, typename R>
std::function<bool(engine::GameObject&)> ListNames(std::vector<engine::Ref<R>> C::*member, std::string object) {
    return [member, object](engine::GameObject& go) {
        const C* c = go.GetComponent<C>();
        // The order of the conditions matters: the size is tested before element 0 is read, and
        // the element is tested for null before its name is asked for. Exactly one entry is
        // required, so a value that was appended to existing entries or applied twice fails as
        // well.
        return c && (c->*member).size() == 1 && (c->*member)[0] && ObjectName(*(c->*member)[0]) == object;
    };
}

// Every value differs from the class's default, so a field that is not applied shows.
TEST_F(ActorDesignerData, EveryFieldReachesTheBuiltComponent) {
    // Each row holds the component type, the field, the JSON text and the check. References are
    // written as quoted object names, hence raw strings such as R"("Rigidbody")"; lists of them
    // stand in brackets, and null means no reference. The first three rows check nothing of their
    // own: they bring in the Rigidbody, BoxCollider and VirtualJoystick that later rows refer to
    // by name. Removing one of them would leave those references without an object. A null row
    // passes when the component exists and its field refers to nothing.
    const std::vector<FieldCase> cases = {
        {"Rigidbody", "_mass", "3", [](engine::GameObject&) { return true; }},
        {"BoxCollider", "_size", "[1, 1, 1]", [](engine::GameObject&) { return true; }},
        {"VirtualJoystick", "_deadZone", "0.1", [](engine::GameObject&) { return true; }},

        {"RagdollActor", "_debugLogs", "false", Has(&RagdollActor::_debugLogs, false)},
        {"RagdollActor", "_ragdollRoot", R"("Rigidbody")", Names(&RagdollActor::_ragdollRoot, "Rigidbody")},
        {"RagdollActor", "_ragdollBodies", R"(["Rigidbody"])", ListNames(&RagdollActor::_ragdollBodies, "Rigidbody")},
        {"RagdollActor", "_ragdollCameraTarget", R"("BoxCollider")",
         Names(&RagdollActor::_ragdollCameraTarget, "BoxCollider")},
        {"RagdollActor", "_controllerCameraTarget", R"("Rigidbody")",
         Names(&RagdollActor::_controllerCameraTarget, "Rigidbody")},
        {"RagdollActor", "_cameraController", R"("ExampleCharacterCamera")",
         Names(&RagdollActor::_cameraController, "ExampleCharacterCamera")},
        {"RagdollActor", "_characterController", "null", Has(&RagdollActor::_characterController, nullptr)},
        {"RagdollActor", "_enableAutoRespawn", "false", Has(&RagdollActor::_enableAutoRespawn, false)},
        {"RagdollActor", "_minSpeedThreshold", "0.5", Has(&RagdollActor::_minSpeedThreshold, 0.5f)},
        {"RagdollActor", "_lowSpeedDuration", "4", Has(&RagdollActor::_lowSpeedDuration, 4.0f)},
        {"RagdollActor", "_useUprightCameraPivot", "false", Has(&RagdollActor::_useUprightCameraPivot, false)},
        {"RagdollActor", "_ragdollCameraHeightOffset", "0.7", Has(&RagdollActor::_ragdollCameraHeightOffset, 0.7f)},
        {"RagdollActor", "_kinematicAllOnRespawn", "false", Has(&RagdollActor::_kinematicAllOnRespawn, false)},
        {"RagdollActor", "_respawnKinematicSubset", R"(["Rigidbody"])",
         ListNames(&RagdollActor::_respawnKinematicSubset, "Rigidbody")},
        {"RagdollActor", "_spawnGroundProbeHeight", "2", Has(&RagdollActor::_spawnGroundProbeHeight, 2.0f)},
        {"RagdollActor", "_spawnLift", "0.3", Has(&RagdollActor::_spawnLift, 0.3f)},

        {"Attachable", "_rigidbody", R"("Rigidbody")", Names(&Attachable::_rigidbody, "Rigidbody")},
        {"Attachable", "_attachTarget", R"("BoxCollider")", Names(&Attachable::_attachTarget, "BoxCollider")},
        {"Attachable", "_attachOnStart", "true", Has(&Attachable::_attachOnStart, true)},

        {"GroundChecker", "_groundLayers", "5", Has(&GroundChecker::_groundLayers, engine::LayerMask{5})},
        {"GroundChecker", "_probeRadius", "0.3", Has(&GroundChecker::_probeRadius, 0.3f)},
        {"GroundChecker", "_probeDistance", "0.4", Has(&GroundChecker::_probeDistance, 0.4f)},
        {"GroundChecker", "_maxHits", "4", Has(&GroundChecker::_maxHits, 4)},
        {"GroundChecker", "_ragdollRoot", R"("Rigidbody")", Names(&GroundChecker::_ragdollRoot, "Rigidbody")},

        {"AdditionalGravityHandler", "_groundChecker", R"("GroundChecker")",
         Names(&AdditionalGravityHandler::_groundChecker, "GroundChecker")},
        {"AdditionalGravityHandler", "_rigidbody", R"("Rigidbody")",
         Names(&AdditionalGravityHandler::_rigidbody, "Rigidbody")},
        {"AdditionalGravityHandler", "_extraGravity", "7", Has(&AdditionalGravityHandler::_extraGravity, 7.0f)},
        {"AdditionalGravityHandler", "_maxDownwardVelocity", "20",
         Has(&AdditionalGravityHandler::_maxDownwardVelocity, 20.0f)},

        {"AccelerationTrack", "_accelerationForce", "2", Has(&AccelerationTrack::_accelerationForce, 2.0f)},
        {"AccelerationTrack", "_startCoordinatePoint", R"("Rigidbody")",
         Names(&AccelerationTrack::_startCoordinatePoint, "Rigidbody")},
        {"AccelerationTrack", "_endCoordinatePoint", R"("BoxCollider")",
         Names(&AccelerationTrack::_endCoordinatePoint, "BoxCollider")},

        {"ExampleCharacterCamera", "FollowPointFraming", "[1, 2]",
         Has(&ExampleCharacterCamera::FollowPointFraming, engine::Vector2(1, 2))},
        {"ExampleCharacterCamera", "FollowingSharpness", "50", Has(&ExampleCharacterCamera::FollowingSharpness, 50.0f)},
        {"ExampleCharacterCamera", "_firstPersonView", "false", Has(&ExampleCharacterCamera::_firstPersonView, false)},
        {"ExampleCharacterCamera", "DefaultDistance", "5", Has(&ExampleCharacterCamera::DefaultDistance, 5.0f)},
        {"ExampleCharacterCamera", "MinDistance", "1", Has(&ExampleCharacterCamera::MinDistance, 1.0f)},
        {"ExampleCharacterCamera", "MaxDistance", "9", Has(&ExampleCharacterCamera::MaxDistance, 9.0f)},
        {"ExampleCharacterCamera", "DistanceMovementSpeed", "4",
         Has(&ExampleCharacterCamera::DistanceMovementSpeed, 4.0f)},
        {"ExampleCharacterCamera", "DistanceMovementSharpness", "8",
         Has(&ExampleCharacterCamera::DistanceMovementSharpness, 8.0f)},
        {"ExampleCharacterCamera", "InvertX", "true", Has(&ExampleCharacterCamera::InvertX, true)},
        {"ExampleCharacterCamera", "InvertY", "true", Has(&ExampleCharacterCamera::InvertY, true)},
        {"ExampleCharacterCamera", "DefaultVerticalAngle", "10",
         Has(&ExampleCharacterCamera::DefaultVerticalAngle, 10.0f)},
        {"ExampleCharacterCamera", "MinVerticalAngle", "-60", Has(&ExampleCharacterCamera::MinVerticalAngle, -60.0f)},
        {"ExampleCharacterCamera", "MaxVerticalAngle", "60", Has(&ExampleCharacterCamera::MaxVerticalAngle, 60.0f)},
        {"ExampleCharacterCamera", "RotationSpeed", "2", Has(&ExampleCharacterCamera::RotationSpeed, 2.0f)},
        {"ExampleCharacterCamera", "RotationSharpness", "30", Has(&ExampleCharacterCamera::RotationSharpness, 30.0f)},
        {"ExampleCharacterCamera", "RotateWithMovingPlatform", "true",
         Has(&ExampleCharacterCamera::RotateWithMovingPlatform, true)},
        {"ExampleCharacterCamera", "ObstructionCheckRadius", "0.3",
         Has(&ExampleCharacterCamera::ObstructionCheckRadius, 0.3f)},
        {"ExampleCharacterCamera", "ObstructionLayers", "3",
         Has(&ExampleCharacterCamera::ObstructionLayers, engine::LayerMask{3})},
        {"ExampleCharacterCamera", "ObstructionSharpness", "40",
         Has(&ExampleCharacterCamera::ObstructionSharpness, 40.0f)},
        {"ExampleCharacterCamera", "IgnoredColliders", R"(["BoxCollider"])",
         ListNames(&ExampleCharacterCamera::IgnoredColliders, "BoxCollider")},

        {"InputModule", "_isTouchInput", "true", Has(&InputModule::_isTouchInput, true)},
        {"InputModule", "_touchInput", R"("MouseKeyboardInputModule")",
         Names(&InputModule::_touchInput, "MouseKeyboardInputModule")},
        {"InputModule", "_disableReverseMovement", "true", Has(&InputModule::_disableReverseMovement, true)},

        {"MouseKeyboardInputModule", "_jumpKey", R"("J")",
         Has(&MouseKeyboardInputModule::_jumpKey, engine::KeyCode::J)},

        {"TouchInputModule", "_touchInputUIElements", R"(["BoxCollider"])",
         ListNames(&TouchInputModule::_touchInputUIElements, "BoxCollider")},
        {"TouchInputModule", "_lookInput", "null", Has(&TouchInputModule::_lookInput, nullptr)},
        {"TouchInputModule", "_moveInput", R"("VirtualJoystick")",
         Names(&TouchInputModule::_moveInput, "VirtualJoystick")},
        {"TouchInputModule", "_jumpButton", "null", Has(&TouchInputModule::_jumpButton, nullptr)},
        {"TouchInputModule", "_interactButton", "null", Has(&TouchInputModule::_interactButton, nullptr)},

        {"MoveLookController", "_characterController", "null",
         Has(&MoveLookController::_characterController, nullptr)},
        {"MoveLookController", "_cameraController", R"("ExampleCharacterCamera")",
         Names(&MoveLookController::_cameraController, "ExampleCharacterCamera")},
        {"MoveLookController", "_inputModule", R"("InputModule")", Names(&MoveLookController::_inputModule, "InputModule")},
        {"MoveLookController", "_minSensitivity", "0.05", Has(&MoveLookController::_minSensitivity, 0.05f)},
        {"MoveLookController", "_maxSensitivity", "0.8", Has(&MoveLookController::_maxSensitivity, 0.8f)},
    };
    // These are the ten game types that have rows above. The three engine types are left out, as
    // their rows only supply objects to refer to and their checks accept anything. Keep the list
    // in step with the table when a game type is added or dropped.
    designer_test::ExpectTableHolds(cases, {"RagdollActor", "Attachable", "GroundChecker", "AdditionalGravityHandler",
                                            "AccelerationTrack", "ExampleCharacterCamera", "InputModule",
                                            "MouseKeyboardInputModule", "TouchInputModule", "MoveLookController"});
}

TEST_F(ActorDesignerData, AMisspelledFieldIsAnErrorNamingIt) {
    // The name is one letter longer than the real field _lowSpeedDuration, which the table above
    // loads with a number too. The value 2 would therefore be fine, and only the name can cause
    // the refusal. The last entry of the case is the text the error has to contain, so a general
    // failure that does not say which field was wrong is not enough.
    designer_test::ExpectLoadRefused({{"RagdollActor", R"({"_lowSpeedDurations": 2})", "_lowSpeedDurations"}},
                                     "Puppet");
}

} // namespace
