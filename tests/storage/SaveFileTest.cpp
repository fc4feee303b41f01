/*
 * Tests a key-value save that keeps each value as JSON text in the records table of an SQLite file
 * named save.db. Most tests write through one SaveFile and then reopen it, or read the file over a
 * separate connection, to tell what is on disk from what is only in memory. The damage tests
 * prepare a bad file or record and expect it to be set aside instead of lost: files are renamed,
 * and records are copied to unreadable_records before their first overwrite. The failure tests
 * make the system or a second connection refuse access, and expect values to stay pending until a
 * later save succeeds.
 */
#include "engine/storage/SaveFile.h"

#include "engine/core/Log.h"
#include "tests/storage/ScratchDir.h"
#include "tests/storage/TestRecords.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <csignal>
#include <cstring>
#include <limits>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::SaveFile;
using storage_test::OwnedEntry;
using storage_test::ProgressRecord;
using storage_test::ScratchDir;
using storage_test::TwiceStoredFlag;

// Fills every property with a value that a careless conversion would change, so a round trip that
// compares equal says something about each type.
ProgressRecord FullRecord() {
    ProgressRecord record;
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would not be an int expression.
    record.SetWallet(-2147483647 - 1);
    // This is 2^53 + 1, the first whole number a double cannot hold; a path through double would
    // bring back 9007199254740992.
    record.SetLifetime(9007199254740993LL);
    record.SetSensitivity(0.1f);
    record.SetRatio(1.0 / 3.0);
    record.SetBonus(true);
    // Quotes have to be escaped in JSON, and the last two bytes are one UTF-8 character that has
    // to come back unchanged.
    record.SetName("Blue \"quoted\" \xC3\xA9");
    record.SetFlags({true, false, true});
    record.SetScores({3, -1, 2147483647});
    record.SetTags({"a", "", "c"});
    record.SetEntries({OwnedEntry{2, {3, 1}}, OwnedEntry{0, {}}});
    // JSON object keys are text, so the integer keys 0 and 5 have to be turned into strings and
    // back.
    record.SetOwned(ProgressRecord::OwnedMap{{0, {true}}, {5, {false, true}}});
    record.SetSelected(ProgressRecord::SelectedMap{{0, 0}, {5, 1}});
    return record;
}

TEST(SaveFile, RecordRoundTripsThroughReopenWithEveryValueType) {
    ScratchDir dir;
    ProgressRecord written = FullRecord();
    {
        // The inner scope closes this save, so the load below starts from the file and not from
        // this object's memory.
        auto save = SaveFile::Open(dir.Path());
        ASSERT_TRUE(save->Save("PlayerData", written));
    }
    auto save = SaveFile::Open(dir.Path());
    ProgressRecord read;
    ASSERT_TRUE(save->Load("PlayerData", read));
    EXPECT_TRUE(read.SameData(written));
    // The record has twelve properties and was freshly made, so the setter calls all come from
    // this one load.
    EXPECT_EQ(read.setterCalls, 12) << "every stored property goes through its setter";
}

TEST(SaveFile, StoredTextKeepsDeclaredOrderAndAbsentMapsAreNull) {
    ScratchDir dir;
    auto save = SaveFile::Open(dir.Path());
    ProgressRecord record;
    record.SetWallet(5);
    record.SetSensitivity(0.3f);
    ASSERT_TRUE(save->Save("PlayerData", record));
    // The exact text is compared, which pins the order of the properties and the number format:
    // 0.3f is written as 0.3 and not with the digits of its double value, while a double zero
    // keeps its ".0".
    std::string expected =
        R"({"Wallet":5,"Lifetime":0,"Sensitivity":0.3,"Ratio":0.0,"Bonus":false,"Name":"",)"
        R"("Flags":[],"Scores":[],"Tags":[],"Entries":[],"Owned":null,"Selected":null})";
    EXPECT_EQ(storage_test::SqlScalar(dir / "save.db", "SELECT value FROM records WHERE key='PlayerData'"),
              expected);
}

