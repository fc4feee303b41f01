/*
 * Loads scenes from inline JSON whose "scene" entries pull in further files, then checks the
 * object tree, the wake order and the error text that come out. LoadInline does the work, and the
 * tests read its returned roots, the fixture's diagnostics and world, and the journal that
 * components write their lifecycle calls to. The successful load compares pointers across file
 * boundaries, while the failing ones run from a table with one load per row.
 */
#include "SceneTestTypes.h"

#include "engine/core/Transform.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using namespace scene_test;
using testing_support::Journal;
using Strings = std::vector<std::string>;

using SceneFiles = SceneTest;

// A scene in three files: Props.json joins the root scene and places Crates.json. They share local ids,
// objects keep the order of the files, and top-level objects go under the parents they name.
TEST_F(SceneFiles, JoinedFilesShareIdsKeepTheirOrderAndGoUnderTheirParents) {
    // The id "lampBone" does not appear in this text; it comes from the joined file, so this
    // reference resolves only if ids are looked up across all joined files.
    auto roots = LoadInline(R"({"objects": [
      {"name": "Stage", "id": "stage", "components": [{"type": "Bone", "id": "stageBone", "fields": {"_partner": "lampBone"}}]},
      {"scene": "scenes/parts/Props.json"},
      {"name": "Sun", "components": [{"type": "Recorder"}]}
    ]})");
    // Three entries yield two roots, because the joined file's Lamp goes under Stage and so is not
    // returned at the top.
    ASSERT_EQ(roots.size(), 2u) << (diagnostics.Messages().empty() ? "" : diagnostics.Messages()[0]);
    EXPECT_EQ(roots[0]->Name(), "Stage");
    EXPECT_EQ(roots[1]->Name(), "Sun");
    Transform* lamp = roots[0]->transform().Find("Lamp");
    ASSERT_NE(lamp, nullptr);
    Transform* crate = lamp->Find("Crate");
    ASSERT_NE(crate, nullptr) << "an instance from a file two levels down, under an object of the file above";
    auto* stageBone = roots[0]->GetComponent<Bone>();
    auto* lampBone = lamp->gameObject().GetComponent<Bone>();
    EXPECT_EQ(stageBone->_partner.Get(), lampBone);
    EXPECT_EQ(lampBone->_partner.Get(), stageBone);
    EXPECT_EQ(crate->gameObject().GetComponent<Bone>()->_owner.Get(), roots[0]);
    // Objects wake parent first in file order, so everything the middle entry brought in wakes
    // between Stage and Sun.
    EXPECT_EQ(Only("Awake"), (Strings{"Stage.Awake", "Lamp.Awake", "Crate.Awake", "Lid.Awake", "Sun.Awake"}));
}

TEST_F(SceneFiles, MistakesInAJoinedFileNameThatFileAndCyclesAreRefused) {
    struct Case {
        const char* name;
        const char* entry;
        const char* message;
    };
    // Positions count from one, in the file that holds the mistake. For the missing file, the
    // wrapper text fills 13 columns, the entry's brace is at column 14 and its quoted path starts
    // at 24, hence 1:24. The cycle is reported in LoopB.json, whose entry closes the loop, with
    // the chain starting from the inline scene.
    const Case cases[] = {
        {"error inside the joined file", R"({"scene": "scenes/parts/Broken.json"})",
         "scenes/parts/Broken.json:4:61: object 'Broken', component 'Bone', field '_type': unknown name string "
         "\"Elbow\""},
        {"cycle", R"({"scene": "scenes/parts/LoopA.json"})",
         "scenes/parts/LoopB.json:4:16: scene files place each other in a cycle: inline.json -> "
         "scenes/parts/LoopA.json -> scenes/parts/LoopB.json -> scenes/parts/LoopA.json"},
        {"missing file", R"({"scene": "scenes/parts/Nope.json"})", "inline.json:1:24: asset 'scenes/parts/Nope.json' not found"},
        {"path outside the assets", R"({"scene": "../secret.json"})", "must not contain empty, '.' or '..' parts"},
        {"among children", R"({"name": "A", "children": [{"scene": "scenes/parts/Crates.json"}]})",
         "object 'A/GameObject': a scene file is placed among a scene's \"objects\" only"},
        {"more than a path", R"({"scene": "scenes/parts/Crates.json", "parent": "x"})",
         "unknown key 'parent' (a scene file's place in a scene has only \"scene\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        EXPECT_TRUE(LoadInline(std::string(R"({"objects": [)") + c.entry + "]}").empty());
        // Exactly one message per row means that a mistake sets off no follow-up errors; if it
        // does, the second message is the one printed.
        ASSERT_EQ(diagnostics.Messages().size(), 1u)
            << (diagnostics.Messages().size() > 1 ? diagnostics.Messages()[1] : "no error");
        EXPECT_NE(diagnostics.Messages()[0].find(c.message), std::string::npos) << diagnostics.Messages()[0];
        EXPECT_EQ(world.ObjectCount(), 0u);
    }
}

} // namespace
