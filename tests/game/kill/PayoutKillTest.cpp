#include "engine/storage/SaveFile.h"
#include "tests/common/KillableChild.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <random>
#include <set>
#include <thread>

namespace {

using Json = nlohmann::json;

Json Stored(engine::SaveFile& save, const char* key) {
    const std::string* text = save.LoadText(key);
    return text ? Json::parse(*text) : Json();
}

// The owned list in the form the progress record stores its map: ragdoll index -> flags.
std::map<std::string, std::set<int>> OwnedFromList(const Json& list) {
    std::map<std::string, std::set<int>> owned;
    for (const Json& entry : list)
        for (int index : entry["OwnedIndices"])
            owned[std::to_string(entry["RagdollIndex"].get<int>())].insert(index);
    return owned;
}

std::map<std::string, std::set<int>> OwnedFromRecord(const Json& record) {
    std::map<std::string, std::set<int>> owned;
    for (const auto& [ragdoll, flags] : record["OwnedMaterialsByRagdoll"].items())
        for (size_t i = 0; i < flags.size(); ++i)
            if (flags[i].get<bool>())
                owned[ragdoll].insert(static_cast<int>(i));
    return owned;
}

// The game killed with SIGKILL in the middle of winning materials and taking payouts, over and over: every
// reopen finds the wallet equal to the lifetime total (nothing else spends or earns here), the owned list
// equal to the progress record's own map, and no acknowledged payout lost.
TEST(PayoutKill, WalletTotalAndMaterialListsAlwaysAgreeAfterSigkill) {
    constexpr int kRounds = 120;
    game_tests::ScratchDataDir dir;
    std::mt19937 random(20240611u);
    int lastAcknowledged = 0;
    int roundsWithPayouts = 0;
    for (int round = 0; round < kRounds; ++round) {
        test_common::KillableChild game(TW_PAYOUT_KILL_WRITER, {dir.Path().string()});
        ASSERT_TRUE(game.WaitReady(random() % 3)) << "round " << round;
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
        std::vector<int64_t> wallets = game.Kill();
        if (!wallets.empty()) {
            ++roundsWithPayouts;
            lastAcknowledged = static_cast<int>(wallets.back());
        }

        auto save = engine::SaveFile::Open(dir.Path());
        Json progress = Stored(*save, "PlayerData");
        ASSERT_TRUE(progress.is_object()) << "round " << round;
        ASSERT_EQ(progress["Wallet"], progress["TotalMoney"]) << "round " << round;
        ASSERT_GE(progress["Wallet"].get<int>(), lastAcknowledged) << "round " << round;
        ASSERT_EQ(OwnedFromList(Stored(*save, "OwnedMaterialsByRagdoll")), OwnedFromRecord(progress))
            << "round " << round;
    }
    EXPECT_GT(roundsWithPayouts, kRounds / 2);
}

} // namespace