TEST(SaveFile, SaveIsCommittedWhenItReturnsAndReplacesOnlyItsKey) {
    ScratchDir dir;
    auto save = SaveFile::Open(dir.Path());
    std::vector<OwnedEntry> first{{1, {0}}};
    std::vector<OwnedEntry> second{{1, {0, 2}}};
    ASSERT_TRUE(save->Save("OwnedMaterialsByRagdoll", first));
    ASSERT_TRUE(save->Save("Other", FullRecord()));
    // Saving the first key again has to replace its row, so three saves leave two rows.
    ASSERT_TRUE(save->Save("OwnedMaterialsByRagdoll", second));
    // Read by another connection while the save is still open: nothing waits in a buffer.
    EXPECT_EQ(storage_test::SqlScalar(dir / "save.db", "SELECT count(*) FROM records"), "2");
    EXPECT_EQ(storage_test::SqlScalar(dir / "save.db",
                                      "SELECT value FROM records WHERE key='OwnedMaterialsByRagdoll'"),
              R"([{"RagdollIndex":1,"OwnedIndices":[0,2]}])");
    EXPECT_TRUE(save->HasKey("Other"));
    EXPECT_FALSE(save->HasKey("Missing"));
    std::vector<OwnedEntry> read;
    EXPECT_FALSE(save->Load("Missing", read));
    ASSERT_TRUE(save->Load("OwnedMaterialsByRagdoll", read));
    EXPECT_EQ(read, second);
}

TEST(SaveFile, FloatsAndDoublesReadBackBitForBitAndFloatsAreWrittenShort) {
    // Covers the smallest normal and the largest float, a denormal, negative zero, 2^24, where
    // floats stop holding every whole number, and both infinities.
    const float floats[] = {
        0.1f,    1.0f / 3.0f, FLT_MIN,     FLT_MAX,   -0.0f,     16777216.0f, 1e-45f /* denormal */,
        3.4e38f, 0.30000001f, 123456.789f, HUGE_VALF, -HUGE_VALF};
    const double doubles[] = {0.1, 1.0 / 3.0, DBL_MIN, DBL_MAX, 5e-324, -0.0, HUGE_VAL};
    ScratchDir dir;
    auto save = SaveFile::Open(dir.Path());
    for (float value : floats) {
        ASSERT_TRUE(save->Save("f", std::vector<float>{value}));
        std::vector<float> read;
        ASSERT_TRUE(save->Load("f", read));
        ASSERT_EQ(read.size(), 1u);
        // Compares bytes because -0.0 == 0.0 is true, so an ordinary comparison would not notice a
        // lost sign.
        EXPECT_EQ(std::memcmp(&read[0], &value, sizeof value), 0)
            << value << " stored as " << *save->LoadText("f");
    }
    for (double value : doubles) {
        ASSERT_TRUE(save->Save("d", std::vector<double>{value}));
        std::vector<double> read;
        ASSERT_TRUE(save->Load("d", read));
        EXPECT_EQ(std::memcmp(&read[0], &value, sizeof value), 0) << value;
    }
    // JSON has no number for NaN, so it is stored as the string "NaN" and has to be read back from
    // that into a float.
    ASSERT_TRUE(save->Save("f", std::vector<float>{0.1f, 2.5f, std::numeric_limits<float>::quiet_NaN()}));
    EXPECT_EQ(*save->LoadText("f"), R"([0.1,2.5,"NaN"])");
    std::vector<float> read;
    ASSERT_TRUE(save->Load("f", read));
    // A NaN is unequal even to itself, so it is tested by kind and not by value.
    EXPECT_TRUE(std::isnan(read[2]));
}

