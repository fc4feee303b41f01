/*
 * Opens one SQLite file, checks it, and runs the owner's writes as transactions that can fail
 * without ending the game. EnsureOpen drives the opening: TryOpen sorts a failure into Unreadable,
 * which leads to MoveAside and one more try, or Unavailable, which leaves the file in place.
 * WriteTransaction calls EnsureOpen first, so each write is also a retry of a failed open. A null
 * _db means closed, and the cached statements live no longer than the connection. NoteFailure and
 * WriteTransaction share _failing and _failedWrites, so a run of failures is logged at its start
 * and its end.
 */
#include "engine/storage/StorageDatabase.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <system_error>

namespace engine {
namespace {

// Another process (a second copy of the game, the sqlite3 shell) may hold the file briefly.
constexpr int kBusyTimeoutMs = 2000;

// The low byte of an extended result code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xff gives 5, SQLITE_BUSY. The codes listed say nothing about the file's content, so they
// must not lead to it being moved aside.
bool IsLockedOrTransient(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM ||
           primary == SQLITE_FULL;
}

} // namespace

// The result has a fixed 16 characters and no colons, so it fits the buffer, suits file names and
// sorts by time.
std::string StorageDatabase::UtcTimestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

StorageDatabase::StorageDatabase(std::filesystem::path file, std::string createSql,
                                 std::vector<std::string> probeSql, std::function<void()> afterFirstOpen)
    : _file(std::move(file)), _createSql(std::move(createSql)), _probeSql(std::move(probeSql)),
      _afterFirstOpen(std::move(afterFirstOpen)) {}

StorageDatabase::~StorageDatabase() {
    Close();
}

// Statements go first because sqlite3_close refuses with SQLITE_BUSY while a prepared statement is
// left. Setting _db to null makes the next EnsureOpen open the file again.
void StorageDatabase::Close() {
    _statements.clear();
    if (_db)
        sqlite3_close(_db);
    _db = nullptr;
}

std::string StorageDatabase::LastError() const {
    return _db ? sqlite3_errmsg(_db) : "database not open";
}

bool StorageDatabase::Exec(const char* sql) {
    return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool StorageDatabase::FirstRowText(const char* sql, std::string& text) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return false;
    bool row = sqlite3_step(statement) == SQLITE_ROW;
    // The column text belongs to the statement and is gone after sqlite3_finalize, so it is copied
    // before that. An SQL NULL becomes an empty string, still with true returned.
    const unsigned char* value = row ? sqlite3_column_text(statement, 0) : nullptr;
    text = value ? reinterpret_cast<const char*>(value) : "";
    sqlite3_finalize(statement);
    return row;
}

StorageDatabase::OpenOutcome StorageDatabase::TryOpen(std::string& reason) {
    std::error_code error;
    // Asked before opening, since SQLITE_OPEN_CREATE may create the file. A file that was not
    // there leaves nothing to move aside, so its failure counts as Unavailable.
    bool existed = std::filesystem::exists(_file, error);
    int rc = sqlite3_open_v2(_file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails; it holds the message and
        // still has to be closed.
        reason = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        Close();
        return existed && !IsLockedOrTransient(rc) ? OpenOutcome::Unreadable : OpenOutcome::Unavailable;
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);

    // Any failure from here on comes from the file's content, unless SQLite says it is only locked.
    auto fail = [this, &reason](std::string what) {
        // Code and message are read before Close, which sets _db to null. Closing also rolls back
        // a transaction left open by the steps below.
        int code = sqlite3_errcode(_db);
        reason = what + ": " + sqlite3_errmsg(_db);
        Close();
        return IsLockedOrTransient(code) ? OpenOutcome::Unavailable : OpenOutcome::Unreadable;
    };

    std::string verdict;
    if (!FirstRowText("PRAGMA quick_check", verdict))
        return fail("quick_check");
    if (verdict != "ok") {
        reason = "quick_check reports: " + verdict;
        Close();
        return OpenOutcome::Unreadable;
    }

    // Tables are created and checked in one transaction, so a file of the wrong layout is rolled back
    // untouched before it is moved aside. Deferred: when the tables exist no write lock is taken, so a
    // file another process is writing still opens for reading.
    if (!Exec("BEGIN"))
        return fail("locking");
    if (sqlite3_exec(_db, _createSql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("creating the tables");
    // IF NOT EXISTS accepts an existing table whatever its columns are. Preparing compiles each
    // statement against the real tables without running it, so a missing column shows up here.
    for (const std::string& sql : _probeSql) {
        sqlite3_stmt* probe = nullptr;
        if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &probe, nullptr) != SQLITE_OK)
            return fail("unexpected table layout");
        sqlite3_finalize(probe);
    }
    if (!Exec("COMMIT"))
        return fail("creating the tables");

    // SQLite does not switch to or from WAL inside a transaction, so this waits for the COMMIT. By
    // then the layout has been accepted, and a refused file is not converted.
    std::string mode;
    if (!FirstRowText("PRAGMA journal_mode=WAL", mode))
        return fail("journal mode");
    if (mode != "wal")
        LogWarning("[Storage] " + _file.string() + " stays in journal mode '" + mode +
                   "' (WAL unavailable); writes stay atomic and durable, only slower");
    // FULL syncs the log on every commit: a save is on disk when it returns, not only consistent.
    if (!Exec("PRAGMA synchronous=FULL"))
        return fail("synchronous");
    return OpenOutcome::Open;
}

bool StorageDatabase::MoveAside(const std::string& reason) {
    std::string base = _file.string() + ".unreadable-" + UtcTimestamp();
    std::filesystem::path aside = base;
    std::error_code error;
    // A rename would replace an existing target, so a second file set aside within the same second
    // gets "-2", the next "-3".
    for (int n = 2; std::filesystem::exists(aside, error); ++n)
        aside = base + "-" + std::to_string(n);
    std::filesystem::rename(_file, aside, error);
    if (error) {
        LogError("[Storage] " + _file.string() + " cannot be read (" + reason +
                 ") and could not be moved aside: " + error.message());
        return false;
    }
    // The companions belong to the damaged file; left in place they would be applied to the new one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path companion = _file.string() + suffix;
        // SQLite finds a log by the database name plus the suffix, so the companions take the new
        // name too and still belong to the moved file.
        if (std::filesystem::exists(companion, error))
            std::filesystem::rename(companion, aside.string() + suffix, error);
    }
    LogWarning("[Storage] " + _file.string() + " cannot be read (" + reason + "); moved aside to " +
               aside.string() + " and starting empty");
    return true;
}

