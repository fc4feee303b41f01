#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace engine {

// A prepared statement, reset and unbound before each use. Owned by StorageDatabase's cache.
class SqliteStatement {
public:
    explicit SqliteStatement(sqlite3_stmt* statement) : _statement(statement) {}
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters count from 1 as in SQLite. Text is copied by SQLite (transient), so temporaries are fine.
    void BindText(int index, std::string_view text);
    void BindInt(int index, int64_t value);
    void BindDouble(int index, double value);
    void BindNull(int index);

    // One step: true when a row is available; false when done or on error (see Failed()).
    [[nodiscard]] bool Step();
    // Steps until done; true on success.
    [[nodiscard]] bool Run();
    [[nodiscard]] bool Failed() const { return _failed; }

    // Column readers for the current row.
    [[nodiscard]] std::string ColumnText(int column) const;
    [[nodiscard]] int64_t ColumnInt(int column) const;
    [[nodiscard]] double ColumnDouble(int column) const;
    // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
    [[nodiscard]] int ColumnType(int column) const;

    // Clears bindings and the cursor; StorageDatabase calls it before handing the statement out.
    void Reset();

private:
    sqlite3_stmt* _statement;
    bool _failed = false;
};

} // namespace engine