TEST(SaveFile, LoadMatchesByNameSkipsUnknownAndBadlyTypedPropertiesAndLeavesMissingOnes) {
    ScratchDir dir;
    {
        auto save = SaveFile::Open(dir.Path());
        // Name, Entries and Bonus are good. Wallet is text, Scores has a fraction, Owned has a key
        // that is no integer, and Lifetime is written with an exponent. Removed and the nested
        // Future are names the record does not know.
        ASSERT_TRUE(save->SaveText("PlayerData",
                                   R"({"Removed":7,"Name":"kept","Wallet":"ten","Scores":[1,2.5],)"
                                   R"("Entries":[{"RagdollIndex":4,"Future":1}],"Bonus":true,)"
                                   R"("Owned":{"x":[true]},"Lifetime":1e3})"));
    }
    auto save = SaveFile::Open(dir.Path());
    LogCapture capture;
    ProgressRecord read;
    read.SetRatio(2.0); // not stored: keeps what the caller's record holds
    // SetRatio above was counted as well, so the counter starts again to cover only the load.
    read.setterCalls = 0;
    ASSERT_TRUE(save->Load("PlayerData", read));
    EXPECT_EQ(read.Name(), "kept");
    EXPECT_TRUE(read.Bonus());
    ASSERT_EQ(read.Entries().size(), 1u);
    EXPECT_EQ(read.Entries()[0].RagdollIndex, 4);
    EXPECT_EQ(read.Wallet(), 0);
    // One bad element drops the whole list: the valid 1 in front of 2.5 is not kept either.
    EXPECT_TRUE(read.Scores().empty());
    EXPECT_FALSE(read.Owned().has_value());
    EXPECT_EQ(read.Lifetime(), 0) << "1e3 is not an integer";
    EXPECT_EQ(read.Ratio(), 2.0);
    // The three calls are for Name, Entries and Bonus; a skipped property does not reach its
    // setter.
    EXPECT_EQ(read.setterCalls, 3);
    // Each skipped property is named with its path; unknown names are silent.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 4);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "property Wallet: expected an integer"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "property Scores[1]: expected an integer"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "property Owned[x]: map key is not an integer"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "\"PlayerData\""), 4);
    EXPECT_FALSE(capture.Contains("Removed"));
}

TEST(SaveFile, IntegersOutOfRangeAreRefusedNotTruncated) {
    struct Case {
        const char* text;
        bool ok;
    };
    // The first four cases sit on both ends of the 32-bit range and one step beyond.
    // 18446744073709551615 is 2^64 - 1, which would turn into -1 if it were cut down to 32 bits.
    const Case cases[] = {
        {"[2147483647]", true},   {"[-2147483648]", true},           {"[2147483648]", false},
        {"[-2147483649]", false}, {"[18446744073709551615]", false}, {"[1.0]", false},
        {"[true]", false}};
    ScratchDir dir;
    auto save = SaveFile::Open(dir.Path());
    LogCapture quiet;
    for (const Case& c : cases) {
        ASSERT_TRUE(save->SaveText("n", c.text));
        std::vector<int32_t> read;
        EXPECT_EQ(save->Load("n", read), c.ok) << c.text;
    }
}

TEST(SaveFile, StoredOrderDecidesBetweenBackingFieldAndProperty) {
    ScratchDir dir;
    auto save = SaveFile::Open(dir.Path());
    TwiceStoredFlag flag;
    // Sets the field directly; the stored text then holds the same flag under both names.
    flag._done = true;
    ASSERT_TRUE(save->Save("TechnicalData", flag));
    EXPECT_EQ(*save->LoadText("TechnicalData"), R"({"_done":true,"Done":true})");
    // The names are applied in the order they are stored, so the later one wins: _done true
    // followed by Done false ends as false, and the reverse order ends as true.
    for (auto [text, expected] : {std::pair{R"({"_done":true,"Done":false})", false},
                                  std::pair{R"({"Done":false,"_done":true})", true}}) {
        ASSERT_TRUE(save->SaveText("TechnicalData", text));
        TwiceStoredFlag read;
        ASSERT_TRUE(save->Load("TechnicalData", read));
        EXPECT_EQ(read.Done(), expected) << text;
    }
}

