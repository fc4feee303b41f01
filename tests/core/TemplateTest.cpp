/*
 * Instantiates templates by pose, by parent, from a component during a frame and through a data
 * asset, and checks that each instance is complete and independent. Templates come from the asset
 * database or, in one test, straight from a parsed document. Pointer comparisons separate what
 * instances share, such as the template and its assets, from what each must own, such as its bones
 * and field values. The journal shows when instances wake and start.
 */
#include "SceneTestTypes.h"

#include "engine/core/JsonDocument.h"
#include "engine/core/JsonTemplate.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using namespace scene_test;
using testing_support::Journal;
using Strings = std::vector<std::string>;

// Gives the tests one way to fetch the crate template. Repeated calls return the same object from
// the asset database, which the pointer comparisons with Crate().get() rely on.
class Templates : public SceneTest {
protected:
    std::shared_ptr<const JsonTemplate> Crate() { return assets().Load<JsonTemplate>("templates/Crate.json"); }
};

TEST_F(Templates, InstantiateAtAPoseBuildsTheWholeHierarchyWithItsOwnReferences) {
    auto crate = Crate();
    ASSERT_NE(crate, nullptr);
    GameObject* parent = GameObject::Create("Shelf");
    parent->transform().SetPosition(Vector3(10, 0, 0));
    // Creating and moving the parent comes before this clear, so the exact journal comparison at
    // the end covers the two instances and nothing else.
    Journal().clear();
    GameObject* a = Instantiate(*crate, Vector3(1, 2, 3), Quaternion::Euler(0, 90, 0), &parent->transform());
    GameObject* b = Instantiate(*crate, &parent->transform());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->Name(), "Crate");
    EXPECT_EQ(a->transform().parent(), &parent->transform());
    // The pose is in world space although a parent is given: read as local values, it would put
    // the crate at (11, 2, 3) under a parent at x 10.
    EXPECT_EQ(a->transform().position(), Vector3(1, 2, 3));
    EXPECT_EQ(a->transform().localScale(), Vector3(0.5f, 0.5f, 0.5f));
    // Without a pose the file's local values stand, under the parent.
    EXPECT_EQ(b->transform().position(), Vector3(10, 0, 0));
    EXPECT_EQ(b->transform().GetChild(0)->localPosition(), Vector3(0, 1, 0));

    for (GameObject* root : {a, b}) {
        auto* rootBone = root->GetComponent<Bone>();
        auto* lidBone = root->transform().GetChild(0)->gameObject().GetComponent<Bone>();
        ASSERT_NE(rootBone, nullptr);
        ASSERT_NE(lidBone, nullptr);
        EXPECT_EQ(rootBone->_owner.Get(), root);
        EXPECT_EQ(rootBone->_partner.Get(), lidBone) << "references stay inside their own instance";
        EXPECT_EQ(lidBone->_partner.Get(), rootBone);
        // The root wakes before its lid, yet it already finds its partner by name, so references
        // are set before the first Awake of the instance.
        EXPECT_EQ(rootBone->partnerSeenInAwake, "Lid");
    }
    // Each component is enabled right after its own Awake, before the next one wakes. There is no
    // Start, since no frame is stepped.
    EXPECT_EQ(Journal(), (Strings{"Crate.Awake", "Crate.OnEnable", "Lid.Awake", "Lid.OnEnable", "Crate.Awake",
                                  "Crate.OnEnable", "Lid.Awake", "Lid.OnEnable"}));
}

