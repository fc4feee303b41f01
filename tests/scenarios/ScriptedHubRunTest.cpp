// Plays the shipped hub in the real executable, headless, from an input script, and reads the wallet back
// from the save file the run left behind.
#include "engine/core/Log.h"
#include "engine/storage/SaveFile.h"
#include "game/Save/PlayerProgressData.h"
#include "game/Save/SaveManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Tumblewick::PlayerProgressData;
using Tumblewick::SaveManager;

struct GameRun {
    int status = -1;
    std::string output;
};

class ScriptedHubRun : public ::testing::Test {
protected:
    ScriptedHubRun() {
        std::random_device rd;
        dir = fs::temp_directory_path() /
              ("tumblewick-scripted-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        fs::create_directories(dir);
    }
    ~ScriptedHubRun() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    [[nodiscard]] GameRun Play(const std::string& script, int frames) const {
        const fs::path log = dir / "run.log";
        const std::string command = std::string(TW_GAME_BINARY) + " --headless --frames " +
                                    std::to_string(frames) + " --data-dir " + dir.string() +
                                    " --input-script " + script + " >" + log.string() + " 2>&1";
        const int raw = std::system(command.c_str());
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
    }

    // The wallet as the save file holds it, read through the game's own record; nullopt without a record.
    [[nodiscard]] std::optional<int32_t> StoredWallet() const {
        const std::unique_ptr<engine::SaveFile> file = engine::SaveFile::Open(dir);
        PlayerProgressData data;
        if (!file->Load(SaveManager::PlayerKey, data))
            return std::nullopt;
        return data.Wallet();
    }

    fs::path dir;
};

// The payouts the run flow applied, in order, as it reports each confirmation.
std::vector<int32_t> ConfirmedPayouts(const std::string& output) {
    static const std::regex line(
        R"(\[GameFlow\] Confirm results clicked\. Applying payout (-?\d+) and unpausing\.)");
    std::vector<int32_t> payouts;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator();
         ++it)
        payouts.push_back(std::stoi((*it)[1].str()));
    return payouts;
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

} // namespace
