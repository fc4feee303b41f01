/*
 * Drives nav agents over a small baked floor with a wall in it and checks how they move, stop and
 * recover. The fixture bakes the floor before each test; tests then spawn an agent, give it a
 * destination and step the world in fixed frames. A destination is only a request until the next
 * step, when the path is planned, so tests step before they look at paths or distances. Positions
 * and velocity are read back from the agent and its transform.
 */
#include "NavFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"

#include <cmath>

using namespace engine;

namespace {

// With this step 60 * 20 frames are 20 seconds of world time, the limit used for a whole walk.
constexpr float kDt = 1.0f / 60.0f;

// A 20 m floor with a wall across the middle: x in [-5, 5], z in [-0.25, 0.25].
class NavMeshAgentTest : public navtest::NavWorld {
protected:
    // The base set-up must come first, since it creates the nav system and registers the source;
    // the geometry must be in the source before the bake reads it. A failed bake is fatal here, so
    // the test body does not run without a mesh.
    void SetUp() override {
        NavWorld::SetUp();
        navtest::AddFloor(source.geometry, 20.0f);
        source.geometry.AddBox({0.0f, 1.0f, 0.0f}, {10.0f, 2.0f, 0.5f}, Quaternion::Identity(), false);
        ASSERT_TRUE(Bake());
    }

    // Steps until the agent has arrived (or the limit), returning the frames it took.
    int WalkUntilArrived(NavMeshAgent& agent, int maxFrames = 60 * 20) {
        // Arrival needs no pending path, a remaining distance within the stopping distance and a
        // speed under 0.001 m/s (1e-6 squared), so an agent still rolling does not count. The
        // check follows the step, so 0 means one frame was enough. Running out of frames returns
        // maxFrames, which is why callers expect less than 60 * 20.
        for (int frame = 0; frame < maxFrames; ++frame) {
            world.StepFrames(1, kDt);
            if (!agent.pathPending() && agent.remainingDistance() <= agent.stoppingDistance() &&
                agent.velocity().SqrMagnitude() < 1e-6f)
                return frame;
        }
        return maxFrames;
    }
};

TEST_F(NavMeshAgentTest, WalksAroundTheWallAndStopsWithinStoppingDistance) {
    NavMeshAgent* agent = SpawnAgent({1.0f, 0.0f, -5.0f});
    agent->SetStoppingDistance(0.5f);
    const Vector3 target{1.0f, 0.0f, 5.0f};
    ASSERT_TRUE(agent->SetDestination(target));
    // The request waits for the next step. Until then the remaining distance is infinite, so code
    // comparing it with the stopping distance cannot take the agent for arrived.
    EXPECT_TRUE(agent->pathPending());
    EXPECT_EQ(agent->remainingDistance(), Mathf::Infinity);

    world.StepFrames(1, kDt);
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    // Straight through would be 10 m; around the wall's end at x = 5.5 it is about 2 * sqrt(4.5^2 + 5^2).
    EXPECT_GT(agent->remainingDistance(), 12.5f);
    // The estimate comes to about 13.45 m, so the two bounds leave roughly 1 m on either side and
    // still exclude the 10 m straight line.
    EXPECT_LT(agent->remainingDistance(), 14.5f);

    Transform& t = agent->transform();
    float widest = 0.0f;
    bool crossedWall = false;
    // Negative means not measured yet. It is set once, on the last 3 m where the way is straight,
    // and the check for at least 0 after the loop proves that the measurement took place.
    float headingError = -1.0f;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        world.StepFrames(1, kDt);
        Vector3 p = t.position();
        widest = Mathf::Max(widest, Mathf::Abs(p.x));
        // The wall is grown by the agent's radius, less 5 cm of tolerance. Both axes must be
        // inside at once, since an agent passing the wall's end also has a small z.
        if (std::abs(p.z) < 0.25f + agent->radius() - 0.05f && std::abs(p.x) < 5.0f + agent->radius() - 0.05f)
            crossedWall = true;
        EXPECT_LE(agent->velocity().Magnitude(), agent->speed() + 1e-3f);
        if (headingError < 0.0f && agent->remainingDistance() < 3.0f)
            headingError = Vector3::Angle(t.forward(), agent->velocity());
        if (agent->remainingDistance() <= agent->stoppingDistance() && agent->velocity().SqrMagnitude() < 1e-6f)
            break;
    }
    EXPECT_FALSE(crossedWall);
    EXPECT_GT(widest, 5.0f);
    float distance = Vector3::Distance(t.position(), target);
    EXPECT_LE(distance, agent->stoppingDistance() + 0.05f);
    // With a stopping distance of 0.5 the agent must end between 0.3 and 0.55 m from the target.
    EXPECT_GT(distance, agent->stoppingDistance() - 0.2f) << "brakes at the stopping distance, not at the target";
    EXPECT_NEAR(t.position().y, 0.0f, 0.15f);
    // It turns to face its way.
    EXPECT_GE(headingError, 0.0f);
    EXPECT_LT(headingError, 10.0f);
}

