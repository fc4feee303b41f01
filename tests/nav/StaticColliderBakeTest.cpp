/*
 * Bakes whole scenes through a surface component and checks which objects end up in the mesh. Each
 * test builds objects with colliders or render meshes, adds the surface, steps one frame so that
 * it bakes, and then queries one point per case with a short reach. A modifier makes an object
 * walkable, gives it an area or leaves it out; a collider without one only blocks.
 */
#include "NavFixture.h"

#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"

#include <memory>

using namespace engine;

namespace {

// The parent is attached before the position is set, so the centre is in the parent's space and
// the parent's scale stretches both the offset and the box.
GameObject* Box(const char* name, Vector3 center, Vector3 size, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    if (parent)
        go->transform().SetParent(parent, false);
    go->transform().SetLocalPosition(center);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

// A scene of static colliders baked by its surface: what is walkable, what blocks, what is left out.
TEST(StaticColliderBake, SceneCollidersBecomeTheMesh) {
    World world;
    world.UseSteppedClock();
    // The box is 1 m thick and centred at -0.5, so its top is at y = 0. The bare modifier is what
    // makes it walkable; the wall, rock and post have none and only cut holes.
    Box("Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f})->AddComponent<NavMeshModifier>();
    Box("Wall", {0.0f, 1.0f, 0.0f}, {10.0f, 2.0f, 0.5f});
    GameObject* rock = GameObject::Create("Rock");
    rock->transform().SetPosition({6.0f, 0.0f, 6.0f});
    rock->AddComponent<SphereCollider>()->SetRadius(1.0f);
    GameObject* post = GameObject::Create("Post");
    post->transform().SetPosition({-6.0f, 1.0f, 0.0f});
    post->AddComponent<CapsuleCollider>()->SetRadius(0.5f);
    // A body makes the collider a moving one even when it is kinematic, so the floor beneath stays
    // in the mesh.
    GameObject* cart = Box("Cart", {-6.0f, 0.5f, -6.0f}, {2.0f, 1.0f, 2.0f});
    cart->AddComponent<Rigidbody>()->SetIsKinematic(true);
    // A trigger stops nobody, so it must not cut the floor either.
    Box("Zone", {6.0f, 0.5f, -6.0f}, {2.0f, 1.0f, 2.0f})->GetComponent<Collider>()->SetIsTrigger(true);
    Box("Decor", {-6.0f, 0.5f, 6.0f}, {2.0f, 1.0f, 2.0f})->AddComponent<NavMeshModifier>()->SetIgnoreFromBuild(true);
    // A walkable deck under a parent stretched twice along x: 6 m by 3 m in the world, top at y = 3.1.
    GameObject* stretch = GameObject::Create("Stretch");
    // The deck is 3 m wide in its own space and 6 m in the world, so it covers x from -3 to 3.
    stretch->transform().SetLocalScale({2.0f, 1.0f, 1.0f});
    Box("Deck", {0.0f, 3.0f, 0.0f}, {3.0f, 0.2f, 3.0f}, &stretch->transform())
        ->AddComponent<NavMeshModifier>()
        ->SetArea(2);
    GameObject::Create("Navigation")->AddComponent<NavMeshSurface>();
    world.StepFrames(1);

    struct Case {
        const char* name;
        Vector3 point;
        bool onMesh;
    };
    // The point beside the wall adds half its thickness, the 0.5 m clearance and 0.1 m to spare.
    // The deck point at x = 2 proves the stretch: unscaled, the deck would end at 1.5, out of the
    // 0.3 m reach. The one at z = 1.3 is over the deck, whose half depth is 1.5, but in the strip
    // its edge loses to clearance.
    const Case cases[] = {
        {"open floor", {4.0f, 0.0f, 4.0f}, true},
        {"beside the wall", {0.0f, 0.0f, 0.25f + 0.5f + 0.1f}, true},
        {"in the wall", {0.0f, 0.0f, 0.0f}, false},
        {"on the wall (obstacles are not walked on)", {0.0f, 2.0f, 0.0f}, false},
        {"at the rock", {6.0f, 0.0f, 6.0f}, false},
        {"at the post", {-6.0f, 0.0f, 0.0f}, false},
        {"under the moving cart", {-6.0f, 0.0f, -6.0f}, true},
        {"in the trigger", {6.0f, 0.0f, -6.0f}, true},
        {"under ignored decor", {-6.0f, 0.0f, 6.0f}, true},
        {"deck, inside its stretched width", {2.0f, 3.1f, 0.0f}, true},
        {"deck, beyond its depth", {2.0f, 3.1f, 1.3f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.point, hit, 0.3f, NavMesh::AllAreas), c.onMesh);
    }
    NavMeshHit hit;
    // The query starts 0.2 m above the deck, far from the floor 3 m below, so the mask can only be
    // the deck's.
    ASSERT_TRUE(NavMesh::SamplePosition({0.0f, 3.3f, 0.0f}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_EQ(hit.mask, 1 << 2) << "the deck keeps its modifier's area";
}

// Render meshes count only when a modifier marks them; a mirrored mesh keeps its walkable side up.
TEST(StaticColliderBake, MarkedMeshesBecomeTheMesh) {
    World world;
    world.UseSteppedClock();
    auto quad = std::make_shared<Mesh>("Quad");
    quad->SetVertices({{-3, 0, -3}, {-3, 0, 3}, {3, 0, 3}, {3, 0, -3}});
    // Both triangles run clockwise seen from above, so the unscaled quad faces up.
    quad->SetTriangles({0, 1, 2, 0, 2, 3});
    struct Case {
        const char* name;
        Vector3 position;
        Vector3 scale;
        bool marked;
    };
    // A scale of -1 on x reverses the order of the corners as placed in the world, so the bake has
    // to undo that to keep the quad facing up. The quads are 6 m wide and 20 m apart, too far for
    // one case to answer another's query.
    const Case cases[] = {
        {"marked", {0, 0, 0}, {1, 1, 1}, true},
        {"marked, mirrored", {20, 0, 0}, {-1, 1, 1}, true},
        {"unmarked", {40, 0, 0}, {1, 1, 1}, false},
    };
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create(c.name);
        go->transform().SetPosition(c.position);
        go->transform().SetLocalScale(c.scale);
        go->AddComponent<MeshFilter>()->SetSharedMesh(quad);
        if (c.marked)
            go->AddComponent<NavMeshModifier>();
    }
    GameObject::Create("Navigation")->AddComponent<NavMeshSurface>();
    world.StepFrames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.position + Vector3{1.0f, 0.2f, 1.0f}, hit, 0.3f, NavMesh::AllAreas),
                  c.marked);
    }
}

// Static mesh colliders are baked where physics has them: the collider's frame, the mesh under the unsigned
// scale (so a mirroring scale keeps the walkable side up, as the collision surface does).
TEST(StaticColliderBake, MeshCollidersBecomeTheMeshWherePhysicsHasThem) {
    World world;
    world.UseSteppedClock();
    auto quad = std::make_shared<CollisionMesh>();
    quad->name = "Quad";
    quad->vertices = {{-3, 0, -3}, {-3, 0, 3}, {3, 0, 3}, {3, 0, -3}};
    quad->triangles = {0, 1, 2, 0, 2, 3};
    // The copy leaves the good mesh, which three of the cases share, untouched. Index 9 is out of
    // range for four vertices.
    auto broken = std::make_shared<CollisionMesh>(*quad);
    broken->name = "Broken";
    broken->triangles = {0, 1, 9};
    struct Case {
        const char* name;
        Vector3 position;
        Vector3 scale;
        Vector3 center;
        std::shared_ptr<const CollisionMesh> mesh;
        bool onMesh; // 1 m inside the quad's corner, from its centre
    };
    // The offset quad lies 10 m along z from its object, so it is found only if the bake applies
    // the collider's centre. The broken mesh must drop out alone: the three good quads are still
    // expected in the same bake.
    const Case cases[] = {
        {"walkable quad", {0, 0, 0}, {1, 1, 1}, {}, quad, true},
        {"mirrored quad", {20, 0, 0}, {-1, 1, 1}, {}, quad, true},
        {"quad with a centre offset", {40, 0, 0}, {1, 1, 1}, {0, 0, 10}, quad, true},
        {"broken mesh", {60, 0, 0}, {1, 1, 1}, {}, broken, false},
    };
    // The capture starts before the bake, so that messages logged in that one frame are seen by
    // the last check.
    LogCapture log;
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create(c.name);
        go->transform().SetPosition(c.position);
        go->transform().SetLocalScale(c.scale);
        auto* collider = go->AddComponent<MeshCollider>();
        collider->SetSharedMesh(c.mesh);
        collider->SetCenter(c.center);
        go->AddComponent<NavMeshModifier>();
    }
    GameObject::Create("Navigation")->AddComponent<NavMeshSurface>();
    world.StepFrames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.position + c.center + Vector3{1.0f, 0.2f, 1.0f}, hit, 0.3f,
                                          NavMesh::AllAreas),
                  c.onMesh);
    }
    EXPECT_FALSE(log.Contains("does not read")) << "every mesh collider was read";
}

} // namespace