// Files that must be moved aside, each written where save.db should be.
struct BadFile {
    // Becomes the name of the test instance, so it may hold only letters, digits and underscores,
    // as GoogleTest requires.
    const char* name;
    void (*make)(const std::filesystem::path& file);
    const char* reason; // part of the warning
};

// The text does not begin with SQLite's file header, so SQLite reports that it is not a database.
void MakeGarbage(const std::filesystem::path& file) {
    storage_test::WriteBytes(file, std::string(5000, 'x') + "this was never a database");
}

void MakeDirectory(const std::filesystem::path& file) {
    // The inner folder keeps the directory from being empty, so a plain remove could not clear the
    // way; it has to be renamed.
    std::filesystem::create_directories(file / "inside");
}

// A sound database whose records table has other columns. SQLite opens it without complaint, so
// only a check of the layout can reject it.
void MakeWrongLayout(const std::filesystem::path& file) {
    storage_test::SqlExec(file, "CREATE TABLE records(id INTEGER PRIMARY KEY, data BLOB);");
}

// A valid file whose table pages are then overwritten, so the b-tree no longer holds together.
void MakeCorruptPages(const std::filesystem::path& file) {
    // The page size has to be set before the first table is created. With 1024 bytes a page, the
    // loop below can find each page at page * 1024.
    std::string sql =
        "PRAGMA page_size=1024; CREATE TABLE records(key TEXT PRIMARY KEY, value TEXT NOT NULL);";
    for (int i = 0; i < 200; ++i)
        sql += "INSERT INTO records VALUES('k" + std::to_string(i) + "', '" + std::string(200, 'v') + "');";
    storage_test::SqlExec(file, sql);
    std::string bytes = storage_test::ReadBytes(file);
    // 200 rows of more than 200 bytes make over 40000 bytes. The last write below ends at 11 *
    // 1024 + 200 = 11464, so it stays inside the buffer.
    ASSERT_GT(bytes.size(), 20000u);
    // The first page, with the file header and the schema, stays whole, so the file still looks
    // like a database and the damage shows only when the table is read.
    for (size_t page = 3; page < 12; ++page)
        std::memset(bytes.data() + page * 1024, 0x5A, 200);
    storage_test::WriteBytes(file, bytes);
}

class SaveFileUnreadable : public ::testing::TestWithParam<BadFile> {};

TEST_P(SaveFileUnreadable, IsMovedAsideWithWarningAndGameGoesOnEmpty) {
    ScratchDir dir;
    std::filesystem::path file = dir / "save.db";
    GetParam().make(file);
    // A directory has no bytes to compare, so this stays empty and the byte check further down is
    // skipped.
    std::string before = std::filesystem::is_regular_file(file) ? storage_test::ReadBytes(file) : "";
    {
        LogCapture capture;
        auto save = SaveFile::Open(dir.Path());
        // The corrupt file did hold a k1, but the whole file is moved aside and nothing is
        // salvaged from it.
        EXPECT_FALSE(save->HasKey("k1"));
        auto aside = storage_test::FilesStartingWith(dir.Path(), "save.db.unreadable-");
        // Has to be an ASSERT, because aside[0] is used right after it.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(capture.Count(LogLevel::Warning, aside[0].string()), 1)
            << "the warning names where it went";
        EXPECT_EQ(capture.Count(LogLevel::Warning, GetParam().reason), 1);
        EXPECT_EQ(capture.Count(LogLevel::Error), 0);
        if (!before.empty()) {
            EXPECT_TRUE(storage_test::ReadBytes(aside[0]) == before) << "kept byte for byte as it was";
        }
        // Saving has to work at once, in a new save.db at the old place; the reopen below shows
        // that the value reached the disk.
        EXPECT_TRUE(save->Save("k1", std::vector<int32_t>{1}));
    }
    auto save = SaveFile::Open(dir.Path());
    std::vector<int32_t> read;
    EXPECT_TRUE(save->Load("k1", read));
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFileUnreadable,
                         ::testing::Values(BadFile{"Garbage", MakeGarbage, "not a database"},
                                           BadFile{"Directory", MakeDirectory, "cannot be read"},
                                           BadFile{"WrongLayout", MakeWrongLayout, "unexpected table layout"},
                                           BadFile{"CorruptPages", MakeCorruptPages, "cannot be read"}),
                         [](const auto& test) { return std::string(test.param.name); });

