/*
 * Exercises loading of JSON data assets, from the kind named in the file to the object handed back
 * or the errors logged. The first tests read the prepared asset root and check class choice,
 * sharing between scene and direct loads, links between assets and path rules. The later ones
 * point the same asset store at a scratch directory, write faulty files there and compare the
 * logged text. Loaded objects and failures are both remembered by the store, so tests that reuse a
 * file name have to clear it first.
 */
#include "SceneTestTypes.h"

#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TextAsset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace engine;
using namespace scene_test;

using DataAssets = SceneTest;

TEST_F(DataAssets, KindPicksTheSubclassAndTheAssetIsLoadedOnceAndShared) {
    std::vector<GameObject*> roots;
    ASSERT_TRUE(SceneLoader::LoadAdditive("scenes/Level.json", &roots));
    // Counted after the scene load and before the direct one, so an unchanged count shows that
    // Glass came from the store and was not parsed again.
    const size_t loaded = assets().LoadedCount();
    auto glass = assets().Load<TestMaterial>("materials/Glass.json");
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(assets().LoadedCount(), loaded) << "the scene already loaded it";
    EXPECT_EQ(roots[0]->GetComponent<Gate>()->_material.Get(), glass.get());

    // The request named only the base class. The cast shows that the file's kind decided which
    // subclass was built.
    auto* asGlass = dynamic_cast<const GlassLikeMaterial*>(glass.get());
    ASSERT_NE(asGlass, nullptr);
    EXPECT_TRUE(asGlass->loadedHookRan);
    EXPECT_EQ(glass->Name(), "Glass");
    EXPECT_EQ(glass->AssetPath(), "materials/Glass.json");
    EXPECT_EQ(glass->_id, 2);
    EXPECT_EQ(glass->_tier, Tier::Rare);
    EXPECT_FLOAT_EQ(asGlass->_firstHitMultiplier, 5.0f) << "left out: the class default";
    // The subclass behaviour, through the base.
    EXPECT_FLOAT_EQ(glass->FractureMultiplier(2), 7.5f);
    EXPECT_FLOAT_EQ(glass->FractureMultiplier(3), 1.5f);

    auto stone = assets().Load<TestMaterial>("materials/Stone.json");
    ASSERT_NE(stone, nullptr);
    EXPECT_NE(dynamic_cast<const PlainMaterial*>(stone.get()), nullptr);
    EXPECT_NE(stone->GetInstanceID(), glass->GetInstanceID());
}

TEST_F(DataAssets, AskingForTheWrongClassGivesNothing) {
    // Created before the load so that it is listening when the error is logged.
    LogCapture capture;
    EXPECT_EQ(assets().Load<PlainMaterial>("materials/Glass.json"), nullptr);
    EXPECT_TRUE(capture.Contains("asset 'materials/Glass.json' is a 'GlassLikeMaterial', not the kind this needs"));
}

TEST_F(DataAssets, ResourcesLoadByNameAndTextResourcesAreOneString) {
    auto obsidian = Resources::Load<TestMaterial>("Obsidian");
    ASSERT_NE(obsidian, nullptr);
    EXPECT_EQ(obsidian->_materialName, "Obsidian");
    EXPECT_EQ(obsidian->_tier, Tier::Divine);
    // Compares handles, not contents: a second load by name has to give the same object.
    EXPECT_EQ(Resources::Load<TestMaterial>("Obsidian"), obsidian);
    EXPECT_EQ(Resources::LoadText("Nicknames"), "Tumbler\nWobbleKing\nSirFlop\n");
    EXPECT_EQ(Resources::Load<TextAsset>("Nicknames")->Name(), "Nicknames");
    LogCapture capture;
    EXPECT_EQ(Resources::Load<TestMaterial>("Nothing"), nullptr);
    EXPECT_EQ(Resources::LoadText("Nothing"), "");
    // One error from each of the two failed lookups above, the object load and the text load.
    EXPECT_EQ(capture.Count(LogLevel::Error, "no resource named 'Nothing'"), 2);
}

TEST_F(DataAssets, AssetsReferToAssetsButACycleIsAnError) {
    auto a = assets().Load<LinkedAsset>("links/ChainA.json");
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->_next);
    EXPECT_EQ(a->_next->_value, 2);
    // ChainB, reached through ChainA's link, is the same object that a direct load returns, so
    // links go through the shared store too.
    EXPECT_EQ(a->_next.Get(), assets().Load<LinkedAsset>("links/ChainB.json").get());

    LogCapture capture;
    EXPECT_EQ(assets().Load<LinkedAsset>("links/LoopC.json"), nullptr);
    EXPECT_TRUE(capture.Contains("asset 'links/LoopC.json' refers back to itself"));
}

