/*
 * Places template instances in inline scenes and checks how overrides, references and nesting turn
 * out in the built objects. LoadInline returns the top-level objects, or none when something is
 * wrong, and BoneAt then reaches the inner components whose fields are compared. Expected values
 * tell which layer a field came from: the template, a template that places it, or the scene.
 * References are compared by pointer, so that a link into the wrong instance shows up. The failing
 * loads are checked through the fixture's diagnostics and the world's object count.
 */
#include "SceneTestTypes.h"

#include "engine/core/Transform.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using namespace scene_test;

using TemplateInstances = SceneTest;

// The path is relative to root and leaves out root's own name: "Lid" here is "Crate/Lid" in the
// JSON. An empty path means root itself. The result is null both when no object is at the path and
// when the object there has no Bone, so a null alone does not tell the two apart.
Bone* BoneAt(GameObject* root, const std::string& childPath = "") {
    Transform* t = childPath.empty() ? &root->transform() : root->transform().Find(childPath);
    return t ? t->gameObject().GetComponent<Bone>() : nullptr;
}

// The scene places two crates: the first renamed, posed and overridden (a field, a transform of an inner
// object and a reference out to the scene), the second as the template has it. A scene object refers
// into the first instance by its id and inner path.
TEST_F(TemplateInstances, OverridesChangeOneInstanceAndReferencesCrossItsBoundaryBothWays) {
    // Paths begin with the name the root has in the template file, so they say "Crate/Lid" even
    // though this instance is renamed Crate1. Door stands before crate1 in the text and refers to
    // it all the same, so references do not depend on the order of entries.
    auto roots = LoadInline(R"({"objects": [
      {"name": "Door", "components": [{"type": "Bone", "id": "doorBone",
          "fields": {"_partner": {"instance": "crate1", "path": "Crate/Lid"}, "_owner": "crate1"}}]},
      {"template": "templates/Crate.json", "id": "crate1", "name": "Crate1", "transform": {"position": [1, 2, 3]},
       "overrides": [
         {"path": "Crate/Lid", "component": "Bone", "fields": {"_fractureForceThreshold": 2.5, "_partner": "doorBone"}},
         {"path": "Crate/Lid", "component": "Transform", "fields": {"position": [0, 3, 0]}}]},
      {"template": "templates/Crate.json"}
    ]})");
    ASSERT_EQ(roots.size(), 3u) << (diagnostics.Messages().empty() ? "" : diagnostics.Messages()[0]);
    GameObject* door = roots[0];
    GameObject* crate1 = roots[1];
    GameObject* crate2 = roots[2];
    EXPECT_EQ(crate1->Name(), "Crate1");
    EXPECT_EQ(crate2->Name(), "Crate");
    // The instance's transform gives a position only; the scale checked next was left out and
    // stays at the template's 0.5.
    EXPECT_EQ(crate1->transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(crate1->transform().localScale(), Vector3(0.5f, 0.5f, 0.5f)) << "the template's own values stay";

    Bone* lid1 = BoneAt(crate1, "Lid");
    Bone* lid2 = BoneAt(crate2, "Lid");
    ASSERT_NE(lid1, nullptr);
    ASSERT_NE(lid2, nullptr);
    EXPECT_FLOAT_EQ(lid1->_fractureForceThreshold, 2.5f);
    EXPECT_EQ(lid1->_type, BoneKind::Skull) << "fields the override leaves out keep the template's values";
    EXPECT_EQ(lid1->transform().localPosition(), Vector3(0, 3, 0));
    EXPECT_EQ(lid1->_partner.Get(), door->GetComponent<Bone>()) << "an override refers to a scene object by id";
    // The name was stored while Awake ran, so the override and its reference to the scene were
    // already in place by then, not patched in afterwards.
    EXPECT_EQ(lid1->partnerSeenInAwake, "Door");
    EXPECT_EQ(BoneAt(crate1)->_partner.Get(), lid1) << "references inside the instance stay inside it";

    // The second crate has no overrides and shows the template's plain values: threshold 10 and a
    // lid at height 1. Had the first instance's overrides been written into the shared template,
    // 2.5 and 3 would appear here.
    EXPECT_FLOAT_EQ(lid2->_fractureForceThreshold, 10.0f);
    EXPECT_EQ(lid2->transform().localPosition(), Vector3(0, 1, 0));
    // The same reference in the template leads to a different object in each instance: this lid
    // points to its own crate's bone, while the first lid was redirected to Door.
    EXPECT_EQ(lid2->_partner.Get(), BoneAt(crate2));

    EXPECT_EQ(door->GetComponent<Bone>()->_partner.Get(), lid1);
    EXPECT_EQ(door->GetComponent<Bone>()->_owner.Get(), crate1) << "an instance's id names its root";
}

