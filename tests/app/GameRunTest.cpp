// Runs the tumblewick executable as a player or a test script would.
#include "engine/render/PngFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <iterator>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int status;
    std::string output;
};

// `environment`: variable assignments put before the command ("NAME=value ..."), or empty. Without a
// --data-dir of its own the run gets a fresh folder: a folder is held by one running game at a time.
RunResult RunGame(const std::string& args, const std::string& environment = "") {
    const std::string id = std::to_string(::getpid());
    const fs::path log = fs::temp_directory_path() / ("tw_game_run_" + id + ".log");
    const fs::path ownData = fs::temp_directory_path() / ("tw_game_run_data_" + id);
    const bool givesDataDir = args.find("--data-dir") != std::string::npos;
    const std::string command = environment + " " + std::string(TW_GAME_BINARY) + " " + args +
                                (givesDataDir ? "" : " --data-dir " + ownData.string()) + " >" + log.string() +
                                " 2>&1";
    const int raw = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove(log);
    fs::remove_all(ownData);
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

TEST(GameRun, ScreenshotOfTheHubWindowedAndHeadless) {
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
    const fs::path freshDir = fs::temp_directory_path() / ("tw_game_script_dir_" + std::to_string(::getpid()));
    fs::remove_all(freshDir);
    std::ofstream(script) << R"({"events": [{"frame": 2, "key": "Nope", "action": "down"}]})";
    RunResult bad =
        RunGame("--headless --frames 5 --data-dir " + freshDir.string() + " --input-script " + script.string());
    EXPECT_EQ(bad.status, 2) << bad.output;
    EXPECT_NE(bad.output.find("unknown key \"Nope\""), std::string::npos) << bad.output;
    EXPECT_FALSE(fs::exists(freshDir)) << "nothing is created before the arguments are checked";

    std::ofstream(script) << R"({"events": [{"frame": 2, "click": "Canvas/Start"}]})";
    RunResult run = RunGame("--headless --frames 5 --input-script " + script.string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("'Canvas/Start'"), std::string::npos) << "no UI yet to resolve the click";
    fs::remove(script);
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Headless, nobody closes the house ad that a break falls back to while nothing is loaded and the
// connectivity probe finds no internet behind the local network: it closes itself once its countdown is
// over, the break ends, and the game clock runs on to the next break. (It used to stay up, pausing the run
// for good.) No fill rate: nothing ever loads; the probe goes through a proxy on a closed port, so it fails.
TEST(GameRun, HeadlessTheHouseAdOfAnOfflineBreakClosesItselfAndPlayGoesOn) {
    const RunResult r =
        RunGame("--headless --seed 7 --frames " + std::to_string(210 * 60),
                "TUMBLEWICK_REACHABILITY=lan TUMBLEWICK_ADS_FILL_RATE=0 http_proxy=http://127.0.0.1:9");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Connectivity probe: offline"), std::string::npos) << r.output;
    EXPECT_EQ(Occurrences(r.output, "[Ads] Show inter |"), 2u) << "one break a cooldown\n" << r.output;
    EXPECT_EQ(Occurrences(r.output, "[Ads] Interstitial completed with True"), 2u) << r.output;
}

// A data folder that cannot be one is refused before anything starts, also when only a parent is a file.
TEST(GameRun, DataDirThatIsAFileIsRefusedBeforeTheRunStarts) {
    const fs::path file = fs::temp_directory_path() / ("tw_game_not_a_dir_" + std::to_string(::getpid()));
    std::ofstream(file) << "not a folder";
    for (const fs::path& dir : {file, file / "below"}) {
        RunResult r = RunGame("--headless --frames 5 --data-dir " + dir.string());
        EXPECT_EQ(r.status, 2) << dir << r.output;
        EXPECT_EQ(Occurrences(r.output, "error: "), 1u) << r.output;
        EXPECT_NE(r.output.find(dir.string() + " as the data folder"), std::string::npos) << r.output;
    }
    fs::remove(file);
}

// A copy of the game moved away from its assets, and a scene asked for that is not there.
TEST(GameRun, MissingAssetsOrSceneFailTheStartNamingWhereTheyWereLookedFor) {
    const fs::path moved = fs::temp_directory_path() / ("tw_game_moved_" + std::to_string(::getpid()));
    fs::remove_all(moved);
    fs::create_directories(moved);
    fs::copy_file(TW_GAME_BINARY, moved / "tumblewick");
    const std::string command = "cd " + moved.string() + " && env -u TUMBLEWICK_ASSETS_DIR ./tumblewick --headless "
                                "--frames 5 --data-dir data >out.log 2>&1";
    const int raw = std::system(command.c_str());
    std::ifstream in(moved / "out.log");
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << output;
    EXPECT_NE(output.find("no assets folder at " + (moved / "assets").string()), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(moved / "data"));
    fs::remove_all(moved);

    RunResult r = RunGame("--headless --frames 5 --scene NoSuchScene");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("scenes/NoSuchScene.json"), std::string::npos) << r.output;
}

TEST(GameRun, WindowedStartWithoutADisplaySaysSoAndFails) {
    RunResult r = RunGame("--frames 3", "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_NE(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

// The folder held by a running game (the lock taken here stands for that first copy): a second copy exits
// at once with an error naming the folder and writes nothing there.
TEST(GameRun, SecondCopyOnTheSameDataFolderIsRefused) {
    const fs::path dir = fs::temp_directory_path() / ("tw_game_locked_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const int held = ::open((dir / "tumblewick.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    RunResult second = RunGame("--headless --frames 5 --data-dir " + dir.string());
    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_NE(second.output.find("the data folder " + dir.string() + " is in use"), std::string::npos)
        << second.output;
    EXPECT_FALSE(fs::exists(dir / "save.db"));
    ::close(held);

    RunResult alone = RunGame("--headless --frames 5 --data-dir " + dir.string());
    EXPECT_EQ(alone.status, 0) << alone.output;
    EXPECT_TRUE(fs::exists(dir / "save.db"));
    fs::remove_all(dir);
}

} // namespace
