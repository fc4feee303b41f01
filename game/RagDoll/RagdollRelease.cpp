/*
 * Helpers that set a ragdoll's bodies free and search its hierarchy for the object the camera
 * follows.
 */
#include "game/RagDoll/RagdollRelease.h"

#include "engine/core/GameObject.h"
#include "engine/physics/RigidbodyInterpolation.h"

namespace Tumblewick {

void TurnRagdollLoose(const std::vector<engine::Ref<engine::Rigidbody>>& bodies) {
    for (const engine::Ref<engine::Rigidbody>& ref : bodies) {
        engine::Rigidbody* body = ref.Get();
        // A destroyed body is skipped, so the remaining ones still come loose.
        if (!body)
            continue;
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
        body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
        // No motion energy lies below zero, so a slow body does not fall asleep by itself.
        body->SetSleepThreshold(0.0f);
        body->WakeUp();
    }
}

engine::Transform* FindCameraTargetByName(engine::Transform* root) {
    if (!root)
        return nullptr;
    if (root->gameObject().Name() == "CameraTarget")
        return root;
    // The first match ends the search, so later siblings are not visited.
    for (engine::Transform* child : root->Children())
        if (engine::Transform* found = FindCameraTargetByName(child))
            return found;
    return nullptr;
}

} // namespace Tumblewick
