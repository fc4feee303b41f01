/*
 * Turns the scene's colliders into triangles and solids for the navigation mesh bake.
 * AppendNavGeometry walks the colliders, filters them by state, layer and modifier, and passes
 * each survivor to the helper for its shape. The helpers place the shape in world space and append
 * it to the shared NavGeometry with one walkable flag and one area.
 */
#include "engine/nav/StaticColliderNavSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

#include <fmt/format.h>

namespace engine {
namespace {

// Mirrored objects have negative scale, which would give negative radii and lengths; (-2, 1, 3)
// becomes (2, 1, 3).
Vector3 AbsScale(const Transform& t) {
    Vector3 s = t.lossyScale();
    return {Mathf::Abs(s.x), Mathf::Abs(s.y), Mathf::Abs(s.z)};
}

void AddBoxCollider(NavGeometry& out, const BoxCollider& box, bool walkable, int area) {
    const Transform& t = box.transform();
    Vector3 half = box.size() * 0.5f;
    Vector3 corners[8];
    // Bits 0, 1 and 2 of i choose the sign on x, y and z, so i = 5 gives (+x, -y, +z).
    // AddHexahedron receives the corners in this order, so it must not change on one side alone.
    for (int i = 0; i < 8; ++i)
        corners[i] = t.TransformPoint(
            box.center() + Vector3{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z});
    out.AddHexahedron(corners, walkable, area);
}

// Added as a capsule whose two ends coincide. The largest axis scale wins, so the shape stays
// round: radius 0.5 at scale (1, 2, 3) becomes 1.5.
void AddSphereCollider(NavGeometry& out, const SphereCollider& sphere, bool walkable, int area) {
    const Transform& t = sphere.transform();
    Vector3 s = AbsScale(t);
    Vector3 center = t.TransformPoint(sphere.center());
    out.AddCapsule(center, center, sphere.radius() * Mathf::Max(s.x, Mathf::Max(s.y, s.z)), walkable, area);
}

// Length scales with the capsule's own axis, radius with the larger of the other two. Height 2,
// radius 0.5, direction 1 and scale (1, 2, 3) give radius 1.5 and half segment 2 * 2 * 0.5 - 1.5 =
// 0.5.
void AddCapsuleCollider(NavGeometry& out, const CapsuleCollider& capsule, bool walkable, int area) {
    const Transform& t = capsule.transform();
    const int axis = Mathf::Clamp(capsule.direction(), 0, 2);
    Vector3 s = AbsScale(t);
    float along = s[axis];
    float across = Mathf::Max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float radius = capsule.radius() * across;
    // The height includes both round caps, so the radius comes off each half. A capsule shorter
    // than its diameter clamps to 0 and becomes a sphere.
    float halfSegment = Mathf::Max(capsule.height() * along * 0.5f - radius, 0.0f);
    Vector3 localAxis;
    localAxis[axis] = 1.0f;
    Vector3 center = t.TransformPoint(capsule.center());
    // Rotation only: halfSegment is already scaled, and TransformPoint on the ends would scale it
    // twice.
    Vector3 direction = t.rotation() * localAxis;
    out.AddCapsule(center - direction * halfSegment, center + direction * halfSegment, radius, walkable, area);
}

// Placed as physics places the shape: the collider's frame, the mesh scaled by the unsigned scale, so the
// winding (and the walkable side) is the mesh's own.
void AddMeshCollider(NavGeometry& out, const MeshCollider& collider, bool walkable, int area) {
    if (!collider.Valid())
        return;
    const CollisionMesh& mesh = *collider.sharedMesh();
    const Transform& t = collider.transform();
    const Vector3 origin = t.TransformPoint(collider.center());
    const Quaternion rotation = t.rotation();
    const Vector3 scale = AbsScale(t);
    auto point = [&](uint32_t index) { return origin + rotation * Vector3::Scale(mesh.vertices[index], scale); };
    // Testing i + 2 leaves out one or two leftover indices at the end of the list.
    for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3)
        out.AddTriangle(point(mesh.triangles[i]), point(mesh.triangles[i + 1]), point(mesh.triangles[i + 2]),
                        walkable, area);
}

} // namespace

void StaticColliderNavSource::AppendNavGeometry(NavGeometry& out) const {
    for (Collider* collider : _world.FindObjectsOfType<Collider>()) {
        if (!collider->enabled() || collider->isTrigger() || collider->attachedRigidbody())
            continue;
        GameObject& object = collider->gameObject();
        // The range test comes first because shifting by a negative count or by 32 and more is
        // undefined. The unsigned cast keeps mask -1 meaning all layers; mask 8 admits only layer
        // 3, as 8 >> 3 is 1.
        if (object.layer() < 0 || object.layer() > 31 || !((static_cast<unsigned>(_layerMask) >> object.layer()) & 1u))
            continue;
        const NavMeshModifier* modifier = collider->GetComponentInParent<NavMeshModifier>();
        if (modifier && modifier->ignoreFromBuild())
            continue;
        // A collider without a modifier still enters the bake, as non-walkable geometry with area
        // 0.
        const bool walkable = modifier && modifier->walkable();
        const int area = modifier ? modifier->area() : 0;
        if (auto* box = dynamic_cast<const BoxCollider*>(collider))
            AddBoxCollider(out, *box, walkable, area);
        else if (auto* sphere = dynamic_cast<const SphereCollider*>(collider))
            AddSphereCollider(out, *sphere, walkable, area);
        else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(collider))
            AddCapsuleCollider(out, *capsule, walkable, area);
        else if (auto* mesh = dynamic_cast<const MeshCollider*>(collider))
            AddMeshCollider(out, *mesh, walkable, area);
        else
            LogWarning(fmt::format("NavMesh bake: collider on '{}' has a shape the bake does not read; it is left out",
                                   object.Name()));
    }
}

} // namespace engine
