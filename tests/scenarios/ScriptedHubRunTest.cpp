// Plays the shipped hub in the real executable, headless, from an input script, and reads the wallet back
// from the save file the run left behind.
#include "ScriptedHubRun.h"

#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using scenario_tests::FileText;
using scenario_tests::GameRun;
using scenario_tests::ScriptedHubRun;
using Tumblewick::PlayerProgressData;
using Tumblewick::SaveManager;

// The amounts of every line the pattern matches, in order (the pattern's first group).
std::vector<int32_t> Amounts(const std::string& output, const std::regex& line) {
    std::vector<int32_t> payouts;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator();
         ++it)
        payouts.push_back(std::stoi((*it)[1].str()));
    return payouts;
}

// The payouts the run flow applied, in order, as it reports each confirmation.
std::vector<int32_t> ConfirmedPayouts(const std::string& output) {
    static const std::regex line(
        R"(\[GameFlow\] Confirm results clicked\. Applying payout (-?\d+) and unpausing\.)");
    return Amounts(output, line);
}

// A player who already has money walks from the plaza up the gentle slope's walkway, steps over to the
// middle of the top and backs towards the lip until the puppet drops over it; the puppet tumbles down, the
// results screen opens and the script takes the run's money; then the same again from the plaza. The save
// file then holds the old balance plus exactly what the run flow reported paying.
TEST_F(ScriptedHubRun, TheWalletInTheSaveFileGrowsByTheConfirmedPayout) {
    constexpr int32_t kStartingWallet = 1234;
    {
        const std::unique_ptr<engine::SaveFile> file = engine::SaveFile::Open(dir);
        PlayerProgressData data;
        data.SetWallet(kStartingWallet);
        ASSERT_TRUE(file->Save(SaveManager::PlayerKey, data));
    }

    // 160 s at 60 frames a second: each run's results are up some 40 s after its walk begins; the script
    // takes them at 75 s and 155 s.
    const GameRun run = Play(std::string(TW_SOURCE_DIR) + "/tests/data/input/HubGentleRun.json", 160 * 60);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("error: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("SessionCommitted"), std::string::npos) << "no run was committed\n"
                                                                      << run.output;

    const std::vector<int32_t> payouts = ConfirmedPayouts(run.output);
    ASSERT_EQ(payouts.size(), 2u) << run.output;
    EXPECT_GT(payouts[0], 0) << "the first tumble earned nothing";
    EXPECT_GT(payouts[1], 0) << "the second tumble earned nothing";
    const std::optional<int32_t> wallet = StoredWallet();
    ASSERT_TRUE(wallet.has_value()) << "no progress record in " << dir;
    EXPECT_EQ(*wallet, kStartingWallet + payouts[0] + payouts[1]);
}

// A new player taps the AFK button (no tries yet: a rewarded ad refills ten and switches the mode on), then
// drops the puppet from the gentle slope once; from then on every run is paid silently and the puppet comes
// back to the AFK spawn point at the start zone, so runs follow one another by themselves. The save file holds
// exactly the paid amounts and one try less per paid run; no results screen opens. The ad SDK answers at once.
TEST_F(ScriptedHubRun, AfkModePaysRunsSilentlyAndSpendsOneTryEach) {
    // Headless, the ad SDK runs on the game's stepped clock: the rewarded ad has loaded by the tap however
    // loaded the machine is (a missing button would be an "error: " line).
    const GameRun run = Play(std::string(TW_SOURCE_DIR) + "/tests/data/input/HubAfkRuns.json", 200 * 60,
                             "TUMBLEWICK_ADS_LATENCY_SCALE=0 ");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("error: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("[KDIAG] [AFK] Rewarded success, +10 tries"), std::string::npos) << run.output;
    static const std::regex paidLine(R"(\[KDIAG\] \[AFK\] Payout (\d+)\. Wallet before)");
    const std::vector<int32_t> payouts = Amounts(run.output, paidLine);
    ASSERT_GE(payouts.size(), 3u) << "runs did not follow one another\n" << run.output;
    ASSERT_LE(payouts.size(), 10u);
    int32_t paid = 0;
    for (int32_t amount : payouts)
        paid += amount;
    EXPECT_GT(paid, 0);
    EXPECT_EQ(run.output.find("Pause & show results"), std::string::npos) << "a results screen opened";

    const std::optional<Progress> progress = StoredProgress();
    ASSERT_TRUE(progress.has_value()) << "no progress record in " << dir;
    EXPECT_EQ(progress->wallet, paid);
    EXPECT_EQ(progress->afkTries, 10 - static_cast<int32_t>(payouts.size()));
}

// The same seed and script, played by several copies of the game at once so the machine is loaded: every
// copy leaves the same save file and the same analytics and attribution records, byte for byte, because
// the SDK stand-ins run on the game's stepped clock, not the wall clock.
TEST_F(ScriptedHubRun, SameSeedAndScriptGiveTheSameFilesUnderLoad) {
    constexpr int kCopies = 6;
    std::string command;
    for (int copy = 0; copy < kCopies; ++copy) {
        const fs::path copyDir = dir / std::to_string(copy);
        command += "(" + std::string(TW_GAME_BINARY) + " --headless --seed 3 --frames " + std::to_string(160 * 60) +
                   " --data-dir " + copyDir.string() + " --input-script " + TW_SOURCE_DIR +
                   "/tests/data/input/HubGentleRun.json >" + (dir / ("run" + std::to_string(copy) + ".log")).string() +
                   " 2>&1; echo $? >" + (dir / ("status" + std::to_string(copy))).string() + ") & ";
    }
    ASSERT_EQ(std::system((command + "wait").c_str()), 0);
    for (int copy = 0; copy < kCopies; ++copy)
        ASSERT_EQ(FileText(dir / ("status" + std::to_string(copy))), "0\n")
            << FileText(dir / ("run" + std::to_string(copy) + ".log"));
    // The SDKs lived through the run's 160 s of game time, not the second or so it took: the banner
    // refreshed and paid (every 30 s), which the wall clock would never have reached.
    EXPECT_NE(FileText(dir / "0" / "attribution.jsonl").find("\"type\":\"ad_impression\""), std::string::npos);
    for (const char* file : {"save.db", "analytics.jsonl", "attribution.jsonl"}) {
        const std::string first = FileText(dir / "0" / file);
        EXPECT_FALSE(first.empty()) << file;
        for (int copy = 1; copy < kCopies; ++copy)
            EXPECT_TRUE(FileText(dir / std::to_string(copy) / file) == first) << file << " of copy " << copy;
    }
}

// The shop stands played by the executable from a save seeded by hand: walking right the puppet enters the
// skull stand, walking left the ragdoll stand; with too little money the save keeps every coin.
TEST_F(ScriptedHubRun, WalksIntoTheStandsBuyOnlyWhatTheWalletCovers) {
    struct Case {
        const char* script;
        int32_t wallet;
        int32_t skull, playerLevel, ragdollIndex, walletAfter;
    };
    const Case cases[] = {
        {"HubSkullStand.json", 1000, 1, 0, 0, 1000 - 150},
        {"HubRagdollStand.json", 1000, 0, 1, 1, 1000 - 500},
        {"HubSkullStand.json", 100, 0, 0, 0, 100},
        {"HubRagdollStand.json", 499, 0, 0, 0, 499},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.script) + " with " + std::to_string(c.wallet));
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_NO_FATAL_FAILURE(SeedWithSqlite(c.wallet));
        const GameRun run = Play(std::string(TW_SOURCE_DIR) + "/tests/data/input/" + c.script, 5 * 60);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("error: "), std::string::npos) << run.output;
        const std::optional<Progress> progress = StoredProgress();
        ASSERT_TRUE(progress.has_value()) << run.output;
        EXPECT_EQ(progress->skull, c.skull);
        EXPECT_EQ(progress->playerLevel, c.playerLevel);
        EXPECT_EQ(progress->ragdollIndex, c.ragdollIndex);
        EXPECT_EQ(progress->wallet, c.walletAfter);
    }
}


