/*
 * Checks how the data folder is picked and then made. Choose takes the flag and the environment as
 * arguments, so the precedence table runs without touching real variables; Resolve also creates
 * the folder, so its test works in a temporary directory. Failure is an empty optional plus a
 * logged error.
 */
#include "engine/platform/DataDirectory.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

using engine::DataDirectory;
using engine::LogCapture;
using engine::LogLevel;

TEST(DataDirectory, PrecedenceIsFlagThenVariableThenXdgThenHome) {
    struct Case {
        const char* name;
        std::optional<std::string> flag;
        // The values are in order of precedence: the program's own variable, the XDG data folder,
        // then home. An empty {} leaves all three unset.
        DataDirectory::Environment environment;
        std::optional<std::string> expected;
    };
    const std::string cwd = std::filesystem::current_path().string();
    const Case cases[] = {
        {"flag wins", "/tmp/flag", {"/tmp/env", "/xdg", "/home/u"}, "/tmp/flag"},
        {"variable next", std::nullopt, {"/tmp/env", "/xdg", "/home/u"}, "/tmp/env"},
        {"empty flag is unset", "", {"/tmp/env", "/xdg", "/home/u"}, "/tmp/env"},
        {"xdg next", std::nullopt, {std::nullopt, "/xdg", "/home/u"}, "/xdg/tumblewick"},
        {"empty variable is unset", std::nullopt, {"", "/xdg", "/home/u"}, "/xdg/tumblewick"},
        {"relative xdg is ignored",
         std::nullopt,
         {std::nullopt, "rel/xdg", "/home/u"},
         "/home/u/.local/share/tumblewick"},
        {"home last",
         std::nullopt,
         {std::nullopt, std::nullopt, "/home/u"},
         "/home/u/.local/share/tumblewick"},
        {"relative flag from the working folder", "saves/../data", {}, cwd + "/data"},
        {"nothing at all", std::nullopt, {}, std::nullopt},
    };
    LogCapture quiet;
    for (const Case& c : cases) {
        std::optional<std::filesystem::path> chosen = DataDirectory::Choose(c.flag, c.environment);
        // Stops the test on a mismatch, so the comparison below never reads an expected value that
        // is absent.
        ASSERT_EQ(chosen.has_value(), c.expected.has_value()) << c.name;
        if (chosen) {
            EXPECT_EQ(chosen->string(), *c.expected) << c.name;
        }
    }
    // One capture spans the whole table, so these counts also show that the other rows log neither
    // message: the warning belongs to the relative XDG row and the error to the last row.
    EXPECT_EQ(quiet.Count(LogLevel::Warning, "XDG_DATA_HOME is not an absolute path"), 1);
    EXPECT_EQ(quiet.Count(LogLevel::Error, "no data folder"), 1);
}

TEST(DataDirectory, ResolveCreatesTheFolderOnFirstUseAndNamesWhatBlocksIt) {
    // The process id keeps test programs running at the same time out of each other's folder, and
    // the removal clears leftovers from a run that had the same id.
    std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) / ("tw-datadir-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    DataDirectory::Environment environment{std::nullopt, (root / "xdg").string(), "/nonexistent"};
    std::optional<std::filesystem::path> dir = DataDirectory::Resolve(std::nullopt, environment);
    ASSERT_TRUE(dir);
    // Nothing under the temporary directory existed beforehand, so the missing parents must be
    // created too. The next part relies on this, as it writes a file into root.
    EXPECT_TRUE(std::filesystem::is_directory(root / "xdg" / "tumblewick"));
    EXPECT_EQ(*dir, root / "xdg" / "tumblewick");

    std::ofstream(root / "file") << "in the way";
    LogCapture capture;
    // A blocked flag gives no folder at all, although the environment passed along would still
    // resolve; there is no falling back to the next choice.
    EXPECT_FALSE(DataDirectory::Resolve((root / "file").string(), environment));
    EXPECT_FALSE(DataDirectory::Resolve((root / "file" / "below").string(), environment));
    // Both failing paths begin with this text, so a single count covers the file itself and the
    // folder below it.
    EXPECT_EQ(capture.Count(LogLevel::Error, (root / "file").string()), 2);
    std::filesystem::remove_all(root);
}

} // namespace
