/*
 * Turns the mesh and the material slots into one draw item per sub-mesh. Submit fetches the mesh
 * through CurrentMesh, culls it with the cached box from WorldBounds, then queues the sub-meshes
 * that have both a material and triangles.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderView.h"

namespace engine {

// The filter is searched for again whenever the cached reference tests false, so a filter added
// later is still found.
const Mesh* MeshRenderer::CurrentMesh() const {
    if (!_filter)
        _filter = gameObject().GetComponent<MeshFilter>();
    MeshFilter* filter = _filter.Get();
    return filter ? filter->sharedMesh().get() : nullptr;
}

// The version catches edits made to the same mesh object, which the address alone would miss.
const Bounds& MeshRenderer::WorldBounds(const Mesh& mesh) const {
    const uint32_t pose = transform().ChangeVersion();
    if (_boundsMesh != &mesh || _boundsMeshVersion != mesh.Version() || _boundsPoseVersion != pose) {
        _worldBounds = mesh.bounds().Transformed(WorldMatrix());
        _boundsMesh = &mesh;
        _boundsMeshVersion = mesh.Version();
        _boundsPoseVersion = pose;
    }
    return _worldBounds;
}

// Without a mesh this is a zero-size box at the object's position.
Bounds MeshRenderer::bounds() const {
    const Mesh* mesh = CurrentMesh();
    if (!mesh)
        return {transform().position(), Vector3::Zero()};
    return WorldBounds(*mesh);
}

void MeshRenderer::Submit(RenderQueue& queue, const RenderView& view) {
    const Mesh* mesh = CurrentMesh();
    const auto& materials = sharedMaterials();
    if (!mesh || materials.empty() || mesh->vertices().empty())
        return;
    const Matrix4x4& model = WorldMatrix();
    const Bounds& world = WorldBounds(*mesh);
    if (!view.Intersects(world))
        return;
    DrawItem item;
    FillCommon(item);
    item.mesh = mesh;
    item.model = model;
    item.viewDepth = view.Depth(world.center);
    for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
        // With 3 sub-meshes and 2 materials the slots are 0, 1, 1. The early return on an empty
        // list keeps size() - 1 from wrapping around.
        const size_t slot = std::min(static_cast<size_t>(sub), materials.size() - 1);
        const Material* material = materials[slot].get();
        if (!material || mesh->GetTriangles(sub).empty())
            continue;
        item.subMesh = sub;
        item.material = material;
        item.transparent = material->shader().transparent();
        queue.Add(item);
    }
}

} // namespace engine
