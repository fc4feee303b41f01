/*
 * Runs small worlds frame by frame and compares the callbacks their components receive with an
 * expected order, from creation through updates to destruction, unloading and the end of the
 * world. Recording components append lines made of object name, dot and callback to one shared
 * Journal, and Only picks the lines that contain a given text. Because that log is shared, a test
 * clears it before a phase whose lines it wants to see alone. Creating, activating and disabling
 * act during the call, while Start, updates, posted notices and queued destruction wait for
 * StepFrames.
 */
#include "Recorder.h"

#include "engine/core/Registration.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace engine;
using testing_support::Journal;
using testing_support::OrderedRecorder;
using testing_support::Recorder;
using testing_support::WorldTest;
using Strings = std::vector<std::string>;

// Builds three objects in a batch, in the order late, first, middle, like a scene file might list them.
class ThreeObjects final : public Template {
public:
    const std::string& TemplateName() const override { return _name; }
    // Late is both the first object made and the parent of the other two, yet has the highest
    // order value, 100 against -10000 for First. Neither creation order nor hierarchy order can
    // therefore produce the expected sequence by accident.
    GameObject* Build(Transform* parent) const override {
        GameObject* root = GameObject::Create("Late");
        root->transform().SetParent(parent, false);
        root->AddComponent<OrderedRecorder<100>>();
        GameObject* first = GameObject::Create("First");
        first->transform().SetParent(&root->transform(), false);
        first->AddComponent<OrderedRecorder<-10000>>();
        GameObject* middle = GameObject::Create("Middle");
        middle->transform().SetParent(&root->transform(), false);
        middle->AddComponent<Recorder>();
        return root;
    }

private:
    std::string _name = "ThreeObjects";
};

using Lifecycle = WorldTest;

// Overrides only LateUpdate; its subclass adds nothing, and is made the way a scene loader makes components.
class LateOnly : public Component {
public:
    void LateUpdate() override { Journal().push_back(Name() + ".LateUpdate"); }
};
class InheritsLate final : public LateOnly {
public:
    // -50 lies between the -100 of First and the order of a plain Recorder, which fixes where
    // Inherited must appear among the LateUpdate calls.
    static constexpr int ExecutionOrder = -50;
};

TEST_F(Lifecycle, BatchCreatesAndEnablesInExecutionOrderThenStartsBeforeFirstUpdate) {
    GameObject* root = world.Instantiate(ThreeObjects{});
    ASSERT_NE(root, nullptr);
    // Awake and OnEnable come as a pair for each component before the next one is woken, and all
    // of it has happened by the time Instantiate returns. Start is still missing here because it
    // waits for the first frame.
    EXPECT_EQ(Journal(), (Strings{"First.Awake", "First.OnEnable", "Middle.Awake", "Middle.OnEnable", "Late.Awake",
                                  "Late.OnEnable"}));
    Journal().clear();
    world.StepFrames(1);
    EXPECT_EQ(Only("Start"), (Strings{"First.Start", "Middle.Start", "Late.Start"}));
    EXPECT_EQ(Only("Update").front(), "First.Update");
    // Every Start precedes every Update.
    auto firstUpdate = std::find(Journal().begin(), Journal().end(), "First.Update");
    EXPECT_EQ(std::count_if(firstUpdate, Journal().end(), [](const std::string& s) {
                  return s.find("Start") != std::string::npos;
              }),
              0);
}

TEST_F(Lifecycle, ComponentCreatedDuringUpdateStartsInTheSameFrameAndUpdatesFromTheNext) {
    GameObject* spawner = GameObject::Create("Spawner");
    auto* r = spawner->AddComponent<Recorder>();
    bool spawned = false;
    r->onUpdate = [&](Recorder&) {
        if (spawned)
            return;
        spawned = true;
        GameObject::Create("Child")->AddComponent<Recorder>();
    };
    world.StepFrames(1);
    Strings child = Only("Child.");
    ASSERT_GE(child.size(), 3u);
    EXPECT_EQ(Strings(child.begin(), child.begin() + 3), (Strings{"Child.Awake", "Child.OnEnable", "Child.Start"}));
    EXPECT_TRUE(Only("Child.Update").empty());
    // Start came before this frame's LateUpdate pass ended, so before end-of-frame work.
    auto start = std::find(Journal().begin(), Journal().end(), "Child.Start");
    auto late = std::find(Journal().begin(), Journal().end(), "Spawner.LateUpdate");
    EXPECT_LT(start, late);
    Journal().clear();
    world.StepFrames(1);
    EXPECT_EQ(Only("Child.Update"), (Strings{"Child.Update"}));
}

