/*
 * Picks the stand button's material by affordability, and leaves the renderer untouched when it or
 * the chosen material is null.
 */
#include "game/Economy/StandButton.h"

#include "engine/render/MeshRenderer.h"

namespace Tumblewick {

void ShowStandButton(engine::MeshRenderer* renderer, const std::shared_ptr<engine::Material>& green,
                     const std::shared_ptr<engine::Material>& red, bool affordable) {
    const std::shared_ptr<engine::Material>& look = affordable ? green : red;
    if (renderer && look)
        renderer->SetSharedMaterial(look);
}

} // namespace Tumblewick