TEST_F(DataAssets, PathsCannotLeaveTheAssetRoot) {
    // Glass.json exists under materials, so the doubled slash, backslash and leading dot forms are
    // refused for their spelling and not because a file is absent.
    for (const char* path : {"../secret.json", "/etc/passwd", "materials/../../x.json", "materials//Glass.json",
                             "materials\\Glass.json", "./materials/Glass.json", "C:/x.json", ""}) {
        LogCapture capture;
        EXPECT_EQ(assets().Load<TestMaterial>(path), nullptr) << path;
        EXPECT_EQ(capture.Count(LogLevel::Error, "asset path"), 1) << path;
    }
}

// Error files live in a scratch asset root the test writes.
class BrokenAssets : public SceneTest {
protected:
    BrokenAssets() {
        // The seed and the running test's name go into the directory name, which keeps the tests
        // of this fixture out of each other's files.
        _root = std::filesystem::temp_directory_path() /
                ("tw_assets_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The base fixture is already constructed here, so its asset store can be redirected
        // before the test body runs.
        std::filesystem::create_directories(_root);
        assets().SetRoot(_root);
    }
    ~BrokenAssets() override { std::filesystem::remove_all(_root); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next load reads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(_root / name) << text; }

    std::filesystem::path _root;
};

TEST_F(BrokenAssets, EachProblemIsOneErrorNamingFileKindAndField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Positions are line and column, counted from 1, and point at the offending token. In the
    // first case the value "MarbleMaterial" opens at column 10; in the fourth the key "colour"
    // opens at column 27. The truncated file is reported at column 37, just past its last
    // character.
    const Case cases[] = {
        {R"({"kind": "MarbleMaterial"})", "a.json:1:10: unknown asset kind 'MarbleMaterial'"},
        {R"({"kind": "TestMaterial"})", "asset kind 'TestMaterial' is abstract"},
        {R"({"fields": {}})", "a.json:1:1: a data asset needs \"kind\""},
        {R"({"kind": "PlainMaterial", "colour": 1})", "a.json:1:27: unknown key 'colour'"},
        {R"({"kind": "PlainMaterial", "fields": {"_id": "two"}})",
         "a.json:1:45: asset kind 'PlainMaterial', field '_id': expected an integer, got string \"two\""},
        {R"({"kind": "PlainMaterial", "fields": {"_tier": "Legendary"}})", "field '_tier': unknown name"},
        {R"({"kind": "LinkedAsset", "fields": {"_holder": "door"}})",
         "field '_holder': a data asset cannot refer to scene objects"},
        {R"({"kind": "PlainMaterial", "fields": )", "a.json:1:37: malformed JSON"},
        {R"([1, 2])", "a.json:1:1: a data asset file holds an object"},
    };
    for (const Case& c : cases) {
        // Each case rewrites a.json. Without this the store could answer from the previous case's
        // remembered failure and not read the new text.
        assets().Clear();
        Write("a.json", c.text);
        LogCapture capture;
        EXPECT_EQ(assets().Load<DataAsset>("a.json"), nullptr) << c.text;
        // The asset's own error, then the summary from the caller.
        EXPECT_EQ(capture.Count(LogLevel::Error), 2) << c.text;
        EXPECT_TRUE(capture.Contains(c.message)) << c.text << "\n" << capture.Entries()[0].message;
    }
}

TEST_F(BrokenAssets, ABrokenAssetIsReportedOnceHoweverOftenItIsReferred) {
    Write("bad.json", R"({"kind": "PlainMaterial", "fields": {"_id": true}})");
    LogCapture capture;
    auto roots = LoadInline(R"({"objects": [
        {"name": "A", "components": [{"type": "Gate", "fields": {"_material": "bad.json"}}]},
        {"name": "B", "components": [{"type": "Gate", "fields": {"_material": "bad.json"}}]}]})");
    EXPECT_TRUE(roots.empty());
    // The parse error appears once because the failure is remembered, while each of the two
    // references still logs its own summary. One bad reference is enough to reject the scene,
    // hence no roots.
    EXPECT_EQ(capture.Count(LogLevel::Error, "bad.json:1:"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error, "asset 'bad.json' failed to load"), 2);
}

} // namespace
