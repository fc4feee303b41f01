#pragma once

// The shipped hub played by the real executable, headless, in a scratch data directory; what the run left
// behind is read back from the save file.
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
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace scenario_tests {

struct GameRun {
    int status = -1;
    std::string output;
};

class ScriptedHubRun : public ::testing::Test {
protected:
    ScriptedHubRun() {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() /
              ("tumblewick-scripted-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
    }
    ~ScriptedHubRun() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // `script`: the input script's path, or empty for none; `environment`: "NAME=value " entries put before
    // the command.
    // Seeded: the bots walking the hub draw from the shared generator, and their ragdolls' bodies change the
    // order Bullet solves the puppet in, so only a fixed seed replays the same tumbles.
    [[nodiscard]] GameRun Play(const std::string& script, int frames, const std::string& environment = {}) const {
        const std::filesystem::path log = dir / "run.log";
        const std::string command = environment + std::string(TW_GAME_BINARY) + " --headless --seed 3 --frames " +
                                    std::to_string(frames) + " --data-dir " + dir.string() +
                                    (script.empty() ? "" : " --input-script " + script) + " >" + log.string() +
                                    " 2>&1";
        const int raw = std::system(command.c_str());
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
    }

    struct Progress {
        int32_t wallet = 0;
        int32_t afkTries = 0;
        int32_t skull = 0;
        int32_t playerLevel = 0;
        int32_t ragdollIndex = 0;
    };
    // The progress record as the save file holds it, read through the game's own record; nullopt without one.
    [[nodiscard]] std::optional<Progress> StoredProgress() const {
        const std::unique_ptr<engine::SaveFile> file = engine::SaveFile::Open(dir);
        Tumblewick::PlayerProgressData data;
        if (!file->Load(Tumblewick::SaveManager::PlayerKey, data))
            return std::nullopt;
        return Progress{data.Wallet(), data.AfkTries(), data.Skull(), data.PlayerLevel(), data.CurrentRagdollIndex()};
    }
    [[nodiscard]] std::optional<int32_t> StoredWallet() const {
        const std::optional<Progress> data = StoredProgress();
        return data ? std::optional<int32_t>(data->wallet) : std::nullopt;
    }

    // Seeds save.db the way a player's earlier session left it, with the sqlite3 tool, before the game runs.
    void SeedWithSqlite(int32_t wallet) const {
        const std::string record =
            R"({"Wallet":)" + std::to_string(wallet) +
            R"(,"TotalMoney":0,"CurrentRagdollIndex":0,"PlayerLevel":0,"Skull":0,"RibCage":0,"Arm":0,"Leg":0,)"
            R"("TryCount":0,"PendingBonusTier":0,"BaseMaterialIdForRevert":0,"IsBonusApplied":false,)"
            R"("AppliedBonusTier":0,"AfkTries":0})";
        const std::string sql = "CREATE TABLE records(key TEXT PRIMARY KEY, value TEXT NOT NULL); "
                                "INSERT INTO records VALUES('PlayerData', '" + record + "');";
        const std::filesystem::path script = dir / "seed.sql";
        std::ofstream(script) << sql;
        const std::string command = "sqlite3 " + (dir / "save.db").string() + " < " + script.string();
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    std::filesystem::path dir;
};

inline std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace scenario_tests