TEST_F(NavMeshAgentTest, StandsStillAtTimeScaleZeroAndWhenStopped) {
    NavMeshAgent* agent = SpawnAgent({-8.0f, 0.0f, -5.0f});
    ASSERT_TRUE(agent->SetDestination({8.0f, 0.0f, -5.0f}));
    world.StepFrames(30, kDt);
    const Vector3 moving = agent->transform().position();
    EXPECT_GT(moving.x, -8.0f + 0.5f);

    // Frames go on but no time passes, so the position must be exactly the same, not merely close.
    // The scale is put back before the next phase, which needs moving time.
    Time::SetTimeScale(0.0f);
    world.StepFrames(30, kDt);
    EXPECT_EQ(agent->transform().position(), moving);
    Time::SetTimeScale(1.0f);

    agent->SetIsStopped(true);
    // These frames let the agent brake; only then is its position recorded and compared over ten
    // more.
    world.StepFrames(60, kDt);
    const Vector3 stopped = agent->transform().position();
    world.StepFrames(10, kDt);
    EXPECT_EQ(agent->transform().position(), stopped);
    EXPECT_TRUE(agent->hasPath()) << "a stopped agent keeps its path";
    EXPECT_EQ(agent->velocity().SqrMagnitude(), 0.0f);

    // No new destination is given: the kept path alone must take the agent to x = 8.
    agent->SetIsStopped(false);
    EXPECT_LT(WalkUntilArrived(*agent), 60 * 20);
    EXPECT_NEAR(agent->transform().position().x, 8.0f, 0.05f);
}

// The respawn of a bot: enable, clear, sample, warp, set the next position where it stands.
TEST_F(NavMeshAgentTest, WarpResetPathAndNextPosition) {
    NavMeshAgent* agent = SpawnAgent({-8.0f, 0.0f, -8.0f});
    ASSERT_TRUE(agent->SetDestination({8.0f, 0.0f, 8.0f}));
    world.StepFrames(20, kDt);

    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({6.0f, 1.0f, -6.0f}, hit, 2.0f, NavMesh::AllAreas));
    ASSERT_TRUE(agent->Warp(hit.position));
    EXPECT_EQ(agent->transform().position(), hit.position);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->velocity().SqrMagnitude(), 0.0f);
    // Setting the next position to the place where the agent already stands must neither move it
    // nor give it a path.
    agent->SetNextPosition(agent->transform().position());
    EXPECT_EQ(agent->nextPosition(), hit.position);
    world.StepFrames(10, kDt);
    EXPECT_EQ(agent->transform().position(), hit.position) << "no path, no drift";

    // The floor ends 10 m from the origin, so this point is off the mesh; a refused warp leaves
    // the agent where it was.
    EXPECT_FALSE(agent->Warp({50.0f, 0.0f, 50.0f}));
    EXPECT_EQ(agent->transform().position(), hit.position);

    ASSERT_TRUE(agent->SetDestination({6.0f, 0.0f, 6.0f}));
    world.StepFrames(20, kDt);
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    // After a reset the distance is 0 rather than infinite, and the destination falls back to the
    // agent's own position. Unlike a warp, a reset lets the agent brake, so its velocity is
    // checked only after 60 frames.
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    EXPECT_EQ(agent->destination(), agent->nextPosition());
    world.StepFrames(60, kDt);
    EXPECT_EQ(agent->velocity().SqrMagnitude(), 0.0f) << "brakes to a halt after the reset";
}

