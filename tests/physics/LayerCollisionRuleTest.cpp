#include "PhysicsFixture.h"

#include "engine/physics/LayerCollisionRule.h"
#include "engine/physics/Physics.h"

namespace {

using namespace engine;
using physics_test::PhysicsTest;

using LayerCollisionRules = PhysicsTest;

// A ball on one layer dropped on a slab on another: with the rule on it falls through, and once the rule
// is switched off (or gone with its object) the next ball lands on the slab again.
TEST_F(LayerCollisionRules, PairsOfTheRuleDoNotCollideWhileItIsOn) {
    GameObject* slab = Box("Slab", {0, 0, 0}, {4, 0.5f, 4}, 0.0f);
    slab->SetLayer(8);
    auto* rule = GameObject::Create("Rules")->AddComponent<LayerCollisionRule>();
    rule->_layers.value = 1 << 9;
    rule->_ignoredLayers.value = (1 << 8) | (1 << 10);
    rule->SetEnabled(false);
    rule->SetEnabled(true);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9)) << "both ways";
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 10));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 9));

    GameObject* ghost = Sphere("Ghost", {0, 2, 0}, 0.25f, 1.0f);
    ghost->SetLayer(9);
    Steps(60);
    EXPECT_LT(ghost->transform().position().y, -2.0f) << "fell through the slab";

    Destroy(&rule->gameObject());
    Steps(1);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 8));
    GameObject* ball = Sphere("Ball", {0, 2, 0}, 0.25f, 1.0f);
    ball->SetLayer(9);
    Steps(60);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f) << "rests on the slab";
}

} // namespace