// The roulette stand played by the executable: the puppet walks back and left into the stand behind the start, which
// opens the roulette; Spin charges the full price of the first ragdoll and, once the strip has landed, the
// won material is owned and in use; the half-price spin (the desktop ad closes by itself) charges half and
// wins a second one. The same seed (Play passes one) wins the same materials.
TEST_F(ScriptedHubRun, TheRouletteChargesItsPricesAndGivesTheWonMaterial) {
    std::vector<bool> firstOwned;
    int32_t firstSelected = -1;
    for (int copy = 0; copy < 2; ++copy) {
        SCOPED_TRACE("copy " + std::to_string(copy));
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_NO_FATAL_FAILURE(SeedWithSqlite(1000));
        const GameRun run = Play(std::string(TW_SOURCE_DIR) + "/tests/data/input/HubRoulette.json", 45 * 60,
                                 "TUMBLEWICK_ADS_LATENCY_SCALE=0 ");
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("error: "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("material_roulette_half_spin"), std::string::npos) << run.output;

        const std::unique_ptr<engine::SaveFile> file = engine::SaveFile::Open(dir);
        PlayerProgressData data;
        ASSERT_TRUE(file->Load(SaveManager::PlayerKey, data));
        EXPECT_EQ(data.Wallet(), 1000 - 300 - 150);
        ASSERT_TRUE(data.OwnedMaterialsByRagdoll().has_value() && data.SelectedMaterialByRagdoll().has_value());
        const std::vector<bool> owned = data.OwnedMaterialsByRagdoll()->at(0).value_or(std::vector<bool>{});
        const int32_t selected = data.SelectedMaterialByRagdoll()->at(0);
        ASSERT_GT(selected, 0) << "no material was won";
        ASSERT_LT(static_cast<size_t>(selected), owned.size());
        EXPECT_TRUE(owned[static_cast<size_t>(selected)]);
        if (copy == 0) {
            firstOwned = owned;
            firstSelected = selected;
        } else {
            EXPECT_EQ(owned, firstOwned);
            EXPECT_EQ(selected, firstSelected);
        }
    }
}

} // namespace
