/*
 * Checks the ragdoll material assets, the tier colour table and the catalogue that finds materials
 * by id, partly on the asset files in the source tree and partly on objects built in code. Tests
 * on the GameAssets fixture rely on its constructor having registered the game's types and set the
 * asset root before anything is loaded. The catalogue test builds its scene from inline text,
 * which lets it choose the order of the entries and leave a slot null.
 */
#include "GameFixture.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/LoadDiagnostics.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Texture2D.h"
#include "game/GameTypes.h"
#include "game/RagDoll/Materials/DefaultMaterial.h"
#include "game/RagDoll/Materials/FrogMaterial.h"
#include "game/RagDoll/Materials/GlassMaterial.h"
#include "game/RagDoll/Materials/MaterialColorsByTier.h"
#include "game/RagDoll/Materials/RagdollMaterialsHolder.h"
#include "game/RagDoll/Materials/RubberMaterial.h"
#include "game/RagDoll/Materials/RunTotalMultiplierMaterial.h"
#include "game/RagDoll/Materials/TitaniumMaterial.h"

#include <typeinfo>

namespace {

using namespace Tumblewick;

class GameAssets : public ::testing::Test {
protected:
    GameAssets() {
        RegisterGameTypes();
        assets().SetRoot(std::string(TW_SOURCE_DIR) + "/assets");
    }
    static engine::AssetDatabase& assets() { return engine::AssetDatabase::Current(); }
    engine::World world;
};

TEST_F(GameAssets, TheSevenMaterialKindsLoadWithTheirIdsAndRules) {
    struct Case {
        const char* file;
        int id;
        // Held by reference because std::type_info cannot be copied; the objects typeid refers to
        // live until the program ends.
        const std::type_info& kind;
    };
    const Case cases[] = {
        {"materials/Default.json", 0, typeid(DefaultMaterial)}, {"materials/Glass.json", 1, typeid(GlassMaterial)},
        {"materials/Rubber.json", 2, typeid(RubberMaterial)},   {"materials/Frog.json", 3, typeid(FrogMaterial)},
        {"materials/Titanium.json", 4, typeid(TitaniumMaterial)}, {"materials/Gold.json", 5, typeid(GoldMaterial)},
        {"materials/Diamond.json", 6, typeid(DiamondMaterial)},
    };
    for (const Case& c : cases) {
        auto material = assets().Load<RagdollMaterial>(c.file);
        // Fatal on purpose: the lines below dereference the material, so a failed load has to end
        // the test here.
        ASSERT_TRUE(material) << c.file;
        EXPECT_EQ(material->Id(), c.id) << c.file;
        // The load asks for the base class, but typeid of the dereferenced object gives its
        // dynamic type. This catches a file that loads with the right id as the wrong kind of
        // material.
        EXPECT_EQ(typeid(*material), c.kind) << c.file;
        EXPECT_FALSE(material->MaterialName().empty());
        ASSERT_NE(material->Icon(), nullptr) << c.file; // the material panel's card picture
        EXPECT_EQ(material->Icon()->width(), 16) << c.file;
    }
    auto gold = assets().Load<GoldMaterial>("materials/Gold.json");
    EXPECT_FLOAT_EQ(gold->SessionEndMultiplier(), 3.0f);
    EXPECT_FLOAT_EQ(assets().Load<DiamondMaterial>("materials/Diamond.json")->SessionEndMultiplier(), 8.0f);
    EXPECT_EQ(assets().Load<RagdollMaterial>("materials/Titanium.json")->GetTier(), Tier::Mythical);
    // Looks and physics come from their own assets, shared by every material that names them.
    EXPECT_EQ(gold->VisualMaterial()->Name(), "Gold");
    EXPECT_FLOAT_EQ(gold->VisualMaterial()->color().r, 1.0f);
    auto rubber = assets().Load<RagdollMaterial>("materials/Rubber.json");
    ASSERT_TRUE(rubber->PhysicsMaterial());
    EXPECT_FLOAT_EQ(rubber->PhysicsMaterial()->bounciness(), 0.85f);
    // Null is a valid answer here: a material need not have a physics asset, so users of
    // PhysicsMaterial() must allow for it.
    EXPECT_EQ(assets().Load<RagdollMaterial>("materials/Glass.json")->PhysicsMaterial(), nullptr);
}

TEST_F(GameAssets, AMissingMaterialAssetIsNamedInTheError) {
    engine::LogCapture log;
    std::string error;
    // TryLoad hands back an empty result and puts the reason in the string, so the caller can tell
    // which asset was absent.
    auto missing = assets().TryLoad<RagdollMaterial>("materials/NoSuch.json", error);
    EXPECT_FALSE(missing);
    EXPECT_NE(error.find("NoSuch"), std::string::npos);
}

TEST_F(GameAssets, TierColoursClampAndFillInAlpha) {
    auto table = assets().Load<MaterialColorsByTier>("materials/MaterialColorsByTier.json");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->_color.size(), 8u);