// A record nested far deeper than any record is damage: refused before a tree is built (no stack
// overflow at start), read as missing and set aside like any unreadable record.
TEST(SaveFile, DeeplyNestedRecordIsSetAsideLikeAnUnreadableOne) {
    ScratchDir dir;
    std::string deep;
    // As many braces are closed as opened, so the text is valid JSON and only its depth can be the
    // reason to refuse it.
    for (int i = 0; i < 100000; ++i)
        deep += "{\"Wallet\":";
    deep += "1" + std::string(100000, '}');
    {
        auto save = SaveFile::Open(dir.Path());
        ASSERT_TRUE(save->SaveText("PlayerData", deep));
        ASSERT_TRUE(save->Save("Good", std::vector<int32_t>{1}));
    }
    LogCapture capture;
    auto save = SaveFile::Open(dir.Path());
    // The capture starts before Open and nothing has been loaded yet, so the warning comes from
    // opening the save.
    EXPECT_EQ(capture.Count(LogLevel::Warning, "\"PlayerData\" is not valid JSON (nested deeper than"), 1);
    EXPECT_FALSE(save->HasKey("PlayerData"));
    EXPECT_TRUE(save->HasKey("Good"));
    ProgressRecord record;
    record.SetWallet(5);
    // Overwriting the key is what moves the old text to unreadable_records.
    ASSERT_TRUE(save->Save("PlayerData", record));
    // Each level adds 10 characters in front and one behind, so the kept text has to be 1,100,001
    // characters long, that is, not shortened.
    EXPECT_EQ(storage_test::SqlScalar(dir / "save.db", "SELECT length(value) FROM unreadable_records"),
              std::to_string(deep.size()));
}

TEST(SaveFile, SecondUnreadableFileInTheSameSecondGetsItsOwnName) {
    ScratchDir dir;
    LogCapture quiet;
    for (int i = 0; i < 2; ++i) {
        MakeGarbage(dir / "save.db");
        // The Open of the first pass leaves a working database behind. Its side files do not
        // belong to the garbage written over save.db, so they are removed before the next Open.
        std::filesystem::remove(dir / "save.db-wal");
        std::filesystem::remove(dir / "save.db-shm");
        (void)SaveFile::Open(dir.Path());
    }
    // Two passes normally fall within one second, so a name built from the time alone would give
    // the second file the name of the first.
    EXPECT_EQ(storage_test::FilesStartingWith(dir.Path(), "save.db.unreadable-").size(), 2u);
}

