// The physics world's Bullet world keeps its predictive contact list's capacity between steps; the contacts
// it makes must be the ones stock Bullet makes, so both step the same scene to the same bits.
#include "engine/physics/BulletWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// One scene for either world type, built from identical values in identical order, so a difference
// in the results can come only from the world. The parts the world points to are declared before
// it and so outlive it.
template <typename WorldType>
struct Scene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    WorldType world{&dispatcher, &broadphase, &solver, &configuration};
    // Bullet takes half extents: the floor is 1 m thick with its top at y = 0, and the plate is
    // only 0.02 m thick.
    btBoxShape floorShape{btVector3(20, 0.5f, 20)};
    btBoxShape plateShape{btVector3(2, 0.01f, 2)};
    btSphereShape ballShape{0.1f};
    btCollisionObject floor, plate;
    std::vector<std::unique_ptr<btRigidBody>> balls;

    Scene() {
        floor.setCollisionShape(&floorShape);
        floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addCollisionObject(&floor);
        plate.setCollisionShape(&plateShape);
        plate.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 3, 0)));
        world.addCollisionObject(&plate);
        for (int i = 0; i < 6; ++i) {
            btVector3 inertia;
            ballShape.calculateLocalInertia(1.0f, inertia);
            auto ball = std::make_unique<btRigidBody>(1.0f, nullptr, &ballShape, inertia);
            // Three thrown down at the thin plate fast enough to pass it within one step, three dropped on
            // the floor beside it.
            const bool atPlate = i < 3;
            ball->setWorldTransform(
                btTransform(btQuaternion::getIdentity(),
                            btVector3(static_cast<float>(i) - 1.0f, atPlate ? 4.0f : 2.0f, 0)));
            if (atPlate)
                ball->setLinearVelocity(btVector3(0.3f * static_cast<float>(i), -40, 0));
            // Continuous collision applies to motion above 0.05 m in a step. The thrown balls
            // cover about 0.8 m a step, and the dropped ones reach roughly 0.12 m near the floor.
            ball->setCcdMotionThreshold(0.05f);
            ball->setCcdSweptSphereRadius(0.08f);
            world.addRigidBody(ball.get());
            balls.push_back(std::move(ball));
        }
    }
    // The world keeps raw pointers, and the balls, plate and floor are destroyed before it, so
    // they have to be taken out first.
    ~Scene() {
        for (auto& ball : balls)
            world.removeRigidBody(ball.get());
        world.removeCollisionObject(&plate);
        world.removeCollisionObject(&floor);
    }
};

// Compares bytes rather than values, so even 0 and -0 count as different. The float form is an
// unpadded array of floats that serializeFloat fills completely.
bool SameBits(const btTransform& a, const btTransform& b) {
    btTransformFloatData x, y;
    a.serializeFloat(x);
    b.serializeFloat(y);
    return std::memcmp(&x, &y, sizeof x) == 0;
}

TEST(PredictiveContactWorld, StepsExactlyAsStockBullet) {
    Scene<btDiscreteDynamicsWorld> stock;
    Scene<engine::physics_detail::DynamicsWorld> ours;
    for (int step = 0; step < 240; ++step) {
        // With zero as the substep maximum, Bullet runs one step of exactly the time given, so no
        // leftover time or interpolation enters the comparison.
        stock.world.stepSimulation(0.02f, 0, 0.02f);
        ours.world.stepSimulation(0.02f, 0, 0.02f);
        // Checked after every step, so a failure names the first step at which the worlds part.
        for (size_t i = 0; i < stock.balls.size(); ++i)
            ASSERT_TRUE(SameBits(stock.balls[i]->getWorldTransform(), ours.balls[i]->getWorldTransform()))
                << "ball " << i << " at step " << step;
    }
    // A ball resting on the plate has its centre near 3.11. This shows that the scene really
    // exercised continuous collision, without which equal results would prove little.
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(ours.balls[static_cast<size_t>(i)]->getWorldTransform().getOrigin().y(), 3.0f)
            << "ball " << i << " was caught by the plate (continuous collision worked)";
}

} // namespace
