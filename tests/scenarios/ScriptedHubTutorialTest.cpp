// The tutorial played through by the real executable, headless, from a fresh data directory: what the
// analytics stand-in recorded and what save.db holds afterwards, and a second launch on the same directory.
#include "ScriptedHubRun.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using scenario_tests::FileText;
using scenario_tests::GameRun;
using scenario_tests::ScriptedHubRun;

// The tutorial's records in analytics.jsonl, in order: "TutorialStep:<id>" and "TutorialComplete".
std::vector<std::string> TutorialRecords(const std::string& jsonl) {
    std::vector<std::string> records;
    std::istringstream lines(jsonl);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        if (!record.is_object() || !record.contains("event") || !record["event"].is_string())
            continue;
        const std::string event = record["event"].get<std::string>();
        if (event == "TutorialStep")
            records.push_back(event + ":" + record["payload"].value("Step", std::string("<no step>")));
        else if (event.rfind("Tutorial", 0) == 0)
            records.push_back(event);
    }
    return records;
}

// What the sqlite3 tool prints for a query on save.db.
std::string Sqlite(const std::filesystem::path& db, const std::string& query) {
    const std::string command = "sqlite3 " + db.string() + " \"" + query + "\"";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    char buffer[512];
    while (pipe && fgets(buffer, sizeof buffer, pipe.get()))
        out += buffer;
    return out;
}

// A new player rides the puppet down the gentle slope, walks right into the skull stand, takes money from the
// developer menu (a real player would ride several more runs for the next ragdoll's savings), walks left into the
// ragdoll stand and, back at the start, into the roulette stand behind it and spins.
TEST_F(ScriptedHubRun, AFreshPlayerFinishesTheTutorialAndTheNextLaunchSendsNoTutorialEvent) {
    const GameRun run =
        Play(std::string(TW_SOURCE_DIR) + "/tests/data/input/HubTutorialPlayThrough.json", 102 * 60);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("error: "), std::string::npos) << run.output;
    ASSERT_NE(run.output.find("[GameFlow] Confirm results clicked"), std::string::npos) << "no first run paid";

    const std::vector<std::string> expected{"TutorialStep:reach-ragdoll-trigger", "TutorialStep:buy-bone-upgrade",
                                            "TutorialStep:save-money-for-ragdoll", "TutorialStep:buy-next-ragdoll",
                                            "TutorialStep:save-money-for-material", "TutorialStep:buy-material-spin",
                                            "TutorialComplete"};
    const std::string analytics = FileText(dir / "analytics.jsonl");
    EXPECT_EQ(TutorialRecords(analytics), expected) << run.output;

    // The purchases were made at the stands: a skull level and the second ragdoll.
    const std::optional<Progress> progress = StoredProgress();
    ASSERT_TRUE(progress.has_value());
    EXPECT_EQ(progress->skull, 1);
    EXPECT_EQ(progress->playerLevel, 1);

    const std::string stored = Sqlite(dir / "save.db", "SELECT value FROM records WHERE key = 'TutorialData';");
    const nlohmann::json tutorial = nlohmann::json::parse(stored, nullptr, false);
    ASSERT_TRUE(tutorial.is_object()) << "TutorialData in save.db: " << stored;
    for (const char* flag : {"FirstTutorialStep", "SecondTutorialStep", "ThirdTutorialStep", "FourthTutorialStep",
                             "FifthTutorialStep", "SixthTutorialStep", "TutorialComplite"})
        EXPECT_EQ(tutorial.value(flag, false), true) << flag << " in " << stored;

    const GameRun again = Play("", 10 * 60);
    ASSERT_EQ(again.status, 0) << again.output;
    const std::string later = FileText(dir / "analytics.jsonl");
    ASSERT_EQ(later.compare(0, analytics.size(), analytics), 0) << "the first launch's records changed";
    EXPECT_EQ(TutorialRecords(later.substr(analytics.size())), std::vector<std::string>{});
    EXPECT_NE(again.output.find("Tutorial panel visible = False, complite = True"), std::string::npos)
        << again.output;
}

} // namespace