TEST(SaveFile, UnparsableRecordReadsAsMissingAndItsTextIsKeptBeforeTheFirstOverwrite) {
    ScratchDir dir;
    std::filesystem::path file = dir / "save.db";
    {
        auto save = SaveFile::Open(dir.Path());
        ASSERT_TRUE(save->Save("Good", std::vector<int32_t>{1}));
    }
    // Inserted with SQL to plant the texts directly: the first is cut off after a comma, the
    // second is valid JSON but a list where a record is asked for.
    storage_test::SqlExec(file, R"(INSERT INTO records VALUES('PlayerData', '{"Wallet": 12,');)"
                                R"(INSERT INTO records VALUES('Shape', '[1, 2]');)");
    LogCapture capture;
    auto save = SaveFile::Open(dir.Path());
    // Broken JSON is noticed when the save is opened. The wrong shape shows only at Load, because
    // only then is the wanted type known.
    EXPECT_EQ(capture.Count(LogLevel::Warning, "\"PlayerData\" is not valid JSON"), 1);
    EXPECT_FALSE(save->HasKey("PlayerData"));
    EXPECT_TRUE(save->HasKey("Good"));
    ProgressRecord record;
    EXPECT_FALSE(save->Load("PlayerData", record));
    // Valid JSON of the wrong shape for the type asked: also missing, also kept.
    EXPECT_FALSE(save->Load("Shape", record));
    EXPECT_EQ(capture.Count(LogLevel::Warning, "\"Shape\" cannot be read (expected an object)"), 1);
    // After the failed load the key counts as missing, although its row is still in the table.
    EXPECT_FALSE(save->HasKey("Shape"));
    // Nothing is copied on reading; the copy is made only when a save is about to replace the
    // text.
    EXPECT_EQ(storage_test::SqlScalar(file, "SELECT count(*) FROM unreadable_records"), "0");

    record.SetWallet(3);
    ASSERT_TRUE(save->Save("PlayerData", record));
    ASSERT_TRUE(save->Save("Shape", record));
    // The second save of this key replaces good text, so it must not add another copy.
    ASSERT_TRUE(save->Save("PlayerData", record));
    // The inner query sorts the rows so that the joined text has a fixed order. The comma after 12
    // belongs to the cut-off record.
    EXPECT_EQ(storage_test::SqlScalar(file, "SELECT group_concat(key || '=' || value, ' ') FROM "
                                            "(SELECT * FROM unreadable_records ORDER BY key)"),
              R"(PlayerData={"Wallet": 12, Shape=[1, 2])")
        << "kept once, before the first overwrite";
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

// A record read with a property skipped loses that value at its next save (the property holds its fresh
// value): the stored text is kept aside first, as an unreadable record's is; a clean read keeps nothing.
TEST(SaveFile, RecordReadWithASkippedPropertyHasItsTextKeptBeforeTheFirstOverwrite) {
    struct Case {
        const char* stored;
        bool kept;
    };
    // 3000000000 is above the 32-bit limit of 2147483647, and "12" is text, so both lose the
    // Wallet value. An unknown name such as Future does not count as a skipped property, so the
    // third text is not kept.
    const Case cases[] = {{R"({"Wallet":3000000000,"Name":"a"})", true},
                          {R"({"Wallet":"12","Name":"a"})", true},
                          {R"({"Wallet":12,"Name":"a","Future":[1]})", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ScratchDir dir;
        const std::filesystem::path file = dir / "save.db";
        {
            auto save = SaveFile::Open(dir.Path());
            ASSERT_TRUE(save->SaveText("PlayerData", c.stored));
        }
        LogCapture quiet;
        auto save = SaveFile::Open(dir.Path());
        ProgressRecord record;
        ASSERT_TRUE(save->Load("PlayerData", record));
        EXPECT_EQ(record.Name(), "a") << "the rest of the record is read";
        ASSERT_TRUE(save->Save("PlayerData", record));
        ASSERT_TRUE(save->Save("PlayerData", record));
        // group_concat over no rows gives SQL NULL, which the helper returns as "<null>".
        EXPECT_EQ(storage_test::SqlScalar(file, "SELECT group_concat(value, ' ') FROM unreadable_records"),
                  c.kept ? c.stored : "<null>")
            << "kept once, before the first overwrite";
    }
}

// RLIMIT_FSIZE makes the kernel refuse to grow files, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default SIGXFSZ ends the process. With the signal ignored, the write fails with an
        // error that SQLite can report.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &_saved);
        rlimit limit = _saved;
        // Only the soft limit is lowered. A process may raise that again up to its hard limit,
        // which lets the destructor restore it without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &_saved); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _saved{};
};

TEST(SaveFile, FailedWriteIsLoggedOnceKeptPendingAndWrittenByTheNextSave) {
    ScratchDir dir;
    auto save = SaveFile::Open(dir.Path());
    // Creates the database files before the limit applies, so the failures below come from the
    // large value alone.
    ASSERT_TRUE(save->Save("Small", std::vector<int32_t>{1}));
    std::vector<std::string> big{std::string(4 << 20, 'b')};
    LogCapture capture;
    {
        // The value is 4 MiB and the limit 1 MiB. The limit holds for the whole process, so the
        // block is kept as short as the two saves.
        FileSizeLimit limit(1 << 20);
        EXPECT_FALSE(save->Save("Big", big));
        EXPECT_FALSE(save->Save("Big", big));
    }
    EXPECT_EQ(capture.Count(LogLevel::Error, "saving key \"Big\" failed"), 1)
        << "one error per run of failures";
    // Both failed saves were for the same key, so a single write is pending.
    EXPECT_EQ(save->PendingWrites(), 1u);
    std::vector<std::string> read;
    ASSERT_TRUE(save->Load("Big", read)) << "the game keeps reading what it wrote";
    EXPECT_EQ(read, big);

    // Saving another key also writes what is pending, so Big reaches the file without being saved
    // again.
    EXPECT_TRUE(save->Save("Small", std::vector<int32_t>{2}));
    EXPECT_EQ(save->PendingWrites(), 0u);
    EXPECT_EQ(capture.Count(LogLevel::Info, "work again after 2 failed attempts"), 1);
    // Closes the save first, so that the value read next comes from the file and not from the
    // pending copy.
    save.reset();
    auto reopened = SaveFile::Open(dir.Path());
    ASSERT_TRUE(reopened->Load("Big", read));
    EXPECT_EQ(read, big);
}

// File permissions count for this thread while it lives, also when the tests run as root (which may
// otherwise write any file).
class PermissionsApply {
public:
    // Raw system calls act on the calling thread alone. Version 3 of the interface uses two 32-bit
    // words per set, and the three capabilities cleared here are all in the first.
    PermissionsApply() {
        syscall(SYS_capget, &_header, _saved);
        __user_cap_data_struct reduced[2] = {_saved[0], _saved[1]};
        // Only the effective set is reduced. The permitted set keeps these capabilities, which is
        // what allows the destructor to turn them on again.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        syscall(SYS_capset, &_header, reduced);
    }
    ~PermissionsApply() { syscall(SYS_capset, &_header, _saved); }
    PermissionsApply(const PermissionsApply&) = delete;
    PermissionsApply& operator=(const PermissionsApply&) = delete;

private:
    // A process id of 0 stands for the calling thread.
    __user_cap_header_struct _header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct _saved[2]{};
};

// The two side files exist only at times, and permissions() throws for a path that does not exist,
// hence the check.
void SetSaveFilesMode(const std::filesystem::path& dir, std::filesystem::perms mode) {
    for (const char* name : {"save.db", "save.db-wal", "save.db-shm"})
        if (std::filesystem::exists(dir / name))
            std::filesystem::permissions(dir / name, mode);
}

// A save file the game may not write: every failed save stays pending and is tried again, the player is
// told once, and once the file can be written again everything kept reaches it.
TEST(SaveFile, ReadOnlyFileKeepsEverySaveAndWritesThemOnceItCanBeWrittenAgain) {
    ScratchDir dir;
    // The temporary save is destroyed at the end of this statement, so the file exists and is
    // closed before its mode changes.
    ASSERT_TRUE(SaveFile::Open(dir.Path())->Save("Before", std::vector<int32_t>{1}));
    using std::filesystem::perms;
    // Declared after dir and so destroyed before it: the thread has its capabilities back when the
    // scratch folder is cleaned up.
    PermissionsApply permissions;
    SetSaveFilesMode(dir.Path(), perms::owner_read | perms::group_read | perms::others_read);
    LogCapture capture;
    auto save = SaveFile::Open(dir.Path());
    EXPECT_FALSE(save->Save("First", std::vector<int32_t>{2}));
    EXPECT_FALSE(save->Save("Second", std::vector<int32_t>{3}));
    EXPECT_EQ(save->PendingWrites(), 2u);
    // Two saves failed, but the player is told only once.
    EXPECT_EQ(capture.Count(LogLevel::Error, "Progress is not being saved"), 1);

    SetSaveFilesMode(dir.Path(), perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
    // The same object has to notice that writing works again, without being reopened, and then
    // write the two kept values along with this one.
    EXPECT_TRUE(save->Save("Third", std::vector<int32_t>{4}));
    EXPECT_EQ(save->PendingWrites(), 0u);
    EXPECT_EQ(capture.Count(LogLevel::Info, "Progress is being saved again"), 1);
    save.reset();
    auto reopened = SaveFile::Open(dir.Path());
    for (const char* key : {"Before", "First", "Second", "Third"})
        EXPECT_TRUE(reopened->HasKey(key)) << key;
}

TEST(SaveFile, FileLockedByAnotherProcessIsNeverMovedAsideAndItsKeysSurviveTheNextWrite) {
    ScratchDir dir;
    std::filesystem::path file = dir / "save.db";
    // Made with plain SQL and not by SaveFile, so the file has SQLite's default rollback journal.
    storage_test::SqlExec(file, "CREATE TABLE records(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                                "INSERT INTO records VALUES('old', '[7]');");
    // Another process holding an exclusive lock on a rollback-journal file blocks even readers.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture capture;
    auto save = SaveFile::Open(dir.Path());
    // A lock is reported as an error and is not taken for damage, which would have moved a good
    // file aside.
    EXPECT_EQ(capture.Count(LogLevel::Error, "locked"), 1);
    EXPECT_FALSE(save->HasKey("old"));
    // Ends the lock, so the next save is the first chance to open the file.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(save->Save("new", std::vector<int32_t>{3}));
    EXPECT_TRUE(save->HasKey("old")) << "keys learned once the file opens";
    EXPECT_TRUE(storage_test::FilesStartingWith(dir.Path(), "save.db.unreadable").empty());
    // Both rows are there: the save added its key beside the row that it could not see while the
    // file was locked.
    EXPECT_EQ(storage_test::SqlScalar(
                  file, "SELECT group_concat(key || value) FROM (SELECT * FROM records ORDER BY key)"),
              "new[3],old[7]");
}

TEST(SaveFile, WriterInAnotherProcessDoesNotHideTheSaveFromReaders) {
    ScratchDir dir;
    {
        auto save = SaveFile::Open(dir.Path());
        ASSERT_TRUE(save->Save("k", std::vector<int32_t>{1}));
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "save.db").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock but lets others go on reading. The inserted row stays
    // uncommitted and is rolled back at the end.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO records VALUES('x', '1');", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    LogCapture capture;
    // Opened while the other connection still holds the write lock; the key has to be found and
    // nothing logged as an error.
    auto save = SaveFile::Open(dir.Path());
    EXPECT_TRUE(save->HasKey("k"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

TEST(SaveFile, FolderThatCannotBeCreatedGivesAnEmptySaveAndAnError) {
    ScratchDir dir;
    storage_test::WriteBytes(dir / "file", "a file where the folder should be");
    LogCapture capture;
    // The parent is a regular file, so creating the folder fails whatever rights the test runs
    // with.
    auto save = SaveFile::Open(dir / "file" / "data");
    EXPECT_FALSE(save->HasKey("k"));
    EXPECT_FALSE(save->Save("k", std::vector<int32_t>{1}));
    // Opening and saving both run into the same obstacle, yet it is reported once.
    EXPECT_EQ(capture.Count(LogLevel::Error, "cannot create the folder"), 1);
    std::vector<int32_t> read;
    // Save returned false, but the value is still held in memory and can be read for as long as
    // this object lives.
    EXPECT_TRUE(save->Load("k", read));
}

} // namespace
