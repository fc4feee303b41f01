/*
 * Turns the scene's marked render meshes into world-space bake triangles. Each accepted mesh is
 * read through its shared data and transformed vertex by vertex, and its modifier supplies the
 * walkable flag and area for all its triangles.
 */
#include "engine/nav/MeshNavSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/render/MeshFilter.h"

namespace engine {

void MeshNavSource::AppendNavGeometry(NavGeometry& out) const {
    for (MeshFilter* filter : _world.FindObjectsOfType<MeshFilter>()) {
        const Mesh* mesh = filter->sharedMesh().get();
        const NavMeshModifier* modifier = filter->GetComponentInParent<NavMeshModifier>();
        const int layer = filter->gameObject().layer();
        // The range test must come before the shift, since shifting by a negative count or by 32
        // and more is undefined. Layer 3 passes when the mask has bit 3 (value 8) set.
        if (!mesh || !modifier || modifier->ignoreFromBuild() || layer < 0 || layer > 31 ||
            !((static_cast<unsigned>(_layerMask) >> layer) & 1u))
            continue;
        const Transform& t = filter->transform();
        const std::vector<Vector3>& vertices = mesh->vertices();
        // A mirroring scale turns every face inside out; swap two corners to keep fronts in front.
        const Vector3 s = t.lossyScale();
        // Only an odd number of negative axes mirrors: (-1, 1, 1) gives -1, while (-1, -1, 1)
        // gives 1 and amounts to a half turn.
        const bool mirrored = s.x * s.y * s.z < 0.0f;
        for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
            const std::vector<uint32_t>& tris = mesh->GetTriangles(sub);
            for (size_t i = 0; i + 2 < tris.size(); i += 3) {
                Vector3 a = t.TransformPoint(vertices[tris[i]]);
                Vector3 b = t.TransformPoint(vertices[tris[i + 1]]);
                Vector3 c = t.TransformPoint(vertices[tris[i + 2]]);
                if (mirrored)
                    out.AddTriangle(a, c, b, modifier->walkable(), modifier->area());
                else
                    out.AddTriangle(a, b, c, modifier->walkable(), modifier->area());
            }
        }
    }
}

} // namespace engine
