/*
 * Drives scene switches through SceneManager and checks what survives them, when they take effect
 * and which hooks run around them. A load requested between frames is complete when the call
 * returns, while one requested inside a frame stays pending until the next frame begins. Recorder
 * components write each callback to the shared journal, so the tests read timing and order from it
 * and clear it just before the step they want to observe. Object lookups by name show which scene
 * is in place.
 */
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

// Keeper and Doomed are created the same way and differ only in the DontDestroyOnLoad call, so
// that call alone explains why one outlives the load.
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
    // Clearing here drops the entries of the first load, so what follows comes from the switch to
    // Small alone.
    Journal().clear();

    ASSERT_TRUE(SceneManager::LoadScene("Small"));
    EXPECT_EQ(world.Find("Level"), nullptr);
    EXPECT_EQ(world.Find("Sun"), nullptr);
    ASSERT_NE(world.Find("Camera"), nullptr);
    EXPECT_EQ(world.Find("Camera")->tag(), "MainCamera");
    EXPECT_EQ(world.Find("Keeper"), keeper);
    EXPECT_EQ(Only("Sun."), (Strings{"Sun.OnDisable", "Sun.OnDestroy"}));
    // No frame is stepped between the clear and this check, so any Keeper entry would have come
    // from the load itself: a kept object must not be disabled, enabled or woken again.
    EXPECT_TRUE(Only("Keeper.").empty());
}

TEST_F(SceneSwitching, LoadingDuringAFrameWaitsForTheStartOfTheNext) {
    ASSERT_TRUE(SceneManager::LoadScene("Small"));
    GameObject* camera = world.Find("Camera");
    auto* recorder = camera->GetComponent<Recorder>();
    bool asked = false;
    // The hook runs inside Update, which puts the request in the middle of a frame. The flag keeps
    // it to a single request even if the camera is updated again.
    recorder->onUpdate = [&](Recorder&) {
        if (!asked) {
            asked = true;
            EXPECT_TRUE(SceneManager::LoadScene("Level"));
        }
    };
    world.StepFrames(1);
    // The request returned true although nothing has been loaded yet; the pending flag and the
    // unchanged camera pointer show that the switch is still to come.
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
    // Both entries are from the same single step, since the journal was cleared before it.
    // Comparing iterators into the journal gives the order of the calls.
    EXPECT_LT(start, update);
}

// Missing, outside the assets, or failing only while it builds (a binding to a method nobody has): the
// current scene runs on untouched, and nothing of the broken one is left.
TEST_F(SceneSwitching, ABrokenOrMissingSceneLeavesTheCurrentOneRunning) {
    ASSERT_TRUE(SceneManager::LoadScene("Small"));
    GameObject* camera = world.Find("Camera");
    // The baseline is taken while Small is running, and each failed load below must return to
    // exactly this count.
    const size_t objects = world.ObjectCount();
    for (const char* name : {"Missing", "../scenes/Small", "BrokenBinding"}) {
        SCOPED_TRACE(name);
        LogCapture capture;
        Journal().clear();
        EXPECT_FALSE(SceneManager::LoadScene(name));
        EXPECT_TRUE(capture.Contains("the current scene stays"));
        EXPECT_EQ(world.Find("Camera"), camera);
        EXPECT_EQ(SceneManager::Current().ActiveSceneName(), "Small");
        world.StepFrames(1);
        // The count is taken after a stepped frame, so objects that a failed build leaves behind
        // for later removal would have to be gone by now as well.
        EXPECT_EQ(world.ObjectCount(), objects);
        EXPECT_EQ(world.Find("Button"), nullptr);
        // Even the scene that fails while building must fail before any of its objects wakes, and
        // the running scene must not have been disabled in the meantime.
        EXPECT_TRUE(Only("Awake").empty());
        EXPECT_TRUE(Only("OnDisable").empty());
        EXPECT_EQ(Only("Camera.Update").size(), 1u);
    }
    // The scene the failed load would have opened is not the one objects now join.
    GameObject* late = GameObject::Create("Late");
    // This load succeeds and so clears out the running scene. Late disappears with it only if it
    // was joined to Small and not to a scene left over from a failed load.
    ASSERT_TRUE(SceneManager::LoadScene("Level"));
    EXPECT_EQ(world.Find("Late"), nullptr) << "an object made after a failed load belongs to the running scene";
    (void)late;
}

// Registers one hook on each side of the first scene load; both write to the journal, so their
// place among the component callbacks can be read from it.
class LoadHookTest : public SceneTest {
protected:
    LoadHookTest() {
        LoadHooks::Add(LoadTime::BeforeFirstScene, "before", [] { Journal().push_back("hook.before"); });
        LoadHooks::Add(LoadTime::AfterFirstScene, "after", [] { Journal().push_back("hook.after"); });
    }
    // The hook registry is reached through static calls and is not a member of the fixture, so it
    // has to be emptied here or the hooks would still be registered in the next test.
    ~LoadHookTest() override { LoadHooks::Clear(); }
};

// Hooks run around the first scene only: the one before sees nothing of it, the one after sees it created
// and enabled but not started; a later load runs neither.
TEST_F(LoadHookTest, RunOnceAroundTheFirstSceneOfAWorld) {
    ASSERT_TRUE(SceneManager::LoadScene("Small"));
    // Start runs in a frame and not during the load, so without this step Camera.Start would be
    // absent from the expected list.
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
    // The fixture's constructor has already registered "before" for this load time, so this is the
    // duplicate. It is ignored without replacing or adding anything: hook.second must not show up
    // in the journal.
    LoadHooks::Add(LoadTime::BeforeFirstScene, "before", [] { Journal().push_back("hook.second"); });
    EXPECT_TRUE(LoadHooks::Has(LoadTime::BeforeFirstScene, "before"));
    ASSERT_TRUE(SceneManager::LoadScene("Small"));
    EXPECT_EQ(Only("hook."), (Strings{"hook.before", "hook.after"}));
}

} // namespace