    MaterialColorsByTier t;
    // With two entries the last valid index is 1, so a higher tier gets the green one. An alpha of
    // 0 in an entry counts as not set, which makes that entry serve for the alpha checks too.
    t._color = {{1, 0, 0, 1}, {0, 1, 0, 0}};
    t._fallbackColor = {1, 1, 1, 0.5f};
    EXPECT_EQ(t.GetColor(Tier::Transcendent).g, 1.0f); // beyond the table: the last entry
    EXPECT_EQ(t.GetColor(Tier::Transcendent).a, 0.5f); // its alpha 0 takes the fallback's
    t._fallbackColor.a = 0.0f;
    // Entry and fallback both have alpha 0 now, and the colour still comes out opaque rather than
    // invisible.
    EXPECT_EQ(t.GetColor(Tier::Uncommon).a, 1.0f);
    // With no entries there is no last one to clamp to. The fallback's alpha is still 0 from
    // above, so the final default of 1 has to apply on this path as well.
    t._color.clear();
    EXPECT_EQ(t.GetColor(Tier::Rare).a, 1.0f);
}

TEST_F(GameAssets, CatalogueLooksUpByIdAndTheRebuildPlacesReportsDuplicatesAndGaps) {
    engine::LoadDiagnostics diagnostics;
    auto scene = engine::SceneLoader::ReadText(
        "Catalogue.json", R"({"objects": [{"name": "Materials", "components": [{"type": "RagdollMaterialsHolder",
            "fields": {"_materials": ["materials/Default.json", "materials/Gold.json", "materials/Diamond.json",
                                      null, "materials/Glass.json"]}}]}]})",
        assets(), diagnostics);
    ASSERT_TRUE(scene);
    std::vector<engine::GameObject*> roots;
    ASSERT_TRUE(engine::SceneLoader::Build(*scene, assets(), diagnostics, &roots));
    auto* holder = roots[0]->GetComponent<RagdollMaterialsHolder>();
    // Before the rebuild the list stands as the scene gave it: five slots, with null at 3. Gold
    // has id 5 but sits in slot 1, so GetById(5) finds nothing. Lookup goes by position, and ids
    // agree with positions only once RebuildFromIds has run.
    EXPECT_EQ(holder->Count(), 5);
    EXPECT_EQ(holder->GetById(-1), nullptr);
    EXPECT_EQ(holder->GetById(5), nullptr);
    EXPECT_EQ(holder->GetById(3), nullptr);

    engine::LogCapture log;
    holder->RebuildFromIds();
    // Ids 0, 5, 6 and 1: length 7, gaps at 2, 3 and 4.
    EXPECT_EQ(holder->Count(), 7);
    EXPECT_EQ(holder->GetById(5)->MaterialName(), "Gold");
    EXPECT_EQ(holder->GetById(1)->MaterialName(), "Glass");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Gap detected"), 3);

    // After the rebuild Gold sits at index 5, so this appends the same material again as an eighth
    // element. Both claimants of the id are named in the error, hence Gold twice.
    holder->_materials->push_back(holder->GetAll()[5]); // a second id 5
    log.Clear();
    holder->RebuildFromIds();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Duplicate id=5 for materials: Gold, Gold"), 1);

    // A holder that was never given a list must count as empty instead of failing.
    RagdollMaterialsHolder empty;
    EXPECT_EQ(empty.Count(), 0);
}

// The objects are constructed directly and no asset is read, so these numbers are the classes' own
// defaults. Changing a value in a JSON file does not affect this test.
TEST(MaterialKinds, DefaultsMatchTheDesignOfNewAssets) {
    GlassMaterial glass;
    EXPECT_FLOAT_EQ(glass.FirstHitMultiplier(), 5.0f);
    EXPECT_EQ(glass.BoostedHitsCount(), 1);
    FrogMaterial frog;
    EXPECT_EQ(frog.JumpInterval(), 5);
    EXPECT_FLOAT_EQ(frog.JumpForce(), 10.0f);
    TitaniumMaterial ti;
    EXPECT_FLOAT_EQ(ti.FractureThresholdMultiplier(), 1.5f);
    EXPECT_FLOAT_EQ(ti.MinImpulseMultiplier(), 1.2f);
    EXPECT_FLOAT_EQ(ti.MinNormalSpeedMultiplier(), 1.1f);
    EXPECT_FLOAT_EQ(ti.MinNormalRatioMultiplier(), 1.0f);
}

} // namespace
