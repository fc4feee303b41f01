/*
 * Checks the nearest-point query on the mesh: where it lands, how far it reaches and which areas
 * it accepts. The fixture bakes two separate floors of different areas, and the tests query them
 * through the static entry point. A last test runs without the fixture, to cover a world that has
 * no mesh.
 */
#include "NavFixture.h"

#include "engine/nav/NavMesh.h"

using namespace engine;

namespace {

// Floor of area 0 on the left, area 3 on the right, with a 2 m gap between them.
class SamplePosition : public navtest::NavWorld {
protected:
    // The left floor covers x from -7 to -1 and the right one x from 3 to 9, both with z from -3
    // to 3.
    void SetUp() override {
        NavWorld::SetUp();
        navtest::AddFloor(source.geometry, 6.0f, {-4.0f, 0.0f, 0.0f}, 0);
        navtest::AddFloor(source.geometry, 6.0f, {6.0f, 0.0f, 0.0f}, 3);
        ASSERT_TRUE(Bake());
    }
};

TEST_F(SamplePosition, SnapsAPointAboveTheMeshDownOntoIt) {
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({-4.0f, 1.5f, 1.0f}, hit, 2.0f, NavMesh::AllAreas));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, -4.0f, 1e-3f);
    EXPECT_NEAR(hit.position.z, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    // The point is straight above the hit, so the distance is just the difference in height.
    EXPECT_NEAR(hit.distance, 1.5f - hit.position.y, 1e-3f);
    EXPECT_EQ(hit.mask, 1 << 0);
}

TEST_F(SamplePosition, RespectsDistanceAndAreas) {
    struct Case {
        const char* name;
        Vector3 point;
        float maxDistance;
        int areas;
        bool found;
        int mask;
    };
    // For the corner row each axis is within 1.7, but even the floor's raw edge at z = 3 is
    // sqrt(1.6^2 + 0.6^2) = 1.71 m away. In the "nearer area" row the left floor is 0.5 m away but
    // masked out, so the query must go on to the right one, 3.5 m off at its raw edge.
    const Case cases[] = {
        {"too far above", {-4.0f, 3.0f, 0.0f}, 2.0f, NavMesh::AllAreas, false, 0},
        // Inside the search box but beyond the radius: the box corner must not count.
        {"box corner", {-6.0f, 1.6f, 3.6f}, 1.7f, NavMesh::AllAreas, false, 0},
        {"area 3 only", {6.0f, 0.5f, 0.0f}, 1.0f, 1 << 3, true, 1 << 3},
        {"area 3 masked out", {6.0f, 0.5f, 0.0f}, 1.0f, 1 << 0, false, 0},
        {"nearer area masked out", {-0.5f, 0.0f, 0.0f}, 4.5f, 1 << 3, true, 1 << 3},
        {"negative distance", {-4.0f, 0.0f, 0.0f}, -1.0f, NavMesh::AllAreas, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.point, hit, c.maxDistance, c.areas), c.found);
        EXPECT_EQ(hit.hit, c.found);
        if (c.found) {
            EXPECT_EQ(hit.mask, c.mask);
            EXPECT_LE(hit.distance, c.maxDistance);
        }
    }
}

TEST(SamplePositionWithoutMesh, FindsNothing) {
    World world;
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10.0f, NavMesh::AllAreas));
    // The first query runs with no nav system at all, the second with one that has baked nothing.
    world.GetOrAddSystem<NavMeshSystem>();
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10.0f, NavMesh::AllAreas));
}

} // namespace
