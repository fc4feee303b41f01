#include "BotFixture.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/Bots/AttachableBot.h"
#include "game/Bots/BotMaterialHandler.h"
#include "game/Bots/BotNameBillboard.h"

#include <cmath>

namespace {

using namespace Tumblewick;
using game_tests::BotWorld;
using engine::RigidbodyConstraints;

// One bot instance on its own, made from the fixture's template, no manager involved.
class BotParts : public BotWorld {
protected:
    BotParts() {
        manager->SetEnabled(false);
        bot = engine::Instantiate(*botTemplate);
        ragdoll = bot->GetComponentInChildren<AttachableBot>();
        leg = bot->transform().Find("Ragdoll/Leg")->gameObject().GetComponent<engine::Rigidbody>();
        anchor = bot->transform().Find("Anchor");
    }
    engine::GameObject* bot = nullptr;
    AttachableBot* ragdoll = nullptr;
    engine::Rigidbody* leg = nullptr;
    engine::Transform* anchor = nullptr;
};

// Attaching puts every part back in the pose of its first enable, hangs the main body kinematic on the point,
// holds the limbs frozen for one physics step and then gives them their own constraints back; detaching lets
// everything fall with gravity.
TEST_F(BotParts, AttachRestoresThePoseAndDetachLetsItFall) {
    world.StepFrames(1, kFrame);
    EXPECT_FALSE(ragdoll->AttachTo(nullptr));
    ASSERT_TRUE(ragdoll->AttachTo(anchor));
    ragdoll->Detach();
    Step(1.0);
    ASSERT_LT(leg->transform().localPosition().y, -0.3f);
    ASSERT_GT((leg->transform().position() - (anchor->position() + engine::Vector3{0, -0.35f, 0})).Magnitude(), 0.5f)
        << "the detached ragdoll fell away from its anchor";

    ASSERT_TRUE(ragdoll->AttachTo(anchor));
    EXPECT_TRUE(ragdoll->IsAttached());
    EXPECT_EQ(ragdoll->AttachPoint(), anchor);
    EXPECT_TRUE(ragdoll->Rigidbody()->isKinematic());
    EXPECT_FALSE(ragdoll->Rigidbody()->useGravity());
    EXPECT_LT((ragdoll->Rigidbody()->transform().position() - anchor->position()).Magnitude(), 1e-4f);
    EXPECT_LT((leg->transform().localPosition() - engine::Vector3{0, -0.35f, 0}).Magnitude(), 1e-4f);
    EXPECT_FALSE(leg->isKinematic());
    EXPECT_EQ(leg->constraints(), RigidbodyConstraints::FreezeAll);
    world.StepFrames(1, kFrame);
    EXPECT_EQ(leg->constraints(), RigidbodyConstraints::FreezeRotationY);

    // Carried along by kinematic moves as the anchor walks.
    for (int i = 0; i < 50; ++i) {
        bot->transform().SetPosition(bot->transform().position() + engine::Vector3{0.04f, 0, 0});
        world.StepFrames(1, kFrame);
    }
    EXPECT_LT((ragdoll->Rigidbody()->position() - anchor->position()).Magnitude(), 0.05f);
    EXPECT_LT((leg->position() - anchor->position()).Magnitude(), 0.6f) << "the limb hangs from the main body";

    ragdoll->Detach();
    EXPECT_FALSE(ragdoll->IsAttached());
    EXPECT_EQ(ragdoll->AttachPoint(), nullptr);
    EXPECT_FALSE(ragdoll->Rigidbody()->isKinematic());
    EXPECT_TRUE(ragdoll->Rigidbody()->useGravity());
    EXPECT_EQ(leg->constraints(), RigidbodyConstraints::FreezeRotationY);
    const float before = ragdoll->Rigidbody()->position().y;
    Step(0.5);
    EXPECT_LT(ragdoll->Rigidbody()->position().y, before - 0.5f);
}

// A detach right after an attach, before the limbs were unfrozen, still gives them their constraints back and
// the pending unfreeze does not come later.
TEST_F(BotParts, DetachBeforeTheUnfreezeStepRestoresConstraints) {
    world.StepFrames(1, kFrame);
    ASSERT_TRUE(ragdoll->AttachTo(anchor));
    ragdoll->Detach();
    EXPECT_EQ(leg->constraints(), RigidbodyConstraints::FreezeRotationY);
    leg->SetConstraints(RigidbodyConstraints::None);
    world.StepFrames(2, kFrame);
    EXPECT_EQ(leg->constraints(), RigidbodyConstraints::None);
}

// Every drop weight 0 gives the first slot; negative weights count as 0; gaps are never drawn when any
// material weighs something; the look goes onto every toggle's mesh.
TEST_F(BotParts, LooksAreDrawnByDropWeight) {
    struct Case {
        const char* name;
        std::vector<float> weights; // NaN marks a gap
        int expected;
    };
    const float gap = std::nanf("");
    const Case cases[] = {
        {"all zero", {0, 0, 0}, 0},
        {"one weighted", {0, 2, 0}, 1},
        {"negative counts as zero", {-5, 0, 1}, 2},
        {"gap before the weight", {gap, 0, 3}, 2},
        {"zero total with a gap first", {gap, 0}, 0},
    };
    for (const Case& c : cases) {
        std::vector<RagdollMaterialsHolder::Entry> slots;
        for (size_t i = 0; i < c.weights.size(); ++i)
            slots.push_back(std::isnan(c.weights[i]) ? RagdollMaterialsHolder::Entry()
                                                     : Look(static_cast<int>(i), "Look", c.weights[i]));
        catalogue->_materials = slots;
        for (int draw = 0; draw < 50; ++draw)
            ASSERT_EQ(BotMaterialHandler::PickSlotByWeight(*catalogue), c.expected) << c.name;
    }
    catalogue->_materials = std::vector<RagdollMaterialsHolder::Entry>{};
    EXPECT_EQ(BotMaterialHandler::PickSlotByWeight(*catalogue), -1);

    catalogue->_materials = std::vector<RagdollMaterialsHolder::Entry>{Look(0, "Plain", 1), Look(1, "Shiny", 3)};
    int shiny = 0;
    for (int draw = 0; draw < 4000; ++draw)
        shiny += BotMaterialHandler::PickSlotByWeight(*catalogue) == 1;
    EXPECT_NEAR(shiny / 4000.0, 0.75, 0.03);

    auto* look = bot->GetComponent<BotMaterialHandler>();
    catalogue->_materials = std::vector<RagdollMaterialsHolder::Entry>{Look(0, "Shiny", 1)};
    look->Initialize(catalogue);
    look->ApplyRandomVisual();
    const auto* renderer = leg->gameObject().GetComponent<engine::MeshRenderer>();
    ASSERT_EQ(renderer->sharedMaterials().size(), 1u);
    EXPECT_EQ(renderer->sharedMaterials()[0], (*catalogue->_materials)[0]->VisualMaterial());
}

// The label turns about the vertical axis to face the camera, at once when it is enabled and then five times a
// second, not every frame; the name goes on its text.
TEST_F(BotParts, LabelFacesTheCameraFiveTimesASecond) {
    auto* label = bot->GetComponentInChildren<BotNameBillboard>();
    label->Initialize(camera, "SirFlop");
    EXPECT_EQ(label->_label->text(), "SirFlop");
    auto facing = [&] {
        engine::Vector3 toCamera = camera->position() - label->transform().position();
        toCamera.y = 0;
        return engine::Vector3::Angle(label->transform().forward(), toCamera) < 0.5f;
    };
    auto framesUntilFacing = [&] {
        for (int frame = 0; frame < 20; ++frame) {
            if (facing())
                return frame;
            world.StepFrames(1, kFrame);
        }
        return -1;
    };
    const int first = framesUntilFacing();
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 11);
    EXPECT_LT(std::fabs(label->transform().forward().y), 1e-4f) << "turned about the vertical axis only";

    camera->SetPosition({20, 5, 0}); // right after a turn: the next one is 0.2 s away
    const int next = framesUntilFacing();
    EXPECT_GE(next, 9);
    EXPECT_LE(next, 11);

    label->gameObject().SetActive(false);
    EXPECT_FALSE(label->IsFacing());
    camera->SetPosition({-20, 5, 0});
    label->gameObject().SetActive(true);
    EXPECT_TRUE(label->IsFacing());
    EXPECT_TRUE(facing()) << "enabling turns it at once";
}

} // namespace
