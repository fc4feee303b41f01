/*
 * Checks lists of method calls that scene data or code binds to objects and components, and that
 * Invoke later runs in order. Scene tests load JSON, some of it written inline, then either invoke
 * a Gate's _onClick and look at the effects, or expect the load to fail. A binding is resolved and
 * type-checked while the scene loads or while Add runs, so a wrong name or argument shows up as a
 * message there and not at the click.
 */
#include "SceneTestTypes.h"

#include "engine/core/SceneLoader.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using namespace scene_test;
using Strings = std::vector<std::string>;

using Bindings = SceneTest;

TEST_F(Bindings, ASceneClickListCallsItsTargetsWithTheirConstants) {
    std::vector<GameObject*> roots;
    ASSERT_TRUE(SceneLoader::LoadAdditive("scenes/Level.json", &roots));
    auto* gate = roots[0]->GetComponent<Gate>();
    ASSERT_EQ(gate->_onClick.Count(), 6u);
    gate->_onClick.Invoke();
    // The int 2 goes to the float method; "level" is an object id: its Gate has Show.
    EXPECT_EQ(gate->calls, (Strings{"Open", "SetLevel 3", "SetSpeed 2.000000", "Show Shop", "Toggle true", "Focus Arm"}));
}

TEST_F(Bindings, CallsToADestroyedTargetAreSkipped) {
    // The binding names "other" before the object that carries this id has been listed, so ids
    // have to be resolved after the whole object list is read.
    auto roots = LoadInline(R"({"objects": [
        {"name": "Button", "components": [{"type": "Gate", "id": "self",
            "fields": {"_onClick": [{"target": "other", "method": "Open"}, {"target": "self", "method": "Open"}]}}]},
        {"name": "Door", "components": [{"type": "Gate", "id": "other"}]}]})");
    ASSERT_EQ(roots.size(), 2u);
    auto* button = roots[0]->GetComponent<Gate>();
    auto* door = roots[1]->GetComponent<Gate>();
    // The first Invoke meets a door that is marked as destroyed but still awaits the end of the
    // step, the second one a door that has been removed. In both cases the list goes on to the
    // next call, so button records one more Open each time.
    Destroy(roots[1]);
    button->_onClick.Invoke();
    EXPECT_EQ(button->calls, (Strings{"Open"}));
    world.StepFrames(1);
    button->_onClick.Invoke();
    EXPECT_EQ(button->calls, (Strings{"Open", "Open"}));
    (void)door;
}

