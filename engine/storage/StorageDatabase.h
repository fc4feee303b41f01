#pragma once

#include "engine/storage/SqliteStatement.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace engine {

// One SQLite file of the data directory (save.db, prefs.db) under the engine's open and recovery rules:
// - a file that cannot be opened, is not a database, fails `PRAGMA quick_check` or lacks the expected
//   tables is renamed aside (`<name>.unreadable-<UTC time>`, with its -wal/-shm/-journal companions),
//   never deleted; a warning names both paths and an empty database takes its place;
// - a file locked by another process is left alone (error logged, nothing moved);
// - WAL journal with synchronous=FULL: a committed transaction is on disk when Commit returns, and a
//   crash at any moment leaves the last committed state.
// Main thread only. When the file cannot be used at all, every write retries opening it.
class StorageDatabase {
public:
    // createSql: statements run on every open (CREATE TABLE IF NOT EXISTS ...). probeSql: statements that
    // must prepare on the opened file; one that does not marks the file as unreadable. afterFirstOpen runs
    // once, right after the first successful open (at start, or at a later write when the file could not
    // be used at start), so the owner reads the stored rows before it writes any.
    StorageDatabase(std::filesystem::path file, std::string createSql, std::vector<std::string> probeSql,
                    std::function<void()> afterFirstOpen);
    ~StorageDatabase();
    StorageDatabase(const StorageDatabase&) = delete;
    StorageDatabase& operator=(const StorageDatabase&) = delete;

    // Opens the file if it is not open yet; false when it cannot be used now (already logged).
    [[nodiscard]] bool EnsureOpen();
    [[nodiscard]] bool IsOpen() const { return _db != nullptr; }
    [[nodiscard]] const std::filesystem::path& File() const { return _file; }

    // A cached prepared statement, reset; null when the database is not open or the SQL is bad (logged).
    // Valid until the database is closed; do not keep it across calls.
    [[nodiscard]] SqliteStatement* Statement(const std::string& sql);

    // Runs body between BEGIN IMMEDIATE and COMMIT; rolls back when body returns false or SQLite fails.
    // The first failure of a run of failures is logged as an error naming `what`; the first success after
    // it is logged too. Returns whether the transaction committed.
    bool WriteTransaction(std::string_view what, const std::function<bool()>& body);

    [[nodiscard]] std::string LastError() const;

    // The current UTC time as "20240131T235959Z", used in the names and rows of kept-aside data.
    [[nodiscard]] static std::string UtcTimestamp();

private:
    enum class OpenOutcome { Open, Unreadable, Unavailable };
    OpenOutcome TryOpen(std::string& reason);
    void Close();
    [[nodiscard]] bool Exec(const char* sql);
    // Text of the first column of the first row; false when the statement fails or gives no row.
    [[nodiscard]] bool FirstRowText(const char* sql, std::string& text);
    [[nodiscard]] bool MoveAside(const std::string& reason);
    void NoteFailure(std::string_view what, std::string_view reason);

    std::filesystem::path _file;
    std::string _createSql;
    std::vector<std::string> _probeSql;
    std::function<void()> _afterFirstOpen;
    sqlite3* _db = nullptr;
    std::map<std::string, std::unique_ptr<SqliteStatement>, std::less<>> _statements;
    bool _failing = false;
    int _failedWrites = 0;
};

} // namespace engine