// Shelf.json places a crate and overrides its lid; the scene overrides the same lid through the nested
// instance, and its value wins where both set a field.
TEST_F(TemplateInstances, NestedTemplatesTakeOverridesAtEveryLevel) {
    // The path walks through both levels, from the shelf's root to the crate placed in it as
    // LowCrate and on to its lid. Inside a nested instance the path uses the name given there,
    // LowCrate, and not the template's Crate.
    auto roots = LoadInline(R"({"objects": [
      {"template": "templates/Shelf.json", "id": "shelf",
       "overrides": [{"path": "Shelf/LowCrate/Lid", "component": "Bone", "fields": {"_fractureForceThreshold": 7}}]},
      {"name": "Probe", "components": [{"type": "Bone", "fields": {"_partner": {"instance": "shelf", "path": "Shelf/LowCrate/Lid"}}}]}
    ]})");
    ASSERT_EQ(roots.size(), 2u) << (diagnostics.Messages().empty() ? "" : diagnostics.Messages()[0]);
    GameObject* shelf = roots[0];
    ASSERT_EQ(shelf->transform().childCount(), 2);
    EXPECT_EQ(shelf->transform().GetChild(0)->gameObject().Name(), "LowCrate");
    EXPECT_EQ(shelf->transform().GetChild(0)->localPosition(), Vector3(0, 0.5f, 0));
    Bone* lid = BoneAt(shelf, "LowCrate/Lid");
    ASSERT_NE(lid, nullptr);
    // Three layers set this threshold: 10 in the crate, 4 from the shelf and 7 from the scene. The
    // outermost one is applied last.
    EXPECT_FLOAT_EQ(lid->_fractureForceThreshold, 7.0f) << "the outer override wins";
    EXPECT_EQ(lid->_type, BoneKind::ArmBone) << "the shelf's own override stays where the scene sets nothing";
    // The shelf's reference and the one from Probe must reach the very lid that was overridden, so
    // overriding changes the component in place and does not put a new one beside it.
    EXPECT_EQ(BoneAt(shelf)->_partner.Get(), lid) << "the shelf refers into its own crate";
    EXPECT_EQ(roots[1]->GetComponent<Bone>()->_partner.Get(), lid);
}

// An instance may leave a component of the template out and put an inner object on another layer: the left-out
// component never gets a callback, references to it read as none, and the template's other instances keep it.
TEST_F(TemplateInstances, AnInstanceCanLeaveComponentsOutAndChangeLayers) {
    // Probe refers to "kept", which is declared after it. It also shows that removing the lid's
    // bone in one instance leaves references into the other instance valid.
    auto roots = LoadInline(R"({"objects": [
      {"template": "templates/Crate.json", "name": "Stripped", "overrides": [
         {"path": "Crate/Lid", "component": "Bone", "removed": true},
         {"path": "Crate/Lid", "layer": 5}]},
      {"name": "Probe", "components": [{"type": "Bone", "fields": {"_partner": {"instance": "kept", "path": "Crate/Lid"}}}]},
      {"template": "templates/Crate.json", "id": "kept", "name": "Kept"}
    ]})");
    ASSERT_EQ(roots.size(), 3u) << (diagnostics.Messages().empty() ? "" : diagnostics.Messages()[0]);
    // A frame is stepped first, so that a left-out component would have had its chance to start
    // and update before the checks.
    world.StepFrames(1);
    GameObject* stripped = roots[0];
    EXPECT_EQ(BoneAt(stripped, "Lid"), nullptr);
    EXPECT_FALSE(BoneAt(stripped)->_partner) << "the crate's reference to the left-out bone reads as none";
    EXPECT_EQ(BoneAt(stripped)->partnerSeenInAwake, "none");
    // The lid object itself is still there and took the new layer; only its Bone is gone. The
    // layer goes to the named object alone, which is why the root stays on 0.
    EXPECT_EQ(stripped->transform().Find("Lid")->gameObject().layer(), 5);
    EXPECT_EQ(stripped->layer(), 0);
    int lidAwakes = 0;
    // Whole entries are compared, so other calls and other names do not count. Two crates without
    // the removal would give 2; here the kept one gives 1.
    for (const std::string& line : testing_support::Journal())
        lidAwakes += line == "Lid.Awake";
    EXPECT_EQ(lidAwakes, 1) << "only the kept instance's lid bone woke";
    ASSERT_NE(BoneAt(roots[2], "Lid"), nullptr);
    EXPECT_EQ(roots[2]->transform().Find("Lid")->gameObject().layer(), 0);
}

