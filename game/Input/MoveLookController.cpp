/*
 * Carries player input to the walking character and the follow camera, one frame at a time. A jump
 * event only sets a flag; Update passes it on with the move axes and the camera's rotation, and
 * LateUpdate later turns the camera, first with the platform underfoot and then by the look input.
 * OnEnable and OnDisable mirror each other for the subscriptions and the cursor capture.
 */
#include "game/Input/MoveLookController.h"

#include "engine/character/CharacterMotor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/physics/Collider.h"
#include "game/Save/SaveManager.h"
#include "game/Save/SettingsData.h"

#include <algorithm>
#include <limits>

namespace Tumblewick {
namespace {

// Null without a save manager or while it holds no settings record, so callers test the result.
std::shared_ptr<SettingsData> CurrentSettings() {
    SaveManager* save = SaveManager::Instance();
    return save ? save->SettingsData : nullptr;
}

} // namespace

// A missing input module reads as not touch, so the desktop cursor rules apply.
bool MoveLookController::IsTouchInput() const {
    const InputModule* input = _inputModule.Get();
    return input && input->IsTouchInput();
}

void MoveLookController::Start() {
    ExampleCharacterCamera* camera = _cameraController.Get();
    engine::CharacterController* character = _characterController.Get();
    if (!camera || !character)
        return;
    camera->SetFollowTransform(character->cameraFollowPoint());
    camera->IgnoredColliders.clear();
    for (engine::Collider* collider : character->gameObject().GetComponentsInChildren<engine::Collider>(true))
        camera->IgnoredColliders.emplace_back(collider);
    // Start reads the stored value once; later changes come through OnLookSensivityChanged with
    // the same clamp. With the default limits a stored 0.8 becomes 0.5.
    if (std::shared_ptr<SettingsData> settings = CurrentSettings())
        camera->RotationSpeed = std::clamp(settings->LookSensivity(), _minSensitivity, _maxSensitivity);
}

void MoveLookController::OnEnable() {
    // On a desktop the cursor stays free for the UI; dragging in the 3D view captures it for looking.
    _capturesCursor = !IsTouchInput();
    if (_capturesCursor)
        engine::Cursor::SetCaptureOnDrag(true);
    if (InputModule* input = _inputModule.Get())
        input->JumpPressed.Add(this, &MoveLookController::OnJumpPressed);
    _settings = CurrentSettings();
    if (_settings)
        _settings->ChangedLookSensivity.Add(this, &MoveLookController::OnLookSensivityChanged);
}

void MoveLookController::OnDisable() {
    // Tests the choice remembered by OnEnable, not IsTouchInput again, so the capture is undone
    // even if the input module has gone since.
    if (_capturesCursor)
        engine::Cursor::SetCaptureOnDrag(false);
    _capturesCursor = false;
    if (InputModule* input = _inputModule.Get())
        input->JumpPressed.Remove(this, &MoveLookController::OnJumpPressed);
    if (_settings)
        _settings->ChangedLookSensivity.Remove(this, &MoveLookController::OnLookSensivityChanged);
    _settings.reset();
}

void MoveLookController::OnLookSensivityChanged(float value) {
    if (ExampleCharacterCamera* camera = _cameraController.Get())
        camera->RotationSpeed = std::clamp(value, _minSensitivity, _maxSensitivity);
}

void MoveLookController::Update() {
    engine::CharacterController* character = _characterController.Get();
    if (!character)
        return;
    const InputModule* input = _inputModule.Get();
    const engine::Vector2 move = input ? input->GetMoveInput() : engine::Vector2::Zero();
    engine::CharacterInputs inputs;
    inputs.moveAxisRight = move.x;
    inputs.moveAxisForward = move.y;
    if (const ExampleCharacterCamera* camera = _cameraController.Get())
        if (const engine::Transform* cameraTransform = camera->CameraTransform())
            inputs.cameraRotation = cameraTransform->rotation();
    // Several presses before this frame make one jump.
    inputs.jumpDown = _tryJump;
    // Cleared once copied, so a press reaches only one SetInputs call. Without a character the
    // early return leaves the press pending.
    _tryJump = false;
    character->SetInputs(inputs);
}

void MoveLookController::CorrectForMovingPlatform(ExampleCharacterCamera& camera) const {
    const engine::CharacterController* character = _characterController.Get();
    const engine::CharacterMotor* motor = character ? character->motor() : nullptr;
    if (!motor || !motor->movingBody())
        return;
    engine::Vector3 planar = motor->movingBodyRotationDelta() * camera.PlanarDirection;
    const engine::Vector3 up = motor->characterUp();
    // An up vector of almost no length defines no plane, so the projection is skipped.
    if (up.SqrMagnitude() >= std::numeric_limits<float>::epsilon())
        planar = engine::Vector3::ProjectOnPlane(planar, up);
    const float length = planar.Magnitude();
    // Back to unit length after the projection. With up (0, 1, 0), a turned direction (0.6, 0.3,
    // 0.8) flattens to (0.6, 0, 0.8), whose length is 1. A near-zero remainder becomes zero
    // instead of being divided by almost nothing.
    camera.PlanarDirection = length > 1e-5f ? planar / length : engine::Vector3::Zero();
}

void MoveLookController::LateUpdate() {
    ExampleCharacterCamera* camera = _cameraController.Get();
    if (!camera)
        return;
    // Must come before UpdateWithInput, so the camera works from the corrected direction in this
    // same frame.
    if (camera->RotateWithMovingPlatform)
        CorrectForMovingPlatform(*camera);
    const InputModule* input = _inputModule.Get();
    engine::Vector2 look = input ? input->GetLookInput() : engine::Vector2::Zero();
    if (!IsTouchInput() && engine::Cursor::lockState() != engine::CursorLockMode::Locked)
        look = engine::Vector2::Zero();
    // Runs even when look is zero, since the camera still has to follow the character.
    camera->UpdateWithInput(engine::Time::DeltaTime(), 0.0f, {look.x, look.y, 0.0f});
}

} // namespace Tumblewick
