/*
 * Checks how the materials of two touching colliders combine, both in simulation and in plain
 * arithmetic. The bounce cases fire a ball at a floor and read the combined bounciness back from
 * its rebound speed, while the friction test slides two boxes and judges them by distance and
 * speed. Both build their scenes with the PhysicsTest helpers and advance time through Steps. The
 * last test needs no world, since it calls the setters and the static Combine directly.
 */
#include "PhysicsFixture.h"

#include "engine/physics/PhysicMaterial.h"

namespace {

using namespace engine;
using physics_test::PhysicsTest;

struct BounceCase {
    const char* name;
    PhysicMaterialCombine ballMode; // the floor averages; the later mode in the list wins
    float expected;                 // ball 0.8 with floor 0.2
};

class Bounces : public PhysicsTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(Bounces, ReboundFollowsTheCombinedBounciness) {
    GameObject* floor = Floor();
    auto floorMaterial = std::make_shared<PhysicMaterial>("Floor");
    floorMaterial->SetBounciness(0.2f);
    floor->GetComponent<Collider>()->SetSharedMaterial(floorMaterial);
    GameObject* ball = Sphere("Ball", {0, 0.6f, 0}, 0.5f, 1.0f);
    auto ballMaterial = std::make_shared<PhysicMaterial>("Ball");
    ballMaterial->SetBounciness(0.8f);
    ballMaterial->SetBounceCombine(GetParam().ballMode);
    ball->GetComponent<Collider>()->SetSharedMaterial(ballMaterial);
    Rigidbody& body = BodyOf(ball);
    // Gravity would change the speed on the way down; without it the ball arrives at 10 m/s, so
    // rebound / 10 is the combined bounciness itself.
    body.SetUseGravity(false);
    body.SetVelocity({0, -10, 0});
    float rebound = 0.0f;
    // Stops at the first upward velocity. The ball's underside starts 0.1 above the floor and
    // covers 0.2 in one step at this speed, so ten steps are ample.
    for (int i = 0; i < 10 && rebound <= 0.0f; ++i) {
        Steps(1);
        rebound = body.velocity().y;
    }
    EXPECT_NEAR(rebound / 10.0f, GetParam().expected, 0.05f) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    CombineModes, Bounces,
    ::testing::Values(BounceCase{"Average", PhysicMaterialCombine::Average, 0.5f},
                      BounceCase{"Minimum", PhysicMaterialCombine::Minimum, 0.2f},
                      BounceCase{"Multiply", PhysicMaterialCombine::Multiply, 0.16f},
                      BounceCase{"Maximum", PhysicMaterialCombine::Maximum, 0.8f}),
    [](const ::testing::TestParamInfo<BounceCase>& p) { return std::string(p.param.name); });

using Friction = PhysicsTest;

TEST_F(Friction, SlidingBoxStopsWithinTheDistanceItsFrictionAllows) {
    Floor();
    auto slide = [&](float x, float friction) {
        GameObject* box = Box("Box", {x, 0.5f, 0}, {1, 1, 1}, 1.0f);
        auto material = std::make_shared<PhysicMaterial>();
        material->SetDynamicFriction(friction);
        material->SetFrictionCombine(PhysicMaterialCombine::Minimum);
        box->GetComponent<Collider>()->SetSharedMaterial(material);
        return box;
    };
    GameObject* rough = slide(0, 0.5f);
    GameObject* slick = slide(5, 0.0f);
    Steps(5);
    BodyOf(rough).SetVelocity({0, 0, 5});
    BodyOf(slick).SetVelocity({0, 0, 5});
    // At friction 0.5 a 5 m/s slide ends after 5 / (0.5 * 9.81), about 1.02 s, well within these 2
    // s.
    Steps(100);
    // v^2 / (2 mu g) with the floor's 0.6 and the box's 0.5 combined by the minimum.
    EXPECT_NEAR(rough->transform().position().z, 25.0f / (2 * 0.5f * 9.81f), 0.3f);
    EXPECT_NEAR(BodyOf(slick).velocity().z, 5.0f, 0.05f);
}

TEST(PhysicMaterialValues, CombineAndClamp) {
    PhysicMaterial m;
    m.SetBounciness(3.0f);
    EXPECT_EQ(m.bounciness(), 1.0f);
    m.SetDynamicFriction(-1.0f);
    EXPECT_EQ(m.dynamicFriction(), 0.0f);
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.2f, PhysicMaterialCombine::Average, 0.6f, PhysicMaterialCombine::Average),
                    0.4f);
    // The two modes differ and Maximum outranks Minimum, so the result is max(0.2, 0.6) = 0.6.
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.2f, PhysicMaterialCombine::Minimum, 0.6f, PhysicMaterialCombine::Maximum),
                    0.6f);
}

} // namespace
