/*
 * Turns clicks on a HUD button into jump requests to a ragdoll roster and copies the roster's
 * cooldown progress into a fill image on each update. The listener is added in Awake and removed
 * in OnDestroy, so disabling the component alone does not detach it.
 */
#include "game/UI/Hud/JumpButtonController.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/RagDoll/RagdollManager.h"

namespace Tumblewick {

void JumpButtonController::RegisterFields(engine::FieldRegistry<JumpButtonController>& r) {
    r.Field("_button", &JumpButtonController::_button)
        .Field("_cooldownFillImage", &JumpButtonController::_cooldownFillImage)
        .Field("_ragdollManager", &JumpButtonController::_ragdollManager);
}

void JumpButtonController::Awake() {
    if (_button)
        _button->onClick().AddListener(this, &JumpButtonController::OnClicked);
    if (!_ragdollManager)
        _ragdollManager = engine::FindObjectOfType<RagdollManager>();
}

void JumpButtonController::OnDestroy() {
    if (_button)
        _button->onClick().RemoveListener(this, &JumpButtonController::OnClicked);
}

void JumpButtonController::OnClicked() {
    // The result is discarded: the handler does not react to whether a jump started.
    if (_ragdollManager)
        (void)_ragdollManager->TryTriggerJump();
}

void JumpButtonController::Update() {
    if (_cooldownFillImage && _ragdollManager)
        _cooldownFillImage->SetFillAmount(_ragdollManager->JumpCooldownProgress01());
}

} // namespace Tumblewick
