/*
 * Checks that text is turned into a clean list of names, first from strings through Parse and then
 * from text resources through Load. Load takes a bare resource name and looks under the asset
 * root, so the root must be set before the call.
 */
#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/Bots/NicknameList.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Tumblewick::NicknameList;
using Names = std::vector<std::string>;

TEST(NicknameList, SplitsAtAnyLineEndTrimsAndSkipsEmptyLines) {
    struct Case {
        const char* name;
        std::string text;
        Names expected;
    };
    // Trimming touches only the ends of a line: " Sir Flop " keeps its inner space. A line left
    // empty by trimming is dropped, so "\n\n  \t \r\n" adds no names.
    const Case cases[] = {
        {"LF", "Tumbler\nWobbleKing\n", {"Tumbler", "WobbleKing"}},
        {"CRLF", "Tumbler\r\nWobbleKing\r\n", {"Tumbler", "WobbleKing"}},
        {"lone CR", "Tumbler\rWobbleKing", {"Tumbler", "WobbleKing"}},
        {"no final line end", "Tumbler\nSirFlop", {"Tumbler", "SirFlop"}},
        {"blank and white-space lines", "\n\n  \t \r\n Sir Flop \n\tWobbleKing\t\n", {"Sir Flop", "WobbleKing"}},
        {"empty", "", {}},
        {"only line ends", "\r\n\r\n\n", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NicknameList::Parse(c.text), c.expected) << c.name;
}

TEST(NicknameList, LoadsTheTextResourceByName) {
    engine::World world;
    engine::AssetDatabase::Current().SetRoot(std::string(TW_SOURCE_DIR) + "/tests/data");
    EXPECT_EQ(NicknameList::Load("Nicknames"), (Names{"Tumbler", "WobbleKing", "SirFlop"}));
    engine::LogCapture log;
    // A missing resource yields an empty list plus one logged error, so callers must cope with
    // having no names.
    EXPECT_TRUE(NicknameList::Load("Missing").empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no resource named 'Missing'"), 1);
}

// The shipped list: invented handles, enough of them for ten rival rows and three bots, none repeated.
TEST(NicknameList, ShippedDatabaseHoldsDistinctNames) {
    engine::World world;
    engine::AssetDatabase::Current().SetRoot(std::string(TW_SOURCE_DIR) + "/assets");
    const Names names = NicknameList::Load("NicknameDatabase");
    EXPECT_GE(names.size(), 30u);
    // The set drops repeats, so the sizes match only if all names differ. The comparison is exact:
    // names differing only in case count as distinct.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

} // namespace
