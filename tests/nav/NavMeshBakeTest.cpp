/*
 * Checks what the bake makes of given triangles and what it refuses. Tests either fill the
 * registered source and bake that, or pass a geometry of their own straight to the nav system, and
 * then probe the result with small position queries. Refusals are read from the captured log as
 * well as from the return value. The last test bakes through a surface component instead and
 * follows the mesh through the component's life.
 */
#include "NavFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSurface.h"

using namespace engine;
using navtest::NavWorld;

namespace {

using NavMeshBake = NavWorld;

// Off-centre geometry pins the coordinate mapping: a mirrored or swapped axis would move the mesh away from
// where the triangles were given.
TEST_F(NavMeshBake, MeshLiesWhereTheTrianglesAre) {
    // The floor spans x from 17 to 23 and z from -43 to -37, at height 3. The last query negates x
    // and z, so a bake mirrored through the origin would be found there.
    navtest::AddFloor(source.geometry, 6.0f, {20.0f, 3.0f, -40.0f});
    ASSERT_TRUE(Bake());
    const NavMeshData* data = nav->Data();
    ASSERT_NE(data, nullptr);
    EXPECT_GT(data->PolygonCount(), 0);
    EXPECT_NEAR(data->BoundsMin().x, 17.0f, 0.2f);
    EXPECT_NEAR(data->BoundsMax().z, -37.0f, 0.2f);

    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({21.0f, 3.5f, -41.0f}, hit, 1.0f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.x, 21.0f, 1e-3f);
    EXPECT_NEAR(hit.position.z, -41.0f, 1e-3f);
    EXPECT_NEAR(hit.position.y, 3.0f, 0.15f);
    EXPECT_FALSE(NavMesh::SamplePosition({-21.0f, 3.0f, 41.0f}, hit, 1.0f, NavMesh::AllAreas));
}

// Walkable faces are walked on their front: clockwise seen from above faces up, the reverse faces down.
TEST_F(NavMeshBake, WindingDecidesTheWalkableSide) {
    struct Case {
        const char* name;
        bool clockwiseFromAbove;
        bool expectMesh;
    };
    for (Case c : {Case{"clockwise from above", true, true}, Case{"counter-clockwise from above", false, false}}) {
        SCOPED_TRACE(c.name);
        NavGeometry g;
        // Seen from above with +z up the page, a, b, cc, d goes from lower left to upper left and
        // on round to the right, which is clockwise; the other branch takes the same corners
        // backwards.
        Vector3 a{-3, 0, -3}, b{-3, 0, 3}, cc{3, 0, 3}, d{3, 0, -3};
        if (c.clockwiseFromAbove)
            g.AddQuad(a, b, cc, d, true);
        else
            g.AddQuad(a, d, cc, b, true);
        LogCapture log;
        EXPECT_EQ(nav->Bake(g, settings), c.expectMesh);
        EXPECT_EQ(log.Count(LogLevel::Warning, "no walkable triangle") > 0, !c.expectMesh);
    }
}

// The second argument is measured along the ground, not up the slope: at 40 degrees and 2 m the
// point is 2 * tan(40) = 1.68 m high.
Vector3 RampPoint(float angleDegrees, float along) {
    return {0.0f, along * Mathf::Tan(angleDegrees * Mathf::Deg2Rad), along};
}

// A ramp up +z from the edge of a floor; its middle is on the mesh only when it is within the slope limit.
TEST_F(NavMeshBake, SlopeLimitKeepsSteepRampsOff) {
    for (float angle : {20.0f, 40.0f, 50.0f, 70.0f}) {
        SCOPED_TRACE(angle);
        NavGeometry g;
        // A floor 8 m long centred at z = -4 ends at z = 0, where the ramp begins.
        navtest::AddFloor(g, 8.0f, {0.0f, 0.0f, -4.0f});
        Vector3 a = RampPoint(angle, 0.0f) + Vector3{-2, 0, 0}, b = RampPoint(angle, 4.0f) + Vector3{-2, 0, 0};
        Vector3 c = RampPoint(angle, 4.0f) + Vector3{2, 0, 0}, d = RampPoint(angle, 0.0f) + Vector3{2, 0, 0};
        g.AddQuad(a, b, c, d, true);
        ASSERT_TRUE(nav->Bake(g, settings));
        // This point is 2 m beyond the floor's edge, so with a reach of 0.3 m only the ramp itself
        // can answer.
        Vector3 middle = RampPoint(angle, 2.0f);
        NavMeshHit hit;
        bool onRamp = NavMesh::SamplePosition(middle, hit, 0.3f, NavMesh::AllAreas);
        EXPECT_EQ(onRamp, angle < settings.agentMaxSlope);
    }
}

// Obstacles block but are never walked on; clearance from walls is the agent radius.
TEST_F(NavMeshBake, ObstaclesCarveTheFloorByTheAgentRadius) {
    navtest::AddFloor(source.geometry, 10.0f);
    source.geometry.AddBox({0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, Quaternion::Identity(), false);
    ASSERT_TRUE(Bake());
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0.0f, 2.0f, 0.0f}, hit, 0.5f, NavMesh::AllAreas)) << "box top";
    // The box's face is at z = 1, so the query starts 0.1 m from it, inside the clearance, and
    // must be pushed out to the agent radius, less 5 cm of tolerance.
    ASSERT_TRUE(NavMesh::SamplePosition({0.0f, 0.0f, 1.1f}, hit, 2.0f, NavMesh::AllAreas));
    EXPECT_GE(hit.position.z, 1.0f + settings.agentRadius - 0.05f);
}

