// Runs the tumblewick executable as a player or a test script would.
#include "engine/render/PngFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int status;
    std::string output;
};

// `environment`: variable assignments put before the command ("NAME=value ..."), or empty.
RunResult RunGame(const std::string& args, const std::string& environment = "") {
    const fs::path log = fs::temp_directory_path() / ("tw_game_run_" + std::to_string(::getpid()) + ".log");
    const std::string command =
        environment + " " + std::string(TW_GAME_BINARY) + " " + args + " >" + log.string() + " 2>&1";
    const int raw = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove(log);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

size_t DistinctColours(const std::string& png) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!engine::ReadPng(png, w, h, rgba))
        return 0;
    std::set<uint32_t> colours;
    for (size_t i = 0; i < rgba.size(); i += 4)
        colours.insert(static_cast<uint32_t>(rgba[i]) << 16 | static_cast<uint32_t>(rgba[i + 1]) << 8 |
                       rgba[i + 2]);
    return colours.size();
}

TEST(GameRun, HeadlessRunsTheFramesAndExitsCleanly) {
    RunResult r = RunGame("--headless --frames 30");
    EXPECT_EQ(r.status, 0) << r.output;
    // The shipped hub scene loads, with nothing to complain about.
    EXPECT_EQ(r.output.find("built-in demo"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("error: "), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("warning: "), std::string::npos) << r.output;
}

TEST(GameRun, DataDirFlagHoldsEveryFileOfTheRunOverTheEnvironment) {
    const fs::path base = fs::temp_directory_path() / ("tw_game_dirs_" + std::to_string(::getpid()));
    const fs::path flagged = base / "flag", fromEnvironment = base / "env";
    fs::remove_all(base);
    fs::create_directories(fromEnvironment);
    RunResult r = RunGame("--headless --frames 120 --data-dir " + flagged.string(),
                          "TUMBLEWICK_DATA_DIR=" + fromEnvironment.string());
    ASSERT_EQ(r.status, 0) << r.output;
    // Files the start-up itself writes; the attribution record waits for the ad SDK's thread, so a short
    // run may end before it exists.
    for (const char* file : {"save.db", "prefs.db", "analytics.jsonl"}) {
        EXPECT_TRUE(fs::exists(flagged / file)) << file;
        EXPECT_FALSE(fs::exists(fromEnvironment / file)) << file;
    }
    fs::remove_all(base);
}

// Short runs, eight at a time so the machine is busy, that end while the ad SDK's thread is still starting
// and loading: every one must exit cleanly. (An SDK thread posting into the main-thread queue after the exit
// had torn it down aborted about one run in eight here.)
TEST(GameRun, RunsEndingWhileTheAdSdkIsBusyExitCleanly) {
    const fs::path dir = fs::temp_directory_path() / ("tw_game_exit_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string command;
    for (int run = 1; run <= 32; ++run) {
        const int slot = (run - 1) % 8 + 1;
        command += "(TUMBLEWICK_ADS_INIT_DELAY_MS=" + std::to_string(slot * 3) + " " + TW_GAME_BINARY +
                   " --headless --frames " + std::to_string(slot * 4) + " --data-dir " +
                   (dir / std::to_string(slot)).string() + " >/dev/null 2>&1; echo $? >" +
                   (dir / ("status" + std::to_string(run))).string() + ") & ";
        if (slot == 8)
            command += "wait; ";
    }
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (int run = 1; run <= 32; ++run) {
        std::ifstream in(dir / ("status" + std::to_string(run)));
        int status = -1;
        in >> status;
        EXPECT_EQ(status, 0) << "run " << run;
    }
    fs::remove_all(dir);
}

TEST(GameRun, ScreenshotOfTheDemoWindowedAndHeadless) {
    for (const char* mode : {"", "--headless "}) {
        const fs::path png =
            fs::temp_directory_path() / ("tw_game_shot_" + std::to_string(::getpid()) + ".png");
        fs::remove(png);
        RunResult r = RunGame(std::string(mode) + "--frames 3 --screenshot " + png.string());
        EXPECT_EQ(r.status, 0) << mode << r.output;
        EXPECT_GT(DistinctColours(png.string()), 8u) << mode << "the picture shows the scene";
        fs::remove(png);
    }
}

TEST(GameRun, ScreenshotThatCannotBeWrittenFailsTheRun) {
    RunResult r = RunGame("--headless --frames 2 --screenshot /nonexistent-dir/shot.png");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("/nonexistent-dir/shot.png"), std::string::npos) << r.output;
}

TEST(GameRun, BadCommandLineExitsWithStatus2) {
    RunResult r = RunGame("--frames nope");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("--frames"), std::string::npos) << r.output;
}

TEST(GameRun, InputScriptIsCheckedBeforeTheGameStartsAndPlayedHeadless) {
    const fs::path script =
        fs::temp_directory_path() / ("tw_game_script_" + std::to_string(::getpid()) + ".json");
    std::ofstream(script) << R"({"events": [{"frame": 2, "key": "Nope", "action": "down"}]})";
    RunResult bad = RunGame("--headless --frames 5 --input-script " + script.string());
    EXPECT_EQ(bad.status, 2) << bad.output;
    EXPECT_NE(bad.output.find("unknown key \"Nope\""), std::string::npos) << bad.output;

    std::ofstream(script) << R"({"events": [{"frame": 2, "click": "Canvas/Start"}]})";
    RunResult run = RunGame("--headless --frames 5 --input-script " + script.string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("'Canvas/Start'"), std::string::npos) << "no UI yet to resolve the click";
    fs::remove(script);
}

} // namespace
