#pragma once

#include "engine/core/Ref.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws the mesh of the object's MeshFilter: sub-mesh i with material slot i. Sub-meshes beyond the last
// slot reuse the last material; slots beyond the last sub-mesh draw nothing; an empty slot skips its
// sub-mesh.
class MeshRenderer final : public Renderer {
public:
    [[nodiscard]] Bounds bounds() const override;

protected:
    void Submit(RenderQueue& queue, const RenderView& view) override;

private:
    [[nodiscard]] const Mesh* CurrentMesh() const;
    // The mesh's bounds in world space, kept until the mesh, its contents or the world matrix change.
    [[nodiscard]] const Bounds& WorldBounds(const Mesh& mesh) const;
    mutable Ref<MeshFilter> _filter;
    mutable Bounds _worldBounds;
    mutable const Mesh* _boundsMesh = nullptr; // null: not worked out yet
    mutable unsigned _boundsMeshVersion = 0;
    mutable uint32_t _boundsPoseVersion = 0;
};

} // namespace engine
