/*
 * Checks how MaterialRouletteConfig cleans up the values a designer enters: the getters limit
 * them, while the fields keep what was written. The first tests set fields directly, the next one
 * loads JSON from a scratch directory through the asset database, and the last one loads the
 * config in the assets folder.
 */
#include "game/UI/MaterialRoulette/MaterialRouletteConfig.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using Tumblewick::MaterialRouletteConfig;

TEST(MaterialRouletteConfig, SpinCostClampsTheIndexAndReadsNegativeCostsAsZero) {
    MaterialRouletteConfig config;
    EXPECT_EQ(config.GetSpinCost(0), 0); // no costs at all
    config._spinCostByRagdollIndex = {100, 250, 600, -5};
    // The index is clamped first and the cost second: 7 becomes index 3, whose -5 then reads as 0,
    // while -2 becomes index 0 and costs 100.
    const std::pair<int32_t, int32_t> cases[] = {{-2, 100}, {0, 100}, {1, 250}, {2, 600}, {3, 0}, {7, 0}};
    for (auto [index, cost] : cases)
        EXPECT_EQ(config.GetSpinCost(index), cost) << "index " << index;
    config._spinCostByRagdollIndex = {100, 250, 600};
    EXPECT_EQ(config.GetSpinCost(7), 600);
}

TEST(MaterialRouletteConfig, RotationsNeverGoBelowZeroOrBelowEachOther) {
    struct Case {
        int32_t min, max, expectedMin, expectedMax;
    };
    // The minimum is raised to 0, then the maximum is raised to that minimum: {4, 2} gives 4 and
    // 4, and {-3, -1} gives 0 and 0.
    const Case cases[] = {{3, 5, 3, 5}, {4, 2, 4, 4}, {-1, 2, 0, 2}, {-3, -1, 0, 0}};
    for (const Case& c : cases) {
        MaterialRouletteConfig config;
        config._minFullRotations = c.min;
        config._maxFullRotations = c.max;
        EXPECT_EQ(config.MinFullRotations(), c.expectedMin) << c.min << ".." << c.max;
        EXPECT_EQ(config.MaxFullRotations(), c.expectedMax) << c.min << ".." << c.max;
    }
}

class RouletteConfigFile : public ::testing::Test {
protected:
    RouletteConfigFile() {
        // Loading finds the class by the "kind" name in the file, so the game's types have to be
        // registered before a test calls Load.
        Tumblewick::RegisterGameTypes();
        engine::AssetDatabase::Current().SetRoot(dir.Path());
    }
    void Write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Load reads it.
        std::ofstream(dir.Path() / name) << text;
    }
    engine::World world;
    game_tests::ScratchDataDir dir;
};

TEST_F(RouletteConfigFile, DesignerMinimumsHoldForTheTickDelays) {
    // 0.01 is below the smallest initial delay and -0.5 would shorten the delays, so both are
    // raised to their limits. The file names no tick clip, which leaves a null one.
    Write("Roulette.json", R"({"kind": "MaterialRouletteConfig", "fields": {
        "_spinCostByRagdollIndex": [10, 20], "_initialTickDelay": 0.01, "_tickDelayIncrease": -0.5,
        "_minFullRotations": 2, "_maxFullRotations": 6}})");
    auto config = engine::AssetDatabase::Current().Load<MaterialRouletteConfig>("Roulette.json");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->GetSpinCost(1), 20);
    EXPECT_FLOAT_EQ(config->InitialTickDelay(), MaterialRouletteConfig::MinInitialTickDelay);
    EXPECT_FLOAT_EQ(config->TickDelayIncrease(), 0.0f);
    EXPECT_EQ(config->MaxFullRotations(), 6);
    EXPECT_EQ(config->TickClip(), nullptr);
}

} // namespace

namespace {

TEST(ShippedRouletteConfig, LoadsWithASpinCostForEveryRagdoll) {
    Tumblewick::RegisterGameTypes();
    engine::World world;
    engine::AssetDatabase::Current().SetRoot(std::string(TW_SOURCE_DIR) + "/assets");
    auto config = engine::AssetDatabase::Current().Load<MaterialRouletteConfig>("materials/MaterialRouletteConfig.json");
    ASSERT_TRUE(config);
    // Checks the list itself, because GetSpinCost clamps its index: a list that is too short would
    // still return its last cost for ragdoll 5.
    ASSERT_EQ(config->_spinCostByRagdollIndex.size(), 6u);
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_GT(config->GetSpinCost(i), 0) << "ragdoll " << i;
    ASSERT_TRUE(config->TickClip());
    EXPECT_GT(config->TickClip()->length(), 0.0f);
}

} // namespace