bool StorageDatabase::EnsureOpen() {
    if (_db)
        return true;
    std::error_code error;
    std::filesystem::create_directories(_file.parent_path(), error);
    if (error) {
        NoteFailure("opening",
                    "cannot create the folder " + _file.parent_path().string() + ": " + error.message());
        return false;
    }
    std::string reason;
    OpenOutcome outcome = TryOpen(reason);
    // There is one retry only: the second TryOpen starts from a new file, and if that fails as
    // well the reason is noted instead of moving files in a loop.
    if (outcome == OpenOutcome::Unreadable) {
        if (!MoveAside(reason))
            return false;
        outcome = TryOpen(reason);
    }
    if (outcome != OpenOutcome::Open) {
        NoteFailure("opening", reason);
        return false;
    }
    if (_afterFirstOpen) {
        // The member is emptied before the call, so the callback runs once even if it comes back
        // to EnsureOpen, and a later reopening does not read the rows again. _db is already set,
        // so the callback can use Statement.
        std::function<void()> once = std::move(_afterFirstOpen);
        _afterFirstOpen = nullptr;
        once();
    }
    return true;
}

// Callers with the same SQL text share one statement, and asking again resets it, so a cursor
// still being stepped would be lost.
SqliteStatement* StorageDatabase::Statement(const std::string& sql) {
    if (!_db)
        return nullptr;
    auto found = _statements.find(sql);
    if (found != _statements.end()) {
        found->second->Reset();
        return found->second.get();
    }
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(_db, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) {
        LogError("[Storage] " + _file.string() + ": cannot prepare \"" + sql + "\": " + sqlite3_errmsg(_db));
        sqlite3_finalize(raw);
        return nullptr;
    }
    auto inserted = _statements.emplace(sql, std::make_unique<SqliteStatement>(raw));
    return inserted.first->second.get();
}

bool StorageDatabase::WriteTransaction(std::string_view what, const std::function<bool()>& body) {
    if (!EnsureOpen())
        return false; // already noted
    // IMMEDIATE takes the write lock at once, waiting up to kBusyTimeoutMs, so a file locked by
    // another process fails here before body has run.
    if (!Exec("BEGIN IMMEDIATE")) {
        std::string reason = LastError();
        if ((sqlite3_errcode(_db) & 0xff) == SQLITE_READONLY)
            Close();
        NoteFailure(what, reason);
        return false;
    }
    if (!body() || !Exec("COMMIT")) {
        // The error is read before ROLLBACK and Close, since either would replace it.
        std::string reason = LastError();
        const bool readOnly = (sqlite3_errcode(_db) & 0xff) == SQLITE_READONLY;
        // After some errors, such as a full disk, SQLite may have rolled back by itself;
        // autocommit is then on again and a ROLLBACK would only fail.
        if (!sqlite3_get_autocommit(_db))
            (void)Exec("ROLLBACK");
        // A connection SQLite opened read-only stays so; the next write opens the file again, so it
        // works once the file can be written.
        if (readOnly)
            Close();
        NoteFailure(what, reason);
        return false;
    }
    // Failed opens noted by EnsureOpen count too: one at start and two at later saves make the
    // next success report 3 failed attempts.
    if (_failing) {
        Log("[Storage] writes to " + _file.string() + " work again after " + std::to_string(_failedWrites) +
            " failed attempts");
        _failing = false;
        _failedWrites = 0;
    }
    return true;
}

// Counts before the early return, so failures that are not logged still reach the total reported
// on recovery.
void StorageDatabase::NoteFailure(std::string_view what, std::string_view reason) {
    ++_failedWrites;
    if (_failing)
        return;
    _failing = true;
    LogError("[Storage] " + _file.string() + ": " + std::string(what) + " failed: " + std::string(reason) +
             "; the game goes on and the next write retries");
}

} // namespace engine
