#pragma once

#include "engine/character/CharacterController.h"
#include "engine/character/CharacterMotor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"

namespace game_tests {

// The hub's walking character as the game fixtures build it: "Player" with a 0.4 m x 1.8 m capsule standing on
// its origin, the motor and the controller, and an "Anchor" child 1.5 m up and 1 m behind (clear of the
// capsule) that a puppet ragdoll hangs from. Create in the world the test runs.
struct PlayerRig {
    engine::GameObject* player = nullptr;
    engine::CharacterMotor* motor = nullptr;
    engine::CharacterController* character = nullptr;
    engine::Transform* anchor = nullptr;

    [[nodiscard]] static PlayerRig Create() {
        PlayerRig rig;
        rig.player = engine::GameObject::Create("Player");
        auto* capsule = rig.player->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0.0f, 0.9f, 0.0f});
        rig.motor = rig.player->AddComponent<engine::CharacterMotor>();
        rig.character = rig.player->AddComponent<engine::CharacterController>();
        rig.anchor = &engine::GameObject::Create("Anchor")->transform();
        rig.anchor->SetParent(&rig.player->transform(), false);
        rig.anchor->SetLocalPosition({0.0f, 1.5f, -1.0f});
        return rig;
    }
};

} // namespace game_tests
