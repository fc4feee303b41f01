#include "SceneTestTypes.h"

#include "engine/core/LoadHooks.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using namespace scene_test;
using testing_support::Journal;
using testing_support::Recorder;
using Strings = std::vector<std::string>;

using SceneSwitching = SceneTest;

TEST_F(SceneSwitching, LoadingBetweenFramesReplacesTheSceneAndKeepsKeptObjects) {
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<Recorder>();
    DontDestroyOnLoad(keeper);
    GameObject* doomed = GameObject::Create("Doomed");
    doomed->AddComponent<Recorder>();

    ASSERT_TRUE(SceneManager::LoadScene("Level"));
    EXPECT_EQ(SceneManager::Current().ActiveSceneName(), "Level");
    EXPECT_NE(world.Find("Level"), nullptr);
    EXPECT_EQ(world.Find("Doomed"), nullptr);
    Journal().clear();

    ASSERT_TRUE(SceneManager::LoadScene("Small"));
    EXPECT_EQ(world.Find("Level"), nullptr);
    EXPECT_EQ(world.Find("Sun"), nullptr);
    ASSERT_NE(world.Find("Camera"), nullptr);
    EXPECT_EQ(world.Find("Camera")->tag(), "MainCamera");
    EXPECT_EQ(world.Find("Keeper"), keeper);
    EXPECT_EQ(Only("Sun."), (Strings{"Sun.OnDisable", "Sun.OnDestroy"}));
    EXPECT_TRUE(Only("Keeper.").empty());
}

TEST_F(SceneSwitching, LoadingDuringAFrameWaitsForTheStartOfTheNext) {
    ASSERT_TRUE(SceneManager::LoadScene("Small"));
    GameObject* camera = world.Find("Camera");
    auto* recorder = camera->GetComponent<Recorder>();
    bool asked = false;
    recorder->onUpdate = [&](Recorder&) {
        if (!asked) {
            asked = true;
            EXPECT_TRUE(SceneManager::LoadScene("Level"));
        }
    };
    world.StepFrames(1);
    EXPECT_TRUE(SceneManager::Current().HasPendingLoad());
    EXPECT_EQ(world.Find("Camera"), camera) << "the rest of the frame still runs in the old scene";
    EXPECT_EQ(Only("Camera.LateUpdate").size(), 1u);
    Journal().clear();
    world.StepFrames(1);
    EXPECT_FALSE(SceneManager::Current().HasPendingLoad());
    EXPECT_EQ(world.Find("Camera"), nullptr);
    EXPECT_EQ(SceneManager::Current().ActiveSceneName(), "Level");
    // The new scene starts in this frame, before its first Update.
    const Strings& j = Journal();
    auto start = std::find(j.begin(), j.end(), "Sun.Start");
    auto update = std::find(j.begin(), j.end(), "Sun.Update");
    ASSERT_NE(start, j.end());
    ASSERT_NE(update, j.end());
    EXPECT_LT(start, update);
}

TEST_F(SceneSwitching, ABrokenOrMissingSceneLeavesTheCurrentOneRunning) {
    ASSERT_TRUE(SceneManager::LoadScene("Small"));
    for (const char* name : {"Missing", "../scenes/Small"}) {
        LogCapture capture;
        EXPECT_FALSE(SceneManager::LoadScene(name)) << name;
        EXPECT_TRUE(capture.Contains("the current scene stays")) << name;
        EXPECT_NE(world.Find("Camera"), nullptr) << name;
        EXPECT_EQ(SceneManager::Current().ActiveSceneName(), "Small");
    }
}

class LoadHookTest : public SceneTest {
protected:
    LoadHookTest() {
        LoadHooks::Add(LoadTime::BeforeFirstScene, "before", [] { Journal().push_back("hook.before"); });
        LoadHooks::Add(LoadTime::AfterFirstScene, "after", [] { Journal().push_back("hook.after"); });
    }
    ~LoadHookTest() override { LoadHooks::Clear(); }
};

// Hooks run around the first scene only: the one before sees nothing of it, the one after sees it created
// and enabled but not started; a later load runs neither.
TEST_F(LoadHookTest, RunOnceAroundTheFirstSceneOfAWorld) {
    ASSERT_TRUE(SceneManager::LoadScene("Small"));
    world.StepFrames(1);
    Strings seen;
    for (const std::string& e : Journal())
        if (e.starts_with("hook.") || e == "Camera.Awake" || e == "Camera.OnEnable" || e == "Camera.Start")
            seen.push_back(e);
    EXPECT_EQ(seen, (Strings{"hook.before", "Camera.Awake", "Camera.OnEnable", "hook.after", "Camera.Start"}));
    ASSERT_TRUE(SceneManager::LoadScene("Small"));
    EXPECT_EQ(Only("hook.").size(), 2u) << "the second load ran a hook again";
}

TEST_F(LoadHookTest, ANameRegisteredTwiceKeepsItsFirstHook) {
    LoadHooks::Add(LoadTime::BeforeFirstScene, "before", [] { Journal().push_back("hook.second"); });
    EXPECT_TRUE(LoadHooks::Has(LoadTime::BeforeFirstScene, "before"));
    ASSERT_TRUE(SceneManager::LoadScene("Small"));
    EXPECT_EQ(Only("hook."), (Strings{"hook.before", "hook.after"}));
}

} // namespace