TEST_F(NavMeshBake, BadInputIsRefusedWithTheFieldNamed) {
    navtest::AddFloor(source.geometry, 4.0f);
    struct Case {
        const char* field;
        void (*apply)(NavMeshBuildSettings&);
    };
    // Infinity times zero is not a number, which a plain "less than zero" test would let through,
    // so that row needs a check of its own in the bake. The slope row tests that 90 itself is
    // already outside the range.
    const Case cases[] = {
        {"cellSize", [](NavMeshBuildSettings& s) { s.cellSize = 0.0f; }},
        {"agentHeight", [](NavMeshBuildSettings& s) { s.agentHeight = -1.0f; }},
        {"agentRadius", [](NavMeshBuildSettings& s) { s.agentRadius = Mathf::Infinity * 0.0f; }},
        {"agentMaxSlope", [](NavMeshBuildSettings& s) { s.agentMaxSlope = 90.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Each round starts from default settings, so exactly one field is wrong and the single
        // error must name it.
        NavMeshBuildSettings bad;
        c.apply(bad);
        LogCapture log;
        EXPECT_FALSE(nav->Bake(bad));
        EXPECT_FALSE(nav->HasMesh());
        EXPECT_EQ(log.Count(LogLevel::Error, std::string("'") + c.field + "'"), 1);
    }

    NavGeometry broken;
    broken.AddTriangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, true);
    // The triangle has vertices 0 to 2, so index 7 points outside the array; the bake must notice
    // this before using it.
    broken.indices[2] = 7;
    LogCapture log;
    EXPECT_FALSE(nav->Bake(broken, settings));
    EXPECT_EQ(log.Count(LogLevel::Error, "index 7"), 1);
    EXPECT_FALSE(nav->Bake(NavGeometry{}, settings));
    EXPECT_EQ(log.Count(LogLevel::Warning, "no geometry"), 1);
    broken.Clear();
    // Areas run from 0 to 15, so the count itself, 16, is the first bad value. The error comes
    // from adding the triangle, not from a bake, and the triangle is kept but marked not walkable.
    broken.AddTriangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, true, NavGeometry::kAreaCount);
    EXPECT_EQ(log.Count(LogLevel::Error, "area 16"), 1);
    EXPECT_EQ(broken.areas[0], NavGeometry::kNotWalkable);
}

// The surface bakes before default-order Starts, and its mesh goes with it.
TEST_F(NavMeshBake, SurfaceBakesAtLoadAndDropsItsMeshWhenDisabled) {
    navtest::AddFloor(source.geometry, 6.0f);
    struct Spawner final : Component {
        bool sawMesh = false;
        void Start() override {
            NavMeshHit hit;
            sawMesh = NavMesh::SamplePosition({0, 1, 0}, hit, 2.0f, NavMesh::AllAreas);
        }
    };
    // The batch brings up both objects together. The spawner is created first, so its Start sees a
    // mesh only if the surface bakes earlier regardless of creation order.
    world.BeginBatch();
    auto* spawner = GameObject::Create("Spawner")->AddComponent<Spawner>();
    auto* surface = GameObject::Create("Navigation")->AddComponent<NavMeshSurface>();
    world.EndBatch();
    world.StepFrames(1);
    EXPECT_TRUE(spawner->sawMesh);
    EXPECT_TRUE(nav->HasMesh());
    surface->SetEnabled(false);
    EXPECT_FALSE(nav->HasMesh());
    // Enabling bakes again at once, with no frame in between.
    surface->SetEnabled(true);
    EXPECT_TRUE(nav->HasMesh());
    world.UnloadActiveScene();
    EXPECT_FALSE(nav->HasMesh());
}

} // namespace
