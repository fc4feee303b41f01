#pragma once

#include <memory>

namespace engine {
class Material;
class MeshRenderer;
} // namespace engine

namespace Tumblewick {

// The 3D button of a shop stand: green while the offer is affordable, red otherwise. Without a renderer
// nothing is drawn differently; an unset look leaves the renderer as it is.
void ShowStandButton(engine::MeshRenderer* renderer, const std::shared_ptr<engine::Material>& green,
                     const std::shared_ptr<engine::Material>& red, bool affordable);

} // namespace Tumblewick