TEST_F(Lifecycle, InactiveObjectIsNotAwokenUntilActivated) {
    GameObject* go = GameObject::Create("Sleeper");
    // Deactivated before the component is added, since AddComponent on an active object would run
    // Awake and OnEnable at once.
    go->SetActive(false);
    go->AddComponent<Recorder>();
    world.StepFrames(2);
    EXPECT_TRUE(Journal().empty());
    go->SetActive(true);
    EXPECT_EQ(Journal(), (Strings{"Sleeper.Awake", "Sleeper.OnEnable"}));
    world.StepFrames(1);
    EXPECT_EQ(Only("Start"), (Strings{"Sleeper.Start"}));
}

TEST_F(Lifecycle, ParentDeactivationDisablesChildrenAndActivationReenablesWithoutSecondAwakeOrStart) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&parent->transform());
    child->AddComponent<Recorder>();
    world.StepFrames(1);
    Journal().clear();

    parent->SetActive(false);
    // activeSelf is the child's own flag and stays true; activeInHierarchy also takes the parents
    // into account. This is why reactivating the parent is enough to bring the child back.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(Journal(), (Strings{"Child.OnDisable"}));
    world.StepFrames(1);
    EXPECT_EQ(Only("Update"), Strings{});

    Journal().clear();
    parent->SetActive(true);
    world.StepFrames(1);
    EXPECT_EQ(Only("Child.Awake").size() + Only("Child.Start").size(), 0u);
    EXPECT_EQ(Only("Child.OnEnable").size(), 1u);
    EXPECT_EQ(Only("Child.Update").size(), 1u);
}

