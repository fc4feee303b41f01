/*
 * Turns a bot's name label towards the camera from a coroutine that starts on enable or Initialize
 * and is stopped on disable; the handle _facing keeps it to one at a time.
 */
#include "game/Bots/BotNameBillboard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"

namespace Tumblewick {

void BotNameBillboard::Initialize(engine::Transform* camera, const std::string& name) {
    SetCamera(camera);
    SetName(name);
    StartFacing();
}

void BotNameBillboard::SetName(const std::string& name) {
    if (engine::TextLabel* label = _label.Get())
        label->SetText(name);
}

void BotNameBillboard::StartFacing() {
    // Nothing starts on an inactive object; OnEnable calls this again later.
    if (_facing.IsRunning() || !gameObject().activeInHierarchy())
        return;
    _facing = StartCoroutine(FaceCamera());
}

void BotNameBillboard::OnEnable() {
    StartFacing();
}

void BotNameBillboard::OnDisable() {
    if (_facing.IsRunning())
        StopCoroutine(_facing);
    _facing = {};
}

engine::Routine BotNameBillboard::FaceCamera() {
    while (enabled()) {
        TurnToCamera();
        co_await engine::WaitForSeconds(_updateInterval);
    }
}

void BotNameBillboard::TurnToCamera() {
    const engine::Transform* camera = _cameraTransform.Get();
    if (!camera)
        return;
    engine::Vector3 offset = camera->position() - transform().position();
    // Dropping the height difference keeps the label upright.
    offset.y = 0.0f;
    // A camera almost straight above or below, within 0.01 units sideways, gives no usable
    // direction, so the last rotation stays.
    if (offset.SqrMagnitude() > 0.0001f)
        transform().SetRotation(engine::Quaternion::LookRotation(offset, engine::Vector3::Up()));
}

} // namespace Tumblewick