// Each mistake in an instance is one error naming the file position, the instance and the path inside it;
// nothing is built.
TEST_F(TemplateInstances, EachMistakeNamesTheFilePositionInstanceAndPath) {
    struct Case {
        const char* name;
        const char* entry; // the instance, after a scene object "Door" (id "door")
        const char* message;
    };
    const Case cases[] = {
        {"unknown path", R"({"template": "templates/Crate.json", "name": "C1", "overrides": [
            {"path": "Crate/Lud", "component": "Bone", "fields": {}}]})",
         "inline.json:3:22: instance 'C1', object 'Crate/Lud': no object at path 'Crate/Lud' in "
         "'templates/Crate.json': 'Crate' holds 'Lid', not 'Lud'"},
        {"path without the root", R"({"template": "templates/Crate.json", "overrides": [
            {"path": "Lid", "component": "Bone", "fields": {}}]})",
         "the top of the file holds 'Crate', not 'Lid'"},
        {"component the object lacks", R"({"template": "templates/Crate.json", "name": "C1", "overrides": [
            {"path": "Crate/Lid", "component": "Gate", "fields": {}}]})",
         "inline.json:3:48: instance 'C1', object 'Crate/Lid', component 'Gate': the object has no 'Gate' component"},
        {"index beyond the components", R"({"template": "templates/Crate.json", "overrides": [
            {"path": "Crate/Lid", "component": "Bone", "index": 1, "fields": {}}]})",
         "the object has 1 'Bone' component; index 1 is out of range"},
        {"unknown component type", R"({"template": "templates/Crate.json", "overrides": [
            {"path": "Crate", "component": "Boen", "fields": {}}]})",
         "unknown component type 'Boen'"},
        {"unknown field", R"({"template": "templates/Crate.json", "name": "C1", "overrides": [
            {"path": "Crate/Lid", "component": "Bone", "fields": {"_fractureForce": 1}}]})",
         "inline.json:3:67: instance 'C1', object 'Crate/Lid', component 'Bone', field '_fractureForce': unknown field"},
        {"wrong type", R"({"template": "templates/Crate.json", "name": "C1", "overrides": [
            {"path": "Crate/Lid", "component": "Bone", "fields": {"_type": true}}]})",
         "instance 'C1', object 'Crate/Lid', component 'Bone', field '_type': expected one of Skull"},
        {"dangling scene reference", R"({"template": "templates/Crate.json", "overrides": [
            {"path": "Crate", "component": "Bone", "fields": {"_partner": "ghost"}}]})",
         "field '_partner': dangling reference: no object or component has local id 'ghost' in this file"},
        {"transform field", R"({"template": "templates/Crate.json", "name": "C1", "overrides": [
            {"path": "Crate/Lid", "component": "Transform", "fields": {"position": [1, 2]}}]})",
         "instance 'C1', object 'Crate/Lid', transform 'Transform', field 'position': expected an array [x, y, z]"},
        {"overridden twice", R"({"template": "templates/Crate.json", "overrides": [
            {"path": "Crate", "component": "Bone", "fields": {}}, {"path": "Crate", "component": "Bone", "fields": {}}]})",
         "this component is overridden a second time"},
        {"no fields", R"({"template": "templates/Crate.json", "overrides": [{"path": "Crate", "component": "Bone"}]})",
         "an override needs \"fields\""},
        {"removed with fields", R"({"template": "templates/Crate.json", "overrides": [
            {"path": "Crate", "component": "Bone", "removed": true, "fields": {}}]})",
         "a removed component takes no field values"},
        {"removed false", R"({"template": "templates/Crate.json", "overrides": [
            {"path": "Crate", "component": "Bone", "removed": false}]})",
         "\"removed\" takes true, got boolean false"},
        {"removed transform", R"({"template": "templates/Crate.json", "overrides": [
            {"path": "Crate", "component": "Transform", "removed": true}]})",
         "an object keeps its transform; it cannot be removed"},
        {"layer with a component", R"({"template": "templates/Crate.json", "overrides": [
            {"path": "Crate", "component": "Bone", "layer": 3}]})",
         "a layer override changes the object only"},
        {"unknown layer", R"({"template": "templates/Crate.json", "name": "C1", "overrides": [
            {"path": "Crate/Lid", "layer": "Nowhere"}]})",
         "instance 'C1', object 'Crate/Lid': unknown layer name string \"Nowhere\""},
        {"unknown instance key", R"({"template": "templates/Crate.json", "overide": []})",
         "object 'Crate': unknown key 'overide' (a template instance has template, id, name"},
        {"transform kind", R"({"template": "templates/Crate.json", "transform": {"type": "PanelTransform"}})",
         "an instance keeps the transform kind of its template's root"},
        {"missing template", R"({"template": "templates/NoSuch.json"})",
         "inline.json:2:16: object '<unnamed>': asset 'templates/NoSuch.json' not found"},
        {"scene reference into a bad path", R"({"template": "templates/Crate.json", "id": "c"},
            {"name": "P", "components": [{"type": "Bone", "fields": {"_partner": {"instance": "c", "path": "Crate/Nope"}}}]})",
         "object 'P', component 'Bone', field '_partner': no object at path 'Crate/Nope'"},
        {"reference into an object that is no instance", R"({"name": "P", "components": [{"type": "Bone",
            "fields": {"_partner": {"instance": "door", "path": "Door"}}}]})",
         "local id 'door' is not a template instance"},
        {"reference with an unknown key", R"({"template": "templates/Crate.json", "id": "c"},
            {"name": "P", "components": [{"type": "Bone", "fields": {"_partner": {"instance": "c", "path": "Crate", "at": 1}}}]})",
         "unknown key 'at' (a reference into an instance has instance, path)"},
        {"parent below the top", R"({"name": "P", "children": [{"name": "Q", "parent": "door"}]})",
         "object 'P/Q': only an object at the top of a scene takes a \"parent\""},
        {"parent inside itself", R"({"template": "templates/Crate.json", "id": "c", "parent": {"instance": "c", "path": "Crate/Lid"}})",
         "object 'Crate': an object cannot be placed under itself or its own child"},
    };
    // Each row is loaded into the same world, so a row that left an object behind would raise the
    // count for those after it; the count is therefore compared with its value just before the
    // load.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        const size_t before = world.ObjectCount();
        // The entry is pasted into the array after Door, so it may hold two objects joined by a
        // comma, as the rows that refer from P into instance "c" do. Two spaces after the line
        // break set the entry's starting column.
        EXPECT_TRUE(LoadInline(std::string("{\"objects\": [{\"name\": \"Door\", \"id\": \"door\"},\n  ") + c.entry + "]}")
                        .empty());
        // A single message is required even where the mistake touches several objects, and the
        // count starts afresh with each load. This has to be an ASSERT, because the next check
        // indexes the first message.
        ASSERT_EQ(diagnostics.Messages().size(), 1u)
            << (diagnostics.Messages().size() > 1 ? diagnostics.Messages()[1] : "no error");
        EXPECT_NE(diagnostics.Messages()[0].find(c.message), std::string::npos) << diagnostics.Messages()[0];
        // Door is valid on its own, so its absence shows that one bad entry stops the whole scene
        // and not just that entry.
        EXPECT_EQ(world.Find("Door"), nullptr);
        world.StepFrames(1);
        EXPECT_EQ(world.ObjectCount(), before);
    }
}

