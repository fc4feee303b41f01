#pragma once

#include "engine/character/CharacterController.h"
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/Camera/ExampleCharacterCamera.h"
#include "game/Input/InputModule.h"

#include <memory>

namespace Tumblewick {

class SettingsData;

// Hands the player's input to the walking character every frame (move axes, the camera's rotation, a pending
// jump) and, after all per-frame work, turns and places the follow camera from the look input. The look
// sensitivity of the settings record, clamped into [_minSensitivity, _maxSensitivity], is the camera's
// rotation speed. On a desktop (not touch input) the cursor is free for the UI, and a drag in the 3D view
// (left or right button) captures it for looking; look input counts only while it is captured.
class MoveLookController : public engine::Component {
public:
    // After the other components' late update, so the camera sees this frame's ragdoll pivot.
    static constexpr int ExecutionOrder = 100;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

    [[nodiscard]] bool JumpRequested() const { return _tryJump; }

    static void RegisterFields(engine::FieldRegistry<MoveLookController>& r) {
        r.Field("_characterController", &MoveLookController::_characterController)
            .Field("_cameraController", &MoveLookController::_cameraController)
            .Field("_inputModule", &MoveLookController::_inputModule)
            .Field("_minSensitivity", &MoveLookController::_minSensitivity)
            .Field("_maxSensitivity", &MoveLookController::_maxSensitivity);
    }

    engine::Ref<engine::CharacterController> _characterController;
    engine::Ref<ExampleCharacterCamera> _cameraController;
    engine::Ref<InputModule> _inputModule;
    float _minSensitivity = 0.01f;
    float _maxSensitivity = 0.5f;

private:
    void OnJumpPressed() { _tryJump = true; }
    void OnLookSensivityChanged(float value);
    [[nodiscard]] bool IsTouchInput() const;
    void CorrectForMovingPlatform(ExampleCharacterCamera& camera) const;

    bool _tryJump = false;
    bool _capturesCursor = false;
    // The record subscribed to, so the same one is left when the save layer swaps records.
    std::shared_ptr<SettingsData> _settings;
};

} // namespace Tumblewick
