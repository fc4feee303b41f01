/*
 * Loads scenes and checks the objects built from them: hierarchy, poses, references and the order
 * of lifecycle calls. The tests on Level.json find objects by position: root 0 is Level with the
 * children Arm and Leg, Hand is under Arm, and root 1 is Sun, so reordering that file breaks them.
 * Lifecycle calls are read from the shared Journal, which is cleared to single out the calls of
 * one step. The last test uses an inline scene to replace the usual transform with a registered
 * kind.
 */
#include "SceneTestTypes.h"

#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using namespace scene_test;
using testing_support::Journal;
using Strings = std::vector<std::string>;

class SceneLoading : public SceneTest {
protected:
    std::vector<GameObject*> LoadLevel() {
        std::vector<GameObject*> roots;
        // ASSERT macros work only in functions returning void, so a failed load is recorded here
        // but does not stop the caller.
        EXPECT_TRUE(SceneLoader::LoadAdditive("scenes/Level.json", &roots));
        return roots;
    }
};

TEST_F(SceneLoading, BuildsTheHierarchyWithNamesTagsLayersAndTransforms) {
    auto roots = LoadLevel();
    ASSERT_EQ(roots.size(), 2u);
    GameObject* level = roots[0];
    EXPECT_EQ(level->Name(), "Level");
    EXPECT_EQ(level->tag(), "Respawn");
    EXPECT_EQ(level->layer(), 4);
    EXPECT_EQ(level->transform().localPosition(), Vector3(1, 2, 3));
    // Compares the angle between the rotations, which is unaffected by the sign of the quaternion.
    EXPECT_LT(Quaternion::Angle(level->transform().localRotation(), Quaternion::Euler(0, 90, 0)), 1e-3f);
    EXPECT_EQ(level->transform().localScale(), Vector3(2, 2, 2));
    ASSERT_EQ(level->transform().childCount(), 2);
    Transform* arm = level->transform().GetChild(0);
    EXPECT_EQ(arm->gameObject().Name(), "Arm");
    // The local value stays as written. In world space (0, 1, 0) doubles to (0, 2, 0), is unmoved
    // by the turn about Y, and is added to (1, 2, 3), giving (1, 4, 3).
    EXPECT_EQ(arm->localPosition(), Vector3(0, 1, 0));
    // Local values compose with the parent's pose: scaled by 2, turned 90 degrees about Y.
    EXPECT_EQ(arm->position(), Vector3(1, 4, 3));
    Transform* hand = arm->GetChild(0);
    EXPECT_FALSE(hand->gameObject().activeSelf());
    EXPECT_EQ(roots[1]->Name(), "Sun");
    EXPECT_EQ(roots[1]->tag(), "Untagged");
}

TEST_F(SceneLoading, CreatesAndEnablesInExecutionOrderThenStartsBeforeTheFirstUpdate) {
    LoadLevel();
    // EarlyBone (-100) first; then order 0 in file order. The inactive Hand gets nothing; the disabled
    // Recorder on Leg wakes but is not enabled.
    EXPECT_EQ(Journal(), (Strings{"Leg.Awake", "Leg.OnEnable", "Arm.Awake", "Arm.OnEnable", "Leg.Awake", "Sun.Awake",
                                  "Sun.OnEnable"}));
    // Drops the calls made during loading, so the first entry left shows that the frame begins
    // with Start and not with an Update.
    Journal().clear();
    world.StepFrames(1);
    const Strings starts = Only("Start");
    EXPECT_EQ(starts, (Strings{"Leg.Start", "Arm.Start", "Sun.Start"}));
    EXPECT_EQ(Journal().front(), "Leg.Start");
}

TEST_F(SceneLoading, ReferencesResolveBeforeAnyAwake) {
    auto roots = LoadLevel();
    auto* arm = roots[0]->transform().GetChild(0)->gameObject().GetComponent<Bone>();
    auto* leg = roots[0]->transform().GetChild(1)->gameObject().GetComponent<EarlyBone>();
    ASSERT_NE(arm, nullptr);
    ASSERT_NE(leg, nullptr);
    EXPECT_FLOAT_EQ(arm->_fractureForceThreshold, 3.5f);
    EXPECT_EQ(arm->_type, BoneKind::ArmBone);
    EXPECT_EQ(leg->_type, BoneKind::LegBone);
    EXPECT_EQ(leg->_extra, 9);
    // Arm and Leg refer to each other, so no creation order could satisfy both; all objects must
    // exist before references are filled in.
    EXPECT_EQ(arm->_partner.Get(), leg);
    EXPECT_EQ(leg->_partner.Get(), arm);
    EXPECT_EQ(arm->_owner.Get(), roots[0]);
    // The leg wakes first and already sees the arm, which has not woken yet.
    EXPECT_EQ(leg->partnerSeenInAwake, "Arm");
    EXPECT_EQ(arm->partnerSeenInAwake, "Leg");
}

TEST_F(SceneLoading, DisabledComponentsStayDisabledAndInactiveObjectsSleep) {
    auto roots = LoadLevel();
    GameObject& leg = roots[0]->transform().GetChild(1)->gameObject();
    std::vector<testing_support::Recorder*> recorders = leg.GetComponents<testing_support::Recorder>();
    ASSERT_EQ(recorders.size(), 2u); // EarlyBone is a Recorder too
    EXPECT_TRUE(recorders[0]->isActiveAndEnabled());
    // Its object is active, so only the component's own flag keeps it off.
    EXPECT_FALSE(recorders[1]->enabled());
    GameObject& hand = roots[0]->transform().GetChild(0)->GetChild(0)->gameObject();
    Journal().clear();
    // The held-back Awake and OnEnable run inside SetActive itself, without a frame in between.
    hand.SetActive(true);
    EXPECT_EQ(Journal(), (Strings{"Hand.Awake", "Hand.OnEnable"}));
}

} // namespace

namespace {

using namespace engine;
using namespace scene_test;

using TransformKinds = SceneTest;

TEST_F(TransformKinds, AnObjectCanBeMadeWithARegisteredTransformKind) {
    // The text gives _size before _anchor, the reverse of the expected setter order, so the two
    // orders can be told apart. The component's _anchor names the id of the very object it sits
    // on.
    auto roots = LoadInline(R"({"objects": [{"name": "Panel", "id": "panel",
        "transform": {"type": "PanelTransform", "_size": [100, 50], "position": [1, 0, 0], "_anchor": [0.5, 1]},
        "components": [{"type": "AllFields", "fields": {"_anchor": "panel"}}]}]})");
    ASSERT_EQ(roots.size(), 1u);
    // transform() returns the base type; the cast gives null if the loader made a plain Transform.
    auto* panel = dynamic_cast<PanelTransform*>(&roots[0]->transform());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->localPosition(), Vector3(1, 0, 0)) << "the base transform's fields come along";
    EXPECT_EQ(panel->size, Vector2(100, 50));
    EXPECT_EQ(panel->anchor, Vector2(0.5f, 1));
    EXPECT_EQ(panel->applied, (Strings{"anchor", "size"})) << "setters run in registration order, not file order";
    EXPECT_EQ(roots[0]->GetComponent<AllFields>()->_anchor.Get(), panel) << "an object id stands for its transform";
}

} // namespace