// A template that places another placing the first is refused with the chain, and so is every use of it.
TEST_F(TemplateInstances, ACycleOfTemplatesIsRefused) {
    // The capture must exist before the load, because the chain of templates is reported in the
    // log and not in the scene's diagnostics.
    LogCapture capture;
    EXPECT_TRUE(LoadInline(R"({"objects": [{"template": "templates/CycleA.json"}]})").empty());
    EXPECT_TRUE(capture.Contains("asset 'templates/CycleA.json' refers back to itself: templates/CycleA.json -> "
                                 "templates/CycleB.json -> templates/CycleA.json"));
    // The scene itself reports one error, at the place that uses the template: in 1:27 the column
    // is that of the opening quote of the path. It says that the template failed, while the log
    // says why.
    ASSERT_EQ(diagnostics.Messages().size(), 1u);
    EXPECT_NE(diagnostics.Messages()[0].find("inline.json:1:27: object '<unnamed>': template 'templates/CycleA.json' failed to load"),
              std::string::npos)
        << diagnostics.Messages()[0];
    EXPECT_EQ(world.ObjectCount(), 0u);
}

// Instantiating at run time a template that places others builds the whole nest with its overrides.
TEST_F(TemplateInstances, InstantiateBuildsNestedInstances) {
    // Here the template is loaded as an asset and instantiated directly, with no scene around it,
    // so the values below come from the two template levels alone.
    auto shelf = assets().Load<JsonTemplate>("templates/Shelf.json");
    ASSERT_NE(shelf, nullptr);
    GameObject* made = Instantiate(*shelf, Vector3(0, 0, 4), Quaternion::Identity());
    ASSERT_NE(made, nullptr);
    Bone* lid = BoneAt(made, "LowCrate/Lid");
    ASSERT_NE(lid, nullptr);
    EXPECT_EQ(lid->_type, BoneKind::ArmBone);
    // The crate's own value is 10; 4 is what the shelf's override sets, and no scene override
    // replaces it here.
    EXPECT_FLOAT_EQ(lid->_fractureForceThreshold, 4.0f);
    EXPECT_EQ(BoneAt(made)->_partner.Get(), lid);
    // The pose puts the shelf at z 4. LowCrate sits at height 0.5 in it, and the lid's local
    // height of 1 is halved by the crate's scale of 0.5, so the world height is 0.5 + 0.5 = 1.
    EXPECT_EQ(lid->transform().position(), Vector3(0, 1, 4));
}

} // namespace

