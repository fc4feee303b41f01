/*
 * Checks how a reward is worked out from bone, ragdoll and level, and how money enters and leaves
 * the wallet. The fixture puts an economy into the saved world; tests change the progress data and
 * then ask the economy, which reads the same data. Adding and spending write to the wallet first
 * and then announce the change. The last two tests do without the fixture: one has no save layer,
 * the other calls the rounding function directly.
 */
#include "GameFixture.h"

#include "game/Economy/EconomyManager.h"
#include "game/Economy/MoneyMath.h"

#include <limits>

namespace {

using namespace Tumblewick;
using game_tests::SavedGameTest;

class Economy : public SavedGameTest {
protected:
    // The base class is constructed first, so the world that receives the new object already
    // exists.
    Economy() { economy = engine::GameObject::Create("Economy")->AddComponent<EconomyManager>(); }
    EconomyManager* economy = nullptr;
    PlayerProgressData& progress() { return *save->PlayerData; }
};

TEST_F(Economy, RewardFollowsRagdollMultipliersAndRoundsHalvesToEven) {
    struct Case {
        BoneType bone;
        int32_t ragdoll;
        int32_t expected;
    };
    // Indices outside the table use its nearest end: 42 pays the same 800 as 5, and -4 the same
    // 100 as 0. The rib cage's base of 80 at index 3 is multiplied by 4, giving 320.
    const Case cases[] = {
        {BoneType::Skull, 0, 100},  {BoneType::Skull, 1, 100},   {BoneType::Skull, 2, 200},
        {BoneType::Skull, 5, 800},  {BoneType::Skull, 42, 800},  {BoneType::RibCage, 3, 320},
        {BoneType::Skull, -4, 100}, {BoneType::LegBone, 4, 420}, {BoneType::ArmBone, 0, 60},
    };
    for (const Case& c : cases) {
        progress().SetCurrentRagdollIndex(c.ragdoll);
        EXPECT_EQ(economy->ComputeReward(c.bone), c.expected) << BoneTypeName(c.bone) << " on " << c.ragdoll;
    }
    progress().SetCurrentRagdollIndex(0);
    economy->_baseRewardSkull = 5;
    // 2.5 becomes 2 and 3.5 becomes 4. Rounding halves upwards would give 3 for the first, and
    // truncating would give 3 for the second, so the pair rules out both.
    economy->_globalRewardMultiplier = 0.5f; // 2.5
    EXPECT_EQ(economy->ComputeReward(BoneType::Skull), 2);
    economy->_baseRewardSkull = 7; // 3.5
    EXPECT_EQ(economy->ComputeReward(BoneType::Skull), 4);
    // The product is now -7; a reward never goes below 0 here.
    economy->_globalRewardMultiplier = -1.0f;
    EXPECT_EQ(economy->ComputeReward(BoneType::Skull), 0);
}

TEST_F(Economy, PerLevelListReplacesTheBaseRewardAndClampsTheLevel) {
    economy->_skullRewardsByLevel = {10, 20, -30};
    // Levels past the end use the last entry and -1 uses the first. The last entry, -30, is raised
    // to 0.
    for (auto [level, expected] : {std::pair{0, 10}, {1, 20}, {2, 0}, {3, 0}, {99, 0}, {-1, 10}}) {
        progress().SetSkull(level);
        EXPECT_EQ(economy->ComputeReward(BoneType::Skull), expected) << "level " << level;
    }
    // A positive last entry shows that level 7 really reads it; the zeros above could also have
    // come from a missing entry.
    economy->_skullRewardsByLevel = {10, 20, 30};
    progress().SetSkull(7);
    EXPECT_EQ(economy->ComputeReward(BoneType::Skull), 30);
}

TEST_F(Economy, AddMoneyIsExactAndSaturates) {
    struct Case {
        int32_t wallet, amount, expected;
    };
    // 16777216 is 2^24, where a 32-bit float can no longer tell neighbouring integers apart, so
    // the added 1 would be lost in float arithmetic. 2147483000 + 1000 passes the int32 maximum of
    // 2147483647 and stops there. Zero and negative amounts change nothing.
    const Case cases[] = {
        {16777216, 1, 16777217},
        {2147483000, 1000, std::numeric_limits<int32_t>::max()},
        {10, 0, 10},
        {10, -5, 10},
    };
    for (const Case& c : cases) {
        progress().SetWallet(c.wallet);
        economy->AddMoney(c.amount);
        EXPECT_EQ(progress().Wallet(), c.expected) << c.wallet << " + " << c.amount;
    }
    EXPECT_EQ(SaturatingAdd(std::numeric_limits<int32_t>::min(), -1), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(SaturatingAdd(0, std::numeric_limits<int64_t>::max()), std::numeric_limits<int32_t>::max());
}

TEST_F(Economy, EventsOfAddAndSpendComeInOrderAndOnlyWhenMoneyMoves) {
    std::vector<std::string> events;
    // Three separate events write to one list, which makes their order relative to each other
    // visible.
    progress().WalletChanged.Add([&](int32_t w) { events.push_back("wallet " + std::to_string(w)); });
    progress().DataChanged.Add([&] { events.push_back("data"); });
    economy->MoneyChanged.Add([&](int64_t m) { events.push_back("money " + std::to_string(m)); });

    economy->AddMoney(0);
    EXPECT_TRUE(events.empty());
    economy->AddMoney(30);
    EXPECT_EQ(events, (std::vector<std::string>{"wallet 30", "data", "money 30"}));
    events.clear();
    EXPECT_FALSE(economy->TrySpend(31));
    EXPECT_FALSE(economy->TrySpend(-1));
    EXPECT_TRUE(events.empty());
    // Spending zero succeeds and raises all three events, unlike AddMoney(0), which raises none.
    EXPECT_TRUE(economy->TrySpend(0));
    EXPECT_EQ(events, (std::vector<std::string>{"wallet 30", "data", "money 30"}));
    EXPECT_TRUE(economy->TrySpend(30));
    EXPECT_EQ(progress().Wallet(), 0);
    // Spending saved the wallet.
    EXPECT_EQ(nlohmann::json::parse(StoredText("PlayerData"))["Wallet"], 0);
}

// Money falls back to the starting amount, yet even 1 out of 500 cannot be spent, as there is no
// wallet to take it from. Rewards can still be computed.
TEST(EconomyWithoutSaveLayer, UsesStartingMoneyAndRefusesToMoveMoney) {
    engine::World world;
    auto* economy = engine::GameObject::Create("Economy")->AddComponent<EconomyManager>();
    economy->_startingMoney = 500;
    EXPECT_EQ(economy->Money(), 500);
    economy->AddMoney(10);
    EXPECT_FALSE(economy->TrySpend(1));
    EXPECT_EQ(economy->ComputeReward(BoneType::RibCage), 80);
}

// Ties go to the even neighbour on both sides of zero, values beyond int32 stop at its limits, and
// NaN, which fails every range comparison, gives 0.
TEST(RoundProduct, HalvesToEvenAndSaturates) {
    EXPECT_EQ(RoundProductToInt32(0.5f), 0);
    EXPECT_EQ(RoundProductToInt32(1.5f), 2);
    EXPECT_EQ(RoundProductToInt32(-2.5f), -2);
    EXPECT_EQ(RoundProductToInt32(3e9f), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(RoundProductToInt32(-3e9f), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(RoundProductToInt32(std::numeric_limits<float>::quiet_NaN()), 0);
}

} // namespace
