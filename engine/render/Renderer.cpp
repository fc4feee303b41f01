/*
 * Ties a renderer to the render system, holds its material slots and caches its world matrix.
 * OnEnable registers with the world's system, creating it if needed; OnDisable and the destructor
 * both leave it, and whichever runs second finds _system already null.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/DrawItem.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Renderer::~Renderer() {
    if (_system)
        _system->Unregister(*this);
}

const Matrix4x4& Renderer::WorldMatrix() const {
    const Transform& t = transform();
    // The flag covers the first call, when the initial version 0 might equal the transform's.
    if (!_worldMatrixKnown || _worldMatrixVersion != t.ChangeVersion()) {
        _worldMatrix = t.localToWorldMatrix();
        _worldMatrixVersion = t.ChangeVersion();
        _worldMatrixKnown = true;
    }
    return _worldMatrix;
}

void Renderer::SetSharedMaterials(const std::vector<std::shared_ptr<Material>>& materials) {
    _sharedMaterials = materials;
    // The new slot 0 is shared again, so the next material() call must copy it.
    _ownsFirst = false;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return _sharedMaterials.empty() ? nullptr : _sharedMaterials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (_sharedMaterials.empty())
        _sharedMaterials.push_back(std::move(material));
    else
        _sharedMaterials.front() = std::move(material);
    _ownsFirst = false;
}

std::shared_ptr<Material> Renderer::material() {
    if (_sharedMaterials.empty() || !_sharedMaterials.front())
        return nullptr;
    // Copies once; later calls return the same copy until a setter resets the flag.
    if (!_ownsFirst) {
        _sharedMaterials.front() = Material::CopyOf(*_sharedMaterials.front());
        _ownsFirst = true;
    }
    return _sharedMaterials.front();
}

void Renderer::OnEnable() {
    if (!_system)
        gameObject().world().GetOrAddSystem<RenderSystem>().Register(*this);
}

void Renderer::OnDisable() {
    if (_system)
        _system->Unregister(*this);
}

void Renderer::FillCommon(DrawItem& item) const {
    item.renderer = this;
    item.renderingLayerMask = _renderingLayerMask;
    item.sortingOrder = _sortingOrder;
    item.castShadows = _shadowCastingMode == ShadowCastingMode::On;
    item.receiveShadows = _receiveShadows;
}

} // namespace engine