namespace {

using namespace engine;
using namespace scene_test;
using Strings = std::vector<std::string>;

// Instances and joined files are built in the scene's one creation batch: an early class inside an
// instance wakes before the scene's own objects, and already sees what its override points it at.
TEST_F(TemplateInstances, InstancesWakeInTheScenesExecutionOrderWithTheirReferencesSet) {
    // First precedes the Sentry instance in the file, so plain file order would wake it first. The
    // EarlyBone class on the instance has to turn that round.
    auto roots = LoadInline(R"({"objects": [
      {"name": "First", "components": [{"type": "Bone", "id": "first"}]},
      {"template": "templates/Sentry.json", "overrides": [{"path": "Sentry", "component": "EarlyBone", "fields": {"_partner": "first"}}]}
    ]})");
    ASSERT_EQ(roots.size(), 2u) << (diagnostics.Messages().empty() ? "" : diagnostics.Messages()[0]);
    EXPECT_EQ(Only("Awake"), (Strings{"Sentry.Awake", "First.Awake"}));
    // First has not woken yet when Sentry's Awake reads its partner. That works only because all
    // objects are created and their references set before the first Awake of the batch.
    EXPECT_EQ(roots[1]->GetComponent<EarlyBone>()->partnerSeenInAwake, "First");
}

} // namespace