// A template's values are decoded by its first instance and written into the next ones: every instance
// gets its own copy of them (changing one changes no other, nor later instances), and its own references.
TEST_F(Templates, EveryInstanceGetsItsOwnCopyOfTheFilesValues) {
    std::string error;
    auto document = JsonDocument::Parse("inline-template.json", R"({"root": {"name": "Box", "id": "box",
        "transform": {"position": [1, 2, 3]},
        "components": [{"type": "AllFields", "fields": {"_label": "file", "_prices": [1, 2, 3],
            "_tuning": {"_labels": ["a"]}, "_owner": "box", "_material": "materials/Stone.json"}}]}})",
                                        error);
    ASSERT_NE(document, nullptr) << error;
    LoadDiagnostics loaded;
    // The template is built from the parsed document without going through a file, while the asset
    // database is still passed in to resolve the material.
    auto box = JsonTemplate::FromDocument(document, assets(), loaded);
    ASSERT_NE(box, nullptr);
    std::vector<AllFields*> made;
    for (int i = 0; i < 3; ++i) {
        GameObject* root = Instantiate(*box, nullptr);
        ASSERT_NE(root, nullptr);
        made.push_back(root->GetComponent<AllFields>());
        // The one before changes what it was given; the next instance must not see it.
        made.back()->_prices.push_back(99);
        made.back()->_tuning._labels[0] = "changed";
        made.back()->_label = "changed";
        root->transform().SetPosition({0, 0, 0});
    }
    // Instance 0 is left out because it serves as the reference for the shared material. All
    // changes were made before this loop, so a list shared by the three instances would hold 99
    // three times instead of once.
    for (size_t i = 1; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        AllFields& f = *made[i];
        EXPECT_EQ(f._prices, (std::vector<int32_t>{1, 2, 3, 99}));
        EXPECT_EQ(f._tuning._labels, (Strings{"changed"}));
        EXPECT_EQ(f._owner.Get(), &f.gameObject()) << "its own root, not the first instance's";
        EXPECT_EQ(f._material.Get(), made[0]->_material.Get()) << "assets are shared";
        EXPECT_NE(f._material.Get(), nullptr);
    }
    // This instance is not modified, so it shows what the template still holds after the changes
    // to the first three, including the root position that was set to zero on each of them.
    GameObject* fresh = Instantiate(*box, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->transform().position(), Vector3(1, 2, 3));
    EXPECT_EQ(fresh->GetComponent<AllFields>()->_prices, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(fresh->GetComponent<AllFields>()->_label, "file");
}

TEST_F(Templates, AComponentSpawnsFromItsSceneTemplateReferenceDuringAFrame) {
    std::vector<GameObject*> roots;
    ASSERT_TRUE(SceneLoader::LoadAdditive("scenes/Level.json", &roots));
    auto* gate = roots[0]->GetComponent<Gate>();
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(gate->_spawn);
    EXPECT_EQ(gate->_spawn.Get(), Crate().get()) << "the scene and the database share one template";
    // The first frame gets the scene's own Start calls out of the way; with the clear below, the
    // Start entries counted later belong to the second frame.
    world.StepFrames(1);
    gate->spawnOnNextUpdate = 2;
    Journal().clear();
    world.StepFrames(1);
    ASSERT_EQ(gate->spawned.size(), 2u);
    for (GameObject* crate : gate->spawned) {
        ASSERT_NE(crate, nullptr);
        EXPECT_EQ(crate->transform().parent(), &roots[0]->transform());
        // The gate's root is the parent, and the position is compared in world space.
        EXPECT_EQ(crate->transform().position(), Vector3(0, 0, 5));
    }
    // Spawned during Update: awake at once, started at the next phase boundary of the same frame.
    EXPECT_EQ(Only("Crate.Start").size(), 2u);
    EXPECT_EQ(Only("Lid.Start").size(), 2u);
}

TEST_F(Templates, ABrokenTemplateFailsEveryReferenceToIt) {
    LogCapture capture;
    auto roots = LoadInline(R"({"objects": [{"name": "Spawner", "components": [
        {"type": "Gate", "fields": {"_spawn": "templates/NoSuch.json"}}]}]})");
    EXPECT_TRUE(roots.empty());
    // The load fails as a whole, with one error that names both the field holding the reference
    // and the template that was not found.
    ASSERT_EQ(diagnostics.Messages().size(), 1u);
    EXPECT_NE(diagnostics.Messages()[0].find("field '_spawn': asset 'templates/NoSuch.json' not found"),
              std::string::npos)
        << diagnostics.Messages()[0];
}

} // namespace

namespace {

using namespace engine;
using namespace scene_test;

TEST_F(Templates, DataAssetsReferToTemplatesToo) {
    auto holder = assets().Load<LinkedAsset>("links/WithPrefab.json");
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(holder->_prefab);
    // The same pointer means that a template reached through a data asset is not loaded a second
    // time; both ways lead to one object in the database.
    EXPECT_EQ(holder->_prefab.Get(), Crate().get());
    GameObject* made = Instantiate(*holder->_prefab, Vector3(0, 3, 0), Quaternion::Identity());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform().position(), Vector3(0, 3, 0));
}

} // namespace
