#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderView.h"
#include "engine/render/SharedDefault.h"

namespace engine {

// Sprites that keep this material share one instance, so a change to it shows on all of them.
std::shared_ptr<Material> SpriteRenderer::DefaultMaterial() {
    static std::weak_ptr<Material> cache;
    return SharedDefault(
        cache, [] { return std::make_shared<Material>(Shader::Find("Sprites/Default"), "Sprites-Default"); });
}

SpriteRenderer::SpriteRenderer() {
    SetSharedMaterial(DefaultMaterial());
    SetShadowCastingMode(ShadowCastingMode::Off);
    _quad.Reserve(1);
}

Bounds SpriteRenderer::bounds() const {
    if (!_sprite)
        return {transform().position(), Vector3::Zero()};
    const Rect r = _sprite->localBounds();
    return Bounds::MinMax({r.xMin(), r.yMin(), 0}, {r.xMax(), r.yMax(), 0}).Transformed(WorldMatrix());
}

void SpriteRenderer::Submit(RenderQueue& queue, const RenderView& view) {
    const std::shared_ptr<Material>& material = sharedMaterial();
    if (!_sprite || !material)
        return;
    const Matrix4x4& model = WorldMatrix();
    const Rect r = _sprite->localBounds();
    const Bounds world = Bounds::MinMax({r.xMin(), r.yMin(), 0}, {r.xMax(), r.yMax(), 0}).Transformed(model);
    if (!view.Intersects(world))
        return;
    Rect uv = _sprite->uv();
    if (_flipX)
        uv = Rect::MinMaxRect(uv.xMax(), uv.yMin(), uv.xMin(), uv.yMax());
    if (_flipY)
        uv = Rect::MinMaxRect(uv.xMin(), uv.yMax(), uv.xMax(), uv.yMin());
    _quad.Clear();
    _quad.AddRect(r, uv, Color32::FromColor(_color));
    DrawItem item;
    FillCommon(item);
    item.material = material.get();
    item.texture = _sprite->texture().get();
    item.vertices = _quad.vertices();
    item.indices = _quad.indices();
    item.model = model;
    item.transparent = true;
    item.doubleSided = true;
    item.viewDepth = view.Depth(world.center);
    queue.Add(item);
}

} // namespace engine
