/*
 * Checks the one-instance rule of DontDestroyBehaviour with a small subclass that counts its
 * callbacks. A single test follows the life in order: the first instance registers, outlives a
 * scene unload, keeps its place against a copy, and once destroyed leaves Instance() null.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/DontDestroyBehaviour.h"

#include <gtest/gtest.h>

namespace {

using namespace Tumblewick;

class Solo : public DontDestroyBehaviour<Solo> {
public:
    static inline int afterBaseStep = 0;
    int enables = 0, starts = 0, disables = 0;
    void Awake() override {
        DontDestroyBehaviour<Solo>::Awake();
        ++afterBaseStep;
    }
    void OnEnable() override { ++enables; }
    void Start() override { ++starts; }
    void OnDisable() override { ++disables; }
};

TEST(DontDestroyBehaviour, FirstWinsSurvivesUnloadAndACopyRunsItsOwnStepThenDies) {
    engine::World world;
    world.UseSteppedClock();
    // The counter is static and outlives the world, so a repeated run in one process has to start
    // from zero for the later count of 2 to hold.
    Solo::afterBaseStep = 0;
    Solo* first = engine::GameObject::Create("First")->AddComponent<Solo>();
    EXPECT_EQ(Solo::Instance(), first);
    world.UnloadActiveScene();
    EXPECT_EQ(Solo::Instance(), first);

    engine::GameObject* copyObject = engine::GameObject::Create("Copy");
    Solo* copy = copyObject->AddComponent<Solo>();
    EXPECT_EQ(Solo::afterBaseStep, 2); // the copy ran its derived step too
    EXPECT_EQ(Solo::Instance(), first);
    EXPECT_EQ(copy->enables, 0);
    world.StepFrames(1);
    EXPECT_EQ(world.Find("Copy"), nullptr);
    EXPECT_EQ(first->starts, 1);

    engine::Destroy(&first->gameObject());
    world.StepFrames(1);
    EXPECT_EQ(Solo::Instance(), nullptr); // a destroyed instance counts as none
}

} // namespace
