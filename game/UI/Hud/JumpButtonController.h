#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
} // namespace engine

namespace Tumblewick {

class RagdollManager;

// The ragdoll-phase jump button: a click asks the roster for a jump, and the fill shows how far the jump
// cooldown has run.
class JumpButtonController : public engine::Component {
public:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void RegisterFields(engine::FieldRegistry<JumpButtonController>& r);

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Image> _cooldownFillImage;
    // Unset: the first roster among the active objects of the loaded scene.
    engine::Ref<RagdollManager> _ragdollManager;

private:
    void OnClicked();
};

} // namespace Tumblewick