TEST_F(NavMeshAgentTest, DisabledOrOffMeshAgentsRefuseDestinations) {
    NavMeshAgent* agent = SpawnAgent({0.0f, 0.0f, -5.0f}, "Bot 7");
    agent->SetEnabled(false);
    LogCapture log;
    EXPECT_FALSE(agent->SetDestination({0, 0, 5}));
    EXPECT_EQ(log.Count(LogLevel::Error, "'Bot 7'"), 1);
    EXPECT_FALSE(agent->isOnNavMesh());

    // The floor is 30 m below. The warning is expected as soon as the agent is added, before any
    // frame runs.
    NavMeshAgent* lost = SpawnAgent({0.0f, 30.0f, 0.0f}, "Balloon");
    EXPECT_EQ(log.Count(LogLevel::Warning, "'Balloon'"), 1);
    EXPECT_FALSE(lost->isOnNavMesh());
    EXPECT_FALSE(lost->SetDestination({0, 0, 5}));
    world.StepFrames(5, kDt);
    EXPECT_EQ(lost->transform().position(), (Vector3{0.0f, 30.0f, 0.0f}));
    EXPECT_EQ(log.Count(LogLevel::Warning, "'Balloon'"), 1) << "warned once, not every frame";

    // Enabling puts the agent on the mesh at once; no step is needed before it takes a
    // destination.
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({0, 0, 5}));
}

// With updatePosition off the transform stays and nextPosition walks; a spawner moving the transform
// (updatePosition on) puts the agent there.
TEST_F(NavMeshAgentTest, TransformFollowsOnlyWhenAsked) {
    NavMeshAgent* agent = SpawnAgent({-8.0f, 0.0f, -5.0f});
    agent->SetUpdatePosition(false);
    ASSERT_TRUE(agent->SetDestination({8.0f, 0.0f, -5.0f}));
    world.StepFrames(60, kDt);
    EXPECT_EQ(agent->transform().position(), (Vector3{-8.0f, 0.0f, -5.0f}));
    EXPECT_GT(agent->nextPosition().x, -6.0f);

    agent->SetUpdatePosition(true);
    world.StepFrames(1, kDt);
    EXPECT_NEAR(agent->transform().position().x, agent->nextPosition().x, 1e-4f);

    // Moving the transform from outside keeps the destination, so the agent still ends at x = 8.
    agent->transform().SetPosition({-3.0f, 0.0f, 7.0f});
    world.StepFrames(1, kDt);
    EXPECT_NEAR(agent->nextPosition().z, 7.0f, 0.1f);
    EXPECT_TRUE(agent->hasPath()) << "replans from where it was put";
    EXPECT_LT(WalkUntilArrived(*agent), 60 * 20);
    EXPECT_NEAR(agent->transform().position().x, 8.0f, 0.05f);
}

// A rebake invalidates every polygon reference: agents re-place themselves and walk on.
TEST_F(NavMeshAgentTest, SurvivesARebake) {
    NavMeshAgent* agent = SpawnAgent({-8.0f, 0.0f, -5.0f});
    agent->SetBaseOffset(1.0f);
    // The pivot sits 1 m above the agent's feet, so the transform is raised to match the new
    // offset.
    agent->transform().SetPosition({-8.0f, 1.0f, -5.0f});
    ASSERT_TRUE(agent->SetDestination({8.0f, 0.0f, -5.0f}));
    world.StepFrames(30, kDt);
    // The bake replaces the mesh in mid-walk, and the destination is not set again.
    ASSERT_TRUE(Bake());
    EXPECT_LT(WalkUntilArrived(*agent), 60 * 20);
    EXPECT_NEAR(agent->transform().position().x, 8.0f, 0.05f);
    EXPECT_NEAR(agent->transform().position().y, 1.0f, 0.15f) << "pivot kept at the base offset";
}

} // namespace