TEST_F(Bindings, AnUnresolvableCallFailsTheLoadAndLeavesNothingAlive) {
    struct Case {
        const char* call;
        const char* message;
    };
    // The id "door" names the Gate component, so a failed lookup reports its class; "doorObject"
    // names the game object, and the lookup then covers its components, as the second message
    // says.
    const Case cases[] = {
        {R"({"target": "door", "method": "Slam"})", "unknown method 'Slam' on 'Door' (Gate)"},
        {R"({"target": "doorObject", "method": "Slam"})", "unknown method 'Slam' on any component of 'Door'"},
        {R"({"target": "door", "method": "Open", "arg": 1})",
         "method 'Open' of 'Door' (Gate) takes no argument, the binding passes an int"},
        {R"({"target": "door", "method": "SetLevel", "arg": "high"})",
         "method 'SetLevel' of 'Door' (Gate) takes an int, the binding passes a string"},
        {R"({"target": "nowhere", "method": "Open"})", "dangling reference: no object or component has local id 'nowhere'"},
        {R"({"target": "door", "method": "Open", "extra": 1})", "unknown key 'extra'"},
        {R"({"target": "door"})", "a call needs a \"method\" name"},
        {R"({"target": "door", "method": "Focus", "arg": {"object": "ghost"}})", "no object or component has local id 'ghost'"},
        {R"({"target": "door", "method": "Focus", "arg": [1]})", "expected an int, float, string, bool or {\"object\": id}"},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        const size_t before = world.ObjectCount();
        auto roots = LoadInline(std::string(R"({"objects": [{"name": "Door", "id": "doorObject", "components": [
            {"type": "Gate", "id": "door", "fields": {"_onClick": [)") +
                                c.call + "]}}]}]}");
        EXPECT_TRUE(roots.empty()) << c.call;
        // Earlier cases in the loop have failed too, so a count of one also shows that messages do
        // not pile up from one LoadInline to the next.
        ASSERT_EQ(diagnostics.Messages().size(), 1u) << c.call;
        EXPECT_NE(diagnostics.Messages()[0].find(c.message), std::string::npos) << diagnostics.Messages()[0];
        EXPECT_NE(diagnostics.Messages()[0].find("object 'Door', component 'Gate', field '_onClick[0]'"),
                  std::string::npos)
            << diagnostics.Messages()[0];
        EXPECT_EQ(world.Find("Door"), nullptr);
        // Find already misses the door; the count is compared after a step because destroyed
        // objects are removed at its end.
        world.StepFrames(1);
        EXPECT_EQ(world.ObjectCount(), before);
    }
}

// A close button hides its panel and an open button shows it again and switches the panel's logic on.
TEST_F(Bindings, ButtonsSwitchObjectsOnAndOffAndSetComponentsEnabled) {
    auto roots = LoadInline(R"({"objects": [
        {"name": "Panel", "id": "panel", "components": [{"type": "Recorder", "id": "panelLogic", "enabled": false}]},
        {"name": "Close", "components": [{"type": "Gate", "fields": {"_onClick": [
            {"target": "panel", "method": "SetActive", "arg": false}]}}]},
        {"name": "Open", "components": [{"type": "Gate", "fields": {"_onClick": [
            {"target": "panel", "method": "SetActive", "arg": true},
            {"target": "panelLogic", "method": "SetEnabled", "arg": true},
            {"target": {"instance": "crate", "path": "Crate/Lid"}, "method": "SetActive", "arg": false}]}}]},
        {"template": "templates/Crate.json", "id": "crate"}]})");
    ASSERT_EQ(roots.size(), 4u) << (diagnostics.Messages().empty() ? "" : diagnostics.Messages()[0]);
    GameObject* panel = roots[0];
    auto* logic = panel->GetComponent<testing_support::Recorder>();
    roots[1]->GetComponent<Gate>()->_onClick.Invoke();
    EXPECT_FALSE(panel->activeSelf());
    testing_support::Journal().clear();
    // SetActive comes first in the list, but the component is still disabled then, so no OnEnable
    // follows; SetEnabled after it causes the single one expected below.
    roots[2]->GetComponent<Gate>()->_onClick.Invoke();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(logic->isActiveAndEnabled());
    EXPECT_EQ(Only("OnEnable"), (Strings{"Panel.OnEnable"}));
    // The binding's path starts with the instance's root, Crate/Lid, while Find starts below that
    // root and takes just Lid.
    EXPECT_FALSE(roots[3]->transform().Find("Lid")->gameObject().activeSelf()) << "an object inside an instance";
}

TEST_F(Bindings, SwitchBindingsAreCheckedAtLoad) {
    struct Case {
        const char* call;
        const char* message;
    };
    // An int 1 is refused where a bool is wanted, whereas an int is accepted for a float method
    // such as SetSpeed. SetActive belongs to game objects and SetEnabled to single components, so
    // the last two cases each aim one of them at the wrong kind of id.
    const Case cases[] = {
        {R"({"target": "doorObject", "method": "SetActive"})",
         "'SetActive' of 'Door' (game object) takes a bool, the binding passes no argument"},
        {R"({"target": "door", "method": "SetEnabled", "arg": 1})",
         "'SetEnabled' of 'Door' (Gate) takes a bool, the binding passes an int"},
        {R"({"target": "doorObject", "method": "SetEnabled", "arg": false})",
         "SetEnabled switches one component: name the component's id, not the object 'Door'"},
        {R"({"target": "door", "method": "SetActive", "arg": false})",
         "unknown method 'SetActive' on 'Door' (Gate) (SetActive switches a game object: name the object's id)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        LogCapture capture;
        EXPECT_TRUE(LoadInline(std::string(R"({"objects": [{"name": "Door", "id": "doorObject", "components": [
            {"type": "Gate", "id": "door", "fields": {"_onClick": [)") + c.call + "]}}]}]}")
                        .empty());
        ASSERT_EQ(diagnostics.Messages().size(), 1u);
        EXPECT_NE(diagnostics.Messages()[0].find("field '_onClick[0]': " + std::string(c.message)), std::string::npos)
            << diagnostics.Messages()[0];
        EXPECT_EQ(world.Find("Door"), nullptr);
    }
}

TEST_F(Bindings, CodeCanAddCallsWithTheSameChecks) {
    GameObject* go = GameObject::Create("Panel");
    auto* gate = go->AddComponent<Gate>();
    PersistentCallList list;
    EXPECT_TRUE(list.Add(*gate, "Show", std::string("Settings")));
    EXPECT_TRUE(list.Add(*gate, "SetSpeed", 4));
    LogCapture capture;
    EXPECT_FALSE(list.Add(*gate, "Hide"));
    EXPECT_TRUE(capture.Contains("unknown method 'Hide' on 'Panel' (Gate)"));
    // The refused Hide has left no entry behind: two calls run, in the order they were added, with
    // the int 4 turned into the float SetSpeed takes.
    list.Invoke();
    EXPECT_EQ(gate->calls, (Strings{"Show Settings", "SetSpeed 4.000000"}));
}

} // namespace
