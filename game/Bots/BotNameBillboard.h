#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/TextLabel.h"

#include <string>

namespace Tumblewick {

// A bot's floating name. While enabled it turns about the vertical axis to face the camera, at once and then
// every _updateInterval seconds of game time (not every frame: names read fine at five turns a second).
class BotNameBillboard : public engine::Component {
public:
    // Keeps the camera, writes the name and starts facing.
    void Initialize(engine::Transform* camera, const std::string& name);
    // Label text = name; nothing without a label.
    void SetName(const std::string& name);
    void SetCamera(engine::Transform* camera) { _cameraTransform = camera; }
    // Starts the facing routine unless it runs.
    void StartFacing();
    [[nodiscard]] bool IsFacing() const { return _facing.IsRunning(); }

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterFields(engine::FieldRegistry<BotNameBillboard>& r) {
        r.Field("_label", &BotNameBillboard::_label).Field("_updateInterval", &BotNameBillboard::_updateInterval);
    }

    engine::Ref<engine::TextLabel> _label;
    float _updateInterval = 0.2f;

private:
    engine::Routine FaceCamera();
    void TurnToCamera();

    engine::Ref<engine::Transform> _cameraTransform;
    engine::RoutineHandle _facing;
};

} // namespace Tumblewick
