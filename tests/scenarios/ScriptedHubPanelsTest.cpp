// Plays the shipped hub in the real executable, headless, clicking the HUD's panels from an input script,
// and reads what the clicks saved straight out of save.db with the sqlite3 program.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

class ScriptedHubPanels : public ::testing::Test {
protected:
    ScriptedHubPanels() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("tumblewick-panels-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        fs::create_directories(dir);
    }
    ~ScriptedHubPanels() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Output of the sqlite3 program on the run's save file; the statement goes through a file, not a shell.
    [[nodiscard]] std::string Sql(const std::string& statement) const {
        const fs::path sql = dir / "statement.sql";
        std::ofstream(sql) << statement << "\n";
        const std::string command = "sqlite3 -batch " + (dir / "save.db").string() + " <" + sql.string() + " 2>&1";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        std::string out;
        std::array<char, 4096> buffer{};
        while (pipe && fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()))
            out += buffer.data();
        return out;
    }
    [[nodiscard]] nlohmann::json Record(const std::string& key) const {
        const std::string text = Sql("SELECT value FROM records WHERE key = '" + key + "';");
        return nlohmann::json::parse(text, nullptr, false);
    }
    [[nodiscard]] int Play(const std::string& script, int frames, std::string& output) const {
        const fs::path log = dir / "run.log";
        const std::string command = std::string(TW_GAME_BINARY) + " --headless --frames " + std::to_string(frames) +
                                    " --data-dir " + dir.string() + " --input-script " + script + " >" + log.string() +
                                    " 2>&1";
        const int raw = std::system(command.c_str());
        std::stringstream text;
        text << std::ifstream(log).rdbuf();
        output = text.str();
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    fs::path dir;
};

// A player with 5000 who owns materials 0 and 3 on the second ragdoll opens the ragdoll panel, buys that
// ragdoll, puts material 3 on it from the material panel, flips the three settings toggles, and then uses
// every action of the developer menu behind the settings.
TEST_F(ScriptedHubPanels, PurchasesMaterialChoiceSettingsAndDeveloperActionsAreSaved) {
    // The same records a previous session would have left; the game reads them back at start.
    ASSERT_EQ(Sql("CREATE TABLE records(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                  "INSERT INTO records VALUES ('PlayerData', '{\"Wallet\":5000}');"
                  "INSERT INTO records VALUES ('OwnedMaterialsByRagdoll', "
                  "'[{\"RagdollIndex\":0,\"OwnedIndices\":[0]},{\"RagdollIndex\":1,\"OwnedIndices\":[0,3]}]');"),
              "");
    std::string output;
    ASSERT_EQ(Play(std::string(TW_SOURCE_DIR) + "/tests/data/input/HubPanels.json", 9 * 60, output), 0) << output;
    EXPECT_EQ(output.find("error: "), std::string::npos) << output;

    const nlohmann::json progress = Record("PlayerData");
    ASSERT_TRUE(progress.is_object()) << Sql("SELECT * FROM records;");
    EXPECT_EQ(progress.at("PlayerLevel"), 5); // bought 1, then the developer menu opened all six
    EXPECT_EQ(progress.at("CurrentRagdollIndex"), 1);
    EXPECT_EQ(progress.at("Wallet"), 4500 + 10000); // Tiny's price is 500; the menu's money button adds 10 000
    const nlohmann::json selected = Record("SelectedMaterialByRagdoll");
    ASSERT_TRUE(selected.is_array()) << Sql("SELECT * FROM records;");
    bool found = false;
    for (const nlohmann::json& entry : selected)
        if (entry.at("RagdollIndex") == 1) {
            found = true;
            EXPECT_EQ(entry.at("SelectedIndex"), 3);
        }
    EXPECT_TRUE(found) << selected.dump();
    bool ownsAll = false;
    for (const nlohmann::json& entry : Record("OwnedMaterialsByRagdoll"))
        if (entry.at("RagdollIndex") == 1)
            ownsAll = entry.at("OwnedIndices") == nlohmann::json::array({0, 1, 2, 3, 4, 5, 6});
    EXPECT_TRUE(ownsAll) << Record("OwnedMaterialsByRagdoll").dump();

    // The hub's start values are no effects mute, no music mute and vibration on: each toggle flipped once.
    const nlohmann::json settings = Record("SettingsData");
    ASSERT_TRUE(settings.is_object()) << Sql("SELECT * FROM records;");
    EXPECT_EQ(settings.at("IsFxMute"), true);
    EXPECT_EQ(settings.at("IsMusicMute"), true);
    EXPECT_EQ(settings.at("Vibration"), false);
    EXPECT_EQ(Record("InAppData").at("RemoveInterstitial"), true);
}

} // namespace
