#pragma once

#include "game/RagDoll/Materials/RagdollMaterial.h"

namespace Tumblewick {

// Every max(1, JumpInterval)-th hit of a bone kind kicks that bone's body straight up by JumpForce.
class FrogMaterial final : public RagdollMaterial {
public:
    [[nodiscard]] int32_t JumpInterval() const { return _jumpInterval; }
    [[nodiscard]] float JumpForce() const { return _jumpForce; }

    static void RegisterFields(engine::FieldRegistry<FrogMaterial>& r) {
        r.Field("_jumpInterval", &FrogMaterial::_jumpInterval).Field("_jumpForce", &FrogMaterial::_jumpForce);
    }

    int32_t _jumpInterval = 5;
    float _jumpForce = 10.0f;
};

} // namespace Tumblewick
