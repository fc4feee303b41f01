/*
 * Checks that small typed values survive closing and reopening the preferences database, and what
 * readers get when a row or the whole file cannot be used. The tests write through one Preferences
 * object, let its scope end, and read through a second one, so the values must come from disk and
 * not from memory. Some also reach into the SQLite file directly, to prove that a write is already
 * committed or to plant bad content.
 */
#include "engine/storage/Preferences.h"

#include "engine/core/Log.h"
#include "tests/storage/ScratchDir.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Preferences;
using storage_test::ScratchDir;

TEST(Preferences, TypedValuesPersistAcrossReopenAndDefaultsServeMissingKeys) {
    ScratchDir dir;
    {
        auto prefs = Preferences::Open(dir.Path());
        EXPECT_EQ(prefs->GetInt("Postback_Conversion_Value", -1), -1);
        EXPECT_FALSE(prefs->HasKey("FIRST_OPEN"));
        EXPECT_TRUE(prefs->SetInt("FIRST_OPEN", 1));
        // The lowest int32 is the edge where a lost sign or a narrower type would show.
        EXPECT_TRUE(prefs->SetInt("Min", std::numeric_limits<int32_t>::min()));
        EXPECT_TRUE(prefs->SetFloat("TJ_TotalAdsRevenue", 0.1f));
        EXPECT_TRUE(prefs->SetString("TJ_InstallTime", "1700000000"));
        EXPECT_TRUE(prefs->SetString("Empty", ""));
        // Committed when the call returns: another connection sees it at once.
        EXPECT_EQ(storage_test::SqlScalar(dir / "prefs.db", "SELECT value FROM prefs WHERE key='FIRST_OPEN'"),
                  "1");
    }
    auto prefs = Preferences::Open(dir.Path());
    EXPECT_TRUE(prefs->HasKey("FIRST_OPEN"));
    EXPECT_EQ(prefs->GetInt("FIRST_OPEN", 0), 1);
    EXPECT_EQ(prefs->GetInt("Min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(prefs->GetFloat("TJ_TotalAdsRevenue"), 0.1f);
    EXPECT_EQ(prefs->GetString("TJ_InstallTime"), "1700000000");
    EXPECT_TRUE(prefs->HasKey("Empty"));
    // A stored empty string is a value of its own: it comes back as "" and not as the default,
    // unlike the missing key below.
    EXPECT_EQ(prefs->GetString("Empty", "default"), "");
    EXPECT_EQ(prefs->GetString("Missing", "default"), "default");
}

TEST(Preferences, FloatsReadBackBitForBit) {
    // Holds the extremes of float: the smallest normal and largest finite values, the smallest
    // denormal, negative zero, both infinities and NaN.
    const float values[] = {0.1f,      1.0f / 3.0f, FLT_MIN,
                            FLT_MAX,   1e-45f,      -0.0f,
                            HUGE_VALF, -HUGE_VALF,  std::numeric_limits<float>::quiet_NaN()};
    ScratchDir dir;
    {
        auto prefs = Preferences::Open(dir.Path());
        for (size_t i = 0; i < std::size(values); ++i)
            ASSERT_TRUE(prefs->SetFloat("f" + std::to_string(i), values[i]));
    }
    auto prefs = Preferences::Open(dir.Path());
    for (size_t i = 0; i < std::size(values); ++i) {
        // 42 is not in the list, so a value that was not stored cannot pass for one that was.
        float read = prefs->GetFloat("f" + std::to_string(i), 42.0f);
        if (std::isnan(values[i]))
            EXPECT_TRUE(std::isnan(read));
        else
            EXPECT_EQ(std::memcmp(&read, &values[i], sizeof read), 0) << values[i] << " read as " << read;
    }
}

TEST(Preferences, DeleteKeyAndKindChangesAreStored) {
    ScratchDir dir;
    {
        auto prefs = Preferences::Open(dir.Path());
        ASSERT_TRUE(prefs->SetInt("a", 1));
        ASSERT_TRUE(prefs->SetInt("b", 2));
        EXPECT_TRUE(prefs->DeleteKey("a"));
        // Deleting a key that does not exist counts as success.
        EXPECT_TRUE(prefs->DeleteKey("never there"));
        EXPECT_FALSE(prefs->HasKey("a"));
        // Replaces an int with a string under the same key; the kind is stored with the value and
        // changes with it.
        ASSERT_TRUE(prefs->SetString("b", "two"));
    }
    auto prefs = Preferences::Open(dir.Path());
    EXPECT_FALSE(prefs->HasKey("a"));
    EXPECT_EQ(prefs->GetString("b"), "two");
    LogCapture capture;
    EXPECT_EQ(prefs->GetInt("b", 9), 9) << "another kind gives the default";
    EXPECT_EQ(capture.Count(LogLevel::Warning, "key \"b\" holds string, read as int"), 1);
}

TEST(Preferences, UnreadableRowsReadAsMissingAndUnreadableFilesAreMovedAside) {
    ScratchDir dir;
    // Two rows are bad in different ways: 4294967296 is 2^32, too large for an int32, and "colour"
    // is not a known kind. Each costs one warning, and the good row beside them stays readable.
    storage_test::SqlExec(dir / "prefs.db",
                          "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);"
                          "INSERT INTO prefs VALUES('big', 'int', 4294967296), ('odd', 'colour', 'red'),"
                          "('ok', 'int', 5);");
    {
        LogCapture capture;
        auto prefs = Preferences::Open(dir.Path());
        EXPECT_EQ(prefs->GetInt("ok"), 5);
        EXPECT_FALSE(prefs->HasKey("big"));
        EXPECT_FALSE(prefs->HasKey("odd"));
        EXPECT_EQ(capture.Count(LogLevel::Warning, "cannot be read"), 2);
    }
    storage_test::WriteBytes(dir / "prefs.db", std::string(3000, '\x7f'));
    // A write-ahead log left beside the file belongs to the old database, so it is removed to
    // leave only the garbage to be opened.
    std::filesystem::remove(dir / "prefs.db-wal");
    LogCapture capture;
    auto prefs = Preferences::Open(dir.Path());
    EXPECT_FALSE(prefs->HasKey("ok"));
    EXPECT_EQ(storage_test::FilesStartingWith(dir.Path(), "prefs.db.unreadable-").size(), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "moved aside"), 1);
    // The replacement database has to be usable at once.
    EXPECT_TRUE(prefs->SetInt("ok", 6));
}

} // namespace
