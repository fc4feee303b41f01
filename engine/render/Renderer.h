#pragma once

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/ShadowCastingMode.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

template <typename T>
class FieldRegistry;

class RenderQueue;
class RenderSystem;
struct RenderView;

// Base of everything drawn in the world. A renderer joins the render system's registry when it is enabled
// and leaves it when it is disabled, so the system never scans the scene. Materials are shared per slot.
class Renderer : public Component {
public:
    // Designer data keys (see RenderTypes.cpp).
    static void RegisterFields(FieldRegistry<Renderer>& r);

    ~Renderer() override;

    [[nodiscard]] const std::vector<std::shared_ptr<Material>>& sharedMaterials() const {
        return _sharedMaterials;
    }
    // Copied into the renderer's own list, which keeps its capacity: switching between two sets of materials
    // (a flash) allocates nothing.
    void SetSharedMaterials(const std::vector<std::shared_ptr<Material>>& materials);
    // Slot 0 (null when there are no slots).
    [[nodiscard]] std::shared_ptr<Material> sharedMaterial() const;
    // Sets slot 0, adding it when there are no slots.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // Slot 0 as this renderer's own copy: the first call replaces the shared material with a copy, so edits
    // touch this renderer only. Null when there are no slots.
    [[nodiscard]] std::shared_ptr<Material> material();

    // Rendering-layer bits (not the object's layer): passes such as the outline pick renderers by them.
    [[nodiscard]] uint32_t renderingLayerMask() const { return _renderingLayerMask; }
    void SetRenderingLayerMask(uint32_t mask) { _renderingLayerMask = mask; }
    [[nodiscard]] ShadowCastingMode shadowCastingMode() const { return _shadowCastingMode; }
    void SetShadowCastingMode(ShadowCastingMode mode) { _shadowCastingMode = mode; }
    [[nodiscard]] bool receiveShadows() const { return _receiveShadows; }
    void SetReceiveShadows(bool receive) { _receiveShadows = receive; }
    // Transparent draws go by sorting order (lower first), then back to front.
    [[nodiscard]] int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // World-space box around what the renderer draws (empty box at the object for nothing).
    [[nodiscard]] virtual Bounds bounds() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Renderer() = default;
    friend class RenderSystem;
    // Adds this frame's draws for the view. Called by the render system for registered renderers whose
    // object's layer the camera sees, after LateUpdate; must not allocate in steady state.
    virtual void Submit(RenderQueue& queue, const RenderView& view) = 0;
    // Once per rendered frame before any Submit, with the frame's delta time (particles simulate here).
    virtual void PrepareFrame(float /*deltaTime*/) {}

    // The first draw fields every renderer shares.
    void FillCommon(struct DrawItem& item) const;
    // The transform's object-to-world matrix, worked out again only when its world pose has changed, so every
    // camera and pass of a frame (and every frame the object rests) shares one.
    [[nodiscard]] const Matrix4x4& WorldMatrix() const;

private:
    mutable Matrix4x4 _worldMatrix;
    mutable uint32_t _worldMatrixVersion = 0;
    mutable bool _worldMatrixKnown = false;
    std::vector<std::shared_ptr<Material>> _sharedMaterials;
    uint32_t _renderingLayerMask = 1;
    ShadowCastingMode _shadowCastingMode = ShadowCastingMode::On;
    bool _receiveShadows = true;
    int _sortingOrder = 0;
    bool _ownsFirst = false; // slot 0 is this renderer's own copy (made by material())
    RenderSystem* _system = nullptr;
    size_t _registryIndex = 0;
};

} // namespace engine