// The frame loop calls each callback only on classes that override it, in one execution order across them:
// an inherited override counts, also for a component made from its registered type.
TEST_F(Lifecycle, FrameCallbacksReachEveryOverrideInExecutionOrder) {
    const TypeInfo* type = RegisterComponent<InheritsLate>("InheritsLate");
    GameObject::Create("Recorder")->AddComponent<Recorder>();
    GameObject::Create("Late")->AddComponent<LateOnly>();
    GameObject::Create("Inherited")->AddComponent(type->createComponent(), type->executionOrder);
    GameObject::Create("First")->AddComponent<OrderedRecorder<-100>>();
    world.StepFrames(1);
    // The leading dot keeps LateUpdate lines out. Late and Inherited are absent since their
    // classes override no Update.
    EXPECT_EQ(Only(".Update"), (Strings{"First.Update", "Recorder.Update"}));
    EXPECT_EQ(Only("LateUpdate"), (Strings{"First.LateUpdate", "Inherited.LateUpdate", "Recorder.LateUpdate",
                                           "Late.LateUpdate"}));

    // Turned off in one list, a component leaves the others too.
    world.Find("Recorder")->GetComponent<Recorder>()->SetEnabled(false);
    Journal().clear();
    world.StepFrames(1);
    EXPECT_EQ(Only(".Update"), (Strings{"First.Update"}));
    EXPECT_EQ(Only("LateUpdate"), (Strings{"First.LateUpdate", "Inherited.LateUpdate", "Late.LateUpdate"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdatesAndNoStartUntilEnabled) {
    GameObject* go = GameObject::Create("Go");
    auto* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    // The component was already woken and enabled by AddComponent, so switching it off adds an
    // OnDisable. Its Start stays pending through the disabled frames and runs in the first frame
    // after enabling.
    EXPECT_EQ(Journal(), (Strings{"Go.Awake", "Go.OnEnable", "Go.OnDisable"}));
    EXPECT_FALSE(r->isActiveAndEnabled());
    world.StepFrames(2);
    EXPECT_EQ(Only("Start").size() + Only("Update").size(), 0u);
    r->SetEnabled(true);
    world.StepFrames(1);
    EXPECT_EQ(Only("Start"), (Strings{"Go.Start"}));
}

TEST_F(Lifecycle, DestroyMarksAtOnceAndCallsDisableAndDestroyAtTheEndOfTheStep) {
    GameObject* go = GameObject::Create("Victim");
    auto* r = go->AddComponent<Recorder>();
    Ref<GameObject> goRef(go);
    Ref<Recorder> ref(r);
    GameObject* killer = GameObject::Create("Killer");
    auto* k = killer->AddComponent<Recorder>();
    // Destroy takes effect in two steps. The handles to the object and to its component turn false
    // and searches skip them within the call, so FindObjectOfType can find just the killer; the
    // callbacks and the removal follow at the end of the step.
    k->onUpdate = [&](Recorder&) {
        Destroy(go);
        EXPECT_FALSE(goRef);
        EXPECT_FALSE(ref);
        EXPECT_EQ(FindObjectOfType<Recorder>(), k);
        // Not inside the caller's stack.
        EXPECT_TRUE(Only("Victim.OnDisable").empty());
    };
    world.StepFrames(1);
    EXPECT_EQ(Only("Victim.OnD"), (Strings{"Victim.OnDisable", "Victim.OnDestroy"}));
    EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST_F(Lifecycle, DestroyFromInsideOwnDisableIsSafe) {
    GameObject* go = GameObject::Create("Self");
    auto* r = go->AddComponent<Recorder>();
    // Runs inside SetActive(false), so the object is queued for destruction while it is still
    // being switched off. OnDisable is expected just once: at the end of the step the component is
    // already disabled and gets OnDestroy alone.
    r->onDisable = [](Recorder& self) { Destroy(&self.gameObject()); };
    go->SetActive(false);
    world.StepFrames(1);
    EXPECT_EQ(Only("Self.OnD"), (Strings{"Self.OnDisable", "Self.OnDestroy"}));
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(Lifecycle, DestroyRunsInQueueOrderAndASubtreeDisablesAllBeforeDestroyingAny) {
    GameObject* parent = GameObject::Create("P");
    parent->AddComponent<Recorder>();
    GameObject* child = GameObject::Create("C");
    child->transform().SetParent(&parent->transform());
    child->AddComponent<Recorder>();
    Destroy(child); // queued first, then swallowed by its parent's destruction
    Destroy(parent);
    world.StepFrames(1);
    // The child has its own place in the queue, ahead of the parent, so it completes both
    // callbacks before P begins.
    EXPECT_EQ(Only(".OnD"), (Strings{"C.OnDisable", "C.OnDestroy", "P.OnDisable", "P.OnDestroy"}));
    EXPECT_EQ(world.ObjectCount(), 0u);

    GameObject* p2 = GameObject::Create("P2");
    p2->AddComponent<Recorder>();
    GameObject* c2 = GameObject::Create("C2");
    c2->transform().SetParent(&p2->transform());
    c2->AddComponent<Recorder>();
    Journal().clear();
    Destroy(p2);
    world.StepFrames(1);
    // With the parent alone in the queue the subtree is taken in two passes, parent before child
    // in each: first OnDisable for both objects, then OnDestroy for both. During OnDisable neither
    // object has had its OnDestroy yet.
    EXPECT_EQ(Only(".OnD"), (Strings{"P2.OnDisable", "C2.OnDisable", "P2.OnDestroy", "C2.OnDestroy"}));
}

// The world's end switches everything off before anything goes, the last made first, whatever order the
// world keeps its objects in: a component stopping then still finds the ones made before it alive and enabled.
TEST_F(Lifecycle, TheWorldsEndSwitchesObjectsOffLastMadeFirstWhileTheEarlierOnesStillExist) {
    // GameObject::Create takes no world, and the objects made below land in this newer one rather
    // than in the fixture's.
    auto ending = std::make_unique<World>();
    ending->UseSteppedClock();
    Ref<Recorder> save(GameObject::Create("Save")->AddComponent<Recorder>());
    GameObject* gone = GameObject::Create("Gone");
    Recorder* panel = GameObject::Create("Panel")->AddComponent<Recorder>();
    GameObject::Create("Late")->AddComponent<Recorder>();
    // Creation gives Save, Gone, Panel, Late. Once Late fills the gap the list reads Save, Late,
    // Panel, and walking it backwards would switch Panel off before Late. The expected order is
    // Late, Panel, Save, so the age of the objects has to decide.
    Destroy(gone); // the latest object takes the destroyed one's place in the world's list
    ending->StepFrames(1);
    bool saveEnabledWhenThePanelStopped = false;
    panel->onDisable = [&](Recorder&) { saveEnabledWhenThePanelStopped = save && save->isActiveAndEnabled(); };
    Journal().clear();
    ending.reset();
    EXPECT_EQ(Only(".OnDisable"), (Strings{"Late.OnDisable", "Panel.OnDisable", "Save.OnDisable"}));
    EXPECT_TRUE(saveEnabledWhenThePanelStopped);
}

TEST_F(Lifecycle, DestroyedComponentLeavesItsObjectAlive) {
    GameObject* go = GameObject::Create("Holder");
    auto* r = go->AddComponent<Recorder>();
    Destroy(r);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    world.StepFrames(1);
    EXPECT_EQ(Only("Holder.OnD"), (Strings{"Holder.OnDisable", "Holder.OnDestroy"}));
    EXPECT_EQ(go->Components().size(), 1u); // the transform
    engine::LogCapture log;
    // A transform is not destroyed by itself: the request ends in one logged error, which the
    // capture above picks up.
    Destroy(&go->transform());
    EXPECT_EQ(log.Count(LogLevel::Error, "transform"), 1);
}

// An interface a component implements, listed first so that its pointer is not the component's address.
class IPingable {
public:
    virtual ~IPingable() = default;
    virtual void Ping() = 0;
};
class Pingable final : public IPingable, public Recorder {
public:
    void Ping() override {}
};

TEST_F(Lifecycle, DestroyThroughAnInterfaceHandleDestroysTheComponentBehindIt) {
    GameObject* go = GameObject::Create("Holder");
    auto* pingable = go->AddComponent<Pingable>();
    // With two base classes the cast moves the pointer to the IPingable part, and the handle is
    // made from that address. Destroy therefore has to get from the interface to the component,
    // and not to its whole object.
    const Ref<IPingable> ref(static_cast<IPingable*>(pingable));
    ASSERT_TRUE(ref);
    Destroy(ref);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Pingable>(), nullptr);
    world.StepFrames(1);
    EXPECT_EQ(Only("Holder.OnD"), (Strings{"Holder.OnDisable", "Holder.OnDestroy"}));
    EXPECT_FALSE(go->IsDestroyed()) << "only the component goes";
    Destroy(ref); // a dead handle destroys nothing
    EXPECT_FALSE(go->IsDestroyed());
}

TEST_F(Lifecycle, UnloadKeepsKeepAcrossSceneObjects) {
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<Recorder>();
    world.DontDestroyOnLoad(keeper);
    GameObject::Create("Local")->AddComponent<Recorder>();
    world.UnloadActiveScene();
    // Both callbacks have run when UnloadActiveScene returns; unlike Destroy, it needs no
    // StepFrames first.
    EXPECT_EQ(Only(".OnD"), (Strings{"Local.OnDisable", "Local.OnDestroy"}));
    EXPECT_EQ(world.ObjectCount(), 1u);
    EXPECT_EQ(world.Find("Keeper"), keeper);
}

class PauseListener : public Component {
public:
    std::vector<std::string> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
};

TEST_F(Lifecycle, ApplicationNoticesArriveAtTheStartOfTheNextFrameInOrder) {
    auto* listener = GameObject::Create("L")->AddComponent<PauseListener>();
    world.PostApplicationFocus(false);
    world.PostApplicationPause(true);
    EXPECT_TRUE(listener->heard.empty());
    world.StepFrames(1);
    EXPECT_EQ(listener->heard, (Strings{"blur", "pause"}));
}

TEST_F(Lifecycle, FindAndSearchesRespectInactiveFlag) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A");
    a->transform().SetParent(&root->transform());
    GameObject* b = GameObject::Create("B");
    b->transform().SetParent(&a->transform());
    GameObject* c = GameObject::Create("C");
    c->transform().SetParent(&root->transform());
    auto* ra = a->AddComponent<Recorder>();
    auto* rb = b->AddComponent<Recorder>();
    auto* rc = c->AddComponent<Recorder>();
    // Switches off B as well, which sits below A, so C holds the one recorder still active. With
    // inactive ones included the results come depth first: A, then B under it, then C.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{rc}));
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true), (std::vector<Recorder*>{ra, rb, rc}));
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rc);
    // The search upwards starts at B itself. Without the flag B and A are skipped as inactive and
    // Root has no recorder, so it ends in null; with the flag it stops at B's own.
    EXPECT_EQ(b->GetComponentInParent<Recorder>(), nullptr);
    EXPECT_EQ(b->GetComponentInParent<Recorder>(true), rb);
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 3u);
}

} // namespace
