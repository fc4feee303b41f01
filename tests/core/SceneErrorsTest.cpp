/*
 * Loads faulty scene text and checks the diagnostics it leaves, both in the collected messages and
 * in the log. The first test takes a table of scenes with one mistake each through the same world,
 * so it also shows that a failed load does not disturb the next. The second puts many mistakes
 * into one scene and checks that stored messages are capped while the count goes on.
 */
#include "SceneTestTypes.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using namespace scene_test;

using SceneErrors = SceneTest;

// Each kind of mistake in a scene file gives one error line naming the file and position, the object
// path, the component and the field where there is one; nothing of the scene is left alive.
TEST_F(SceneErrors, EachMistakeIsOneClearErrorAndNothingIsBuilt) {
    // The message is searched for as a substring, so a case may leave out the position or object
    // path when another case already covers it.
    struct Case {
        const char* name;
        const char* scene;
        const char* message;
    };
    const Case cases[] = {
        {"truncated", "{\"objects\": [\n  {\"name\": \"A\"", "inline.json:2:15: malformed JSON"},
        {"duplicate key", "{\"objects\": [\n  {\"name\": \"A\", \"name\": \"B\"}]}",
         "inline.json:2:17: malformed JSON: duplicate key \"name\""},
        {"not a scene", "[]", "inline.json:1:1: expected an object with \"objects\""},
        {"unknown top key", R"({"objects": [], "lights": []})", "inline.json:1:17: unknown key 'lights'"},
        {"unknown object key", "{\"objects\": [\n  {\"name\": \"A\",\n   \"activ\": false}]}",
         "inline.json:3:4: object 'A': unknown key 'activ'"},
        {"unknown component", "{\"objects\": [{\"name\": \"A\", \"children\": [{\"name\": \"B\",\n \"components\": [{\"type\": \"Boen\"}]}]}]}",
         "inline.json:2:26: object 'A/B', component 'Boen': unknown component type 'Boen'"},
        {"abstract or missing type", R"({"objects": [{"name": "A", "components": [{"fields": {}}]}]})",
         "object 'A': a component needs \"type\""},
        {"fields inline", R"({"objects": [{"name": "A", "components": [{"type": "Bone", "_type": 1}]}]})",
         "field values go under \"fields\""},
        {"unknown field",
         "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Bone\", \"fields\": {\n    \"_fractureForce\": 1}}]}]}",
         "inline.json:2:5: object 'A', component 'Bone', field '_fractureForce': unknown field"},
        {"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Bone", "fields": {"_type": true}}]}]})",
         "component 'Bone', field '_type': expected one of Skull, RibCage, ArmBone, LegBone, got boolean true"},
        {"dangling reference",
         R"({"objects": [{"name": "A", "components": [{"type": "Bone", "fields": {"_partner": "ghost"}}]}]})",
         "field '_partner': dangling reference: no object or component has local id 'ghost' in this file"},
        {"reference of the wrong class",
         R"({"objects": [{"name": "A", "components": [{"type": "Gate", "id": 7}, {"type": "Bone", "fields": {"_partner": 7}}]}]})",
         "field '_partner': local id '7' is a 'Gate', not a 'Bone'"},
        {"object without the component",
         R"({"objects": [{"name": "A", "id": "a"}, {"name": "B", "components": [{"type": "Bone", "fields": {"_partner": "a"}}]}]})",
         "object 'A' (local id 'a') has no 'Bone' component"},
        {"duplicate id", R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
         "object 'B': local id 'x' is used twice in this file"},
        {"bad layer", R"({"objects": [{"name": "A", "layer": 40}]})", "object 'A': integer 40 is out of range"},
        {"unknown layer", R"({"objects": [{"name": "A", "layer": "Lava"}]})", "unknown layer name string \"Lava\""},
        {"unknown transform",
         R"({"objects": [{"name": "A", "transform": {"type": "Skew"}}]})", "object 'A': unknown transform type 'Skew'"},
        {"bad transform value", R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})",
         "object 'A', transform 'Transform', field 'position': expected an array [x, y, z], got an array of 2"},
        {"missing asset", R"({"objects": [{"name": "A", "components": [{"type": "Gate", "fields": {"_material": "materials/Nope.json"}}]}]})",
         "field '_material': asset 'materials/Nope.json' not found"},
        {"asset of the wrong class",
         R"({"objects": [{"name": "A", "components": [{"type": "AllFields", "fields": {"_material": "links/ChainB.json"}}]}]})",
         "field '_material': asset 'links/ChainB.json' is a 'LinkedAsset', not the kind this needs"},
        {"unknown method", R"({"objects": [{"name": "A", "components": [{"type": "Gate", "id": "g", "fields": {"_onClick": [{"target": "g", "method": "Close"}]}}]}]})",
         "field '_onClick[0]': unknown method 'Close' on 'A' (Gate)"},
        {"children not a list", R"({"objects": [{"name": "A", "children": {"name": "B"}}]})",
         "object 'A': expected an array of child objects, got an object"},
    };
    for (const Case& c : cases) {
        // Adds the case name to each failure below, since all cases share the same assertions.
        SCOPED_TRACE(c.name);
        // Created anew for each case, so the error count below covers this load alone.
        LogCapture capture;
        // Compared with the count after the load, so the check does not assume an empty world.
        const size_t before = world.ObjectCount();
        EXPECT_TRUE(LoadInline(c.scene).empty());
        // Has to be an ASSERT because the next line reads the first message. If it fails with
        // messages present there are at least two, so index 1 exists and shows the unexpected
        // extra one. The list must also start empty for each load, or messages of earlier cases
        // would add up.
        ASSERT_EQ(diagnostics.Messages().size(), 1u) << (diagnostics.Messages().empty() ? "" : diagnostics.Messages()[1]);
        EXPECT_NE(diagnostics.Messages()[0].find(c.message), std::string::npos) << diagnostics.Messages()[0];
        EXPECT_EQ(capture.Count(LogLevel::Error), 1);
        // Nothing may be found by name right after the failure, even before a frame has run.
        EXPECT_EQ(world.Find("A"), nullptr);
        // A frame passes before the recount, so objects that are only removed during a step are
        // not taken for leftovers.
        world.StepFrames(1);
        EXPECT_EQ(world.ObjectCount(), before);
    }
}

TEST_F(SceneErrors, SeveralMistakesAreAllReportedUpToALimit) {
    LogCapture capture;
    std::string objects;
    // Builds 30 objects with one unknown component type each. The comma goes before each object
    // but the first, which keeps the JSON well formed, so the errors come from the components and
    // not from the parser.
    for (int i = 0; i < 30; ++i)
        objects += std::string(i ? "," : "") + R"({"name": "A", "components": [{"type": "Nope"}]})";
    EXPECT_TRUE(LoadInline(R"({"objects": [)" + objects + "]}").empty());
    // Count includes the errors that were not stored, so it reaches 30 while the message list
    // stops at kMaxErrors. The limit has to be below 30 for this test to show anything.
    EXPECT_EQ(diagnostics.Count(), 30);
    EXPECT_EQ(diagnostics.Messages().size(), static_cast<size_t>(LoadDiagnostics::kMaxErrors));
    // The log must say that errors were held back, or the capped list would look complete.
    EXPECT_TRUE(capture.Contains("further errors of this load are not shown"));
}

} // namespace
