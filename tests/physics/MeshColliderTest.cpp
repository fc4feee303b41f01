/*
 * Checks mesh colliders in three roles: a static triangle mesh as ground, a mesh on a dynamic
 * body, and a mesh with a bad index. Small hand-made meshes are given to colliders, and the tests
 * judge the outcome by where a falling body comes to rest, by rays and by captured log messages.
 * The log capture is created before the collider under test, so that errors raised while the shape
 * is set up are counted too.
 */
#include "PhysicsFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

namespace {

using namespace engine;
using physics_test::PhysicsTest;

// A square of the given half size in the XZ plane at y = 0, front face up.
std::shared_ptr<const CollisionMesh> Quad(float half) {
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->name = "Quad";
    // The corner order matters: for 0, 1, 2 the cross product of the edges from corner 0 points to
    // +y, which makes the top the front.
    mesh->vertices = {{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    return mesh;
}

// A unit cube's corners, triangulated.
std::shared_ptr<const CollisionMesh> Cube() {
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->name = "Cube";
    // Bits 0, 1 and 2 of the index choose the sign of x, y and z; corner 5 (binary 101) is (0.5,
    // -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        mesh->vertices.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    mesh->triangles = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                       2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    return mesh;
}

class MeshColliders : public PhysicsTest {
protected:
    GameObject* Ground(std::shared_ptr<const CollisionMesh> mesh) {
        GameObject* ground = GameObject::Create("Ground");
        ground->AddComponent<MeshCollider>()->SetSharedMesh(std::move(mesh));
        return ground;
    }
    GameObject* MeshBody(const char* name, Vector3 at, bool convex) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        go->AddComponent<Rigidbody>();
        auto* collider = go->AddComponent<MeshCollider>();
        // Set before the mesh, so the choice is already made when the mesh arrives.
        collider->SetConvex(convex);
        collider->SetSharedMesh(Cube());
        return go;
    }
};

TEST_F(MeshColliders, StaticTriangleMeshCarriesBodiesAndAnswersRays) {
    GameObject* ground = Ground(Quad(5));
    ground->transform().SetPosition({0, 1, 0});
    ground->transform().SetLocalScale({2, 1, 2}); // 20 m square now
    // At x = z = 8 the ball is outside the unscaled half size of 5 but inside 5 * 2 = 10, so it
    // lands only if the collider follows the scale set after its mesh.
    GameObject* ball = Sphere("Ball", {8, 3, 8}, 0.25f, 1.0f);
    Steps(100);
    EXPECT_NEAR(ball->transform().position().y, 1.25f, 0.02f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-8, 5, -8}, Vector3::Down(), hit));
    EXPECT_TRUE(Near(hit.point, {-8, 1, -8}, 1e-3f));
    EXPECT_TRUE(Near(hit.normal, Vector3::Up(), 1e-4f));
    EXPECT_FALSE(Physics::Raycast({-12, 5, 0}, Vector3::Down())) << "beyond the scaled square";
}

TEST_F(MeshColliders, ConvexMeshOnADynamicBodyRestsLikeABox) {
    Floor();
    GameObject* cube = MeshBody("Cube", {0, 2, 0}, true);
    Steps(100);
    EXPECT_NEAR(cube->transform().position().y, 0.5f, 0.03f);
}

TEST_F(MeshColliders, ConcaveMeshOnADynamicBodyIsItsHullWithAnError) {
    Floor();
    LogCapture log;
    GameObject* cube = MeshBody("Concave", {0, 2, 0}, false);
    Steps(100);
    // Exactly one error across 100 steps: the message must not repeat each step.
    EXPECT_EQ(log.Count(LogLevel::Error, "'Concave'"), 1);
    EXPECT_TRUE(log.Contains("convex hull"));
    EXPECT_NEAR(cube->transform().position().y, 0.5f, 0.03f);
}

TEST_F(MeshColliders, BrokenMeshIsReportedAndCollidesWithNothing) {
    // Copied because the shared mesh is const. With 4 vertices the valid indices are 0 to 3, and
    // only the second triangle is spoiled.
    auto bad = std::make_shared<CollisionMesh>(*Quad(5));
    bad->name = "Broken";
    bad->triangles.back() = 9;
    LogCapture log;
    Ground(bad);
    GameObject* ball = Sphere("Ball", {0, 1, 0}, 0.25f, 1.0f);
    Steps(30);
    EXPECT_EQ(log.Count(LogLevel::Error, "mesh 'Broken' uses vertex 9 of 4"), 1);
    EXPECT_TRUE(log.Contains("'Ground'"));
    // The ball falls below the ground's height, although the first triangle was sound.
    EXPECT_LT(ball->transform().position().y, 0.0f);
}

} // namespace
