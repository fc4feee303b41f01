/*
 * Gives storage tests a folder of their own and plain helpers to put files into it and look at
 * them. The constructor creates the folder and the destructor deletes it, so paths taken from the
 * object are good only while it lives. The SQL helpers open and close their own connection on each
 * call, so no SQLite handle or state carries over between calls.
 */
#include "tests/storage/ScratchDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace storage_test {

ScratchDir::ScratchDir() {
    static std::atomic<int> counter{0};
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id separates test processes running at once, and the counter separates folders
    // within one process, as in "Load-4242-0" and "Load-4242-1".
    std::string name = std::string(test ? test->name() : "scratch") + "-" + std::to_string(getpid()) + "-" +
                       std::to_string(counter++);
    // Parameterised tests have names such as "Case/0"; left in, the slash would nest a folder.
    std::replace(name.begin(), name.end(), '/', '_');
    _path = std::filesystem::path(::testing::TempDir()) / "tw-storage" / name;
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
}

ScratchDir::~ScratchDir() {
    // The error_code overload reports a failed delete without throwing, which in a destructor
    // would end the process.
    std::error_code error;
    std::filesystem::remove_all(_path, error);
}

void SqlExec(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // Copied before the free, because the final assertion still prints it. That assertion comes
    // last since a failing ASSERT returns at once and would skip the close.
    std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text << " in: " << sql;
}

std::string SqlScalar(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string result = "<none>";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            // SQL NULL arrives as a null pointer, which std::string cannot take. The text belongs
            // to the statement, so it is copied before the finalize.
            result = text ? reinterpret_cast<const char*>(text) : "<null>";
        } else {
            result = std::string("<error: ") + sqlite3_errmsg(db) + ">";
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& dir,
                                                     const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            found.push_back(entry.path());
    // Directory iteration has no specified order; sorting lets tests index the result.
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace storage_test
