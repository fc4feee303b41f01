/*
 * Wraps one sqlite3_stmt: a caller binds parameters, steps through rows and reads columns, and the
 * destructor finalizes the handle. Step keeps an error in _failed, so a loop over it must ask
 * Failed() once it ends. Columns may be read only between a Step that returned true and the next
 * Step or Reset.
 */
#include "engine/storage/SqliteStatement.h"

#include <sqlite3.h>

namespace engine {

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(_statement);
}

void SqliteStatement::BindText(int index, std::string_view text) {
    sqlite3_bind_text(_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::BindInt(int index, int64_t value) {
    sqlite3_bind_int64(_statement, index, value);
}

void SqliteStatement::BindDouble(int index, double value) {
    sqlite3_bind_double(_statement, index, value);
}

void SqliteStatement::BindNull(int index) {
    sqlite3_bind_null(_statement, index);
}

bool SqliteStatement::Step() {
    int rc = sqlite3_step(_statement);
    if (rc == SQLITE_ROW)
        return true;
    _failed = rc != SQLITE_DONE;
    return false;
}

bool SqliteStatement::Run() {
    while (Step()) {
    }
    return !_failed;
}

std::string SqliteStatement::ColumnText(int column) const {
    // sqlite3_column_text goes first because it may convert the value, and the size must be that
    // of the converted text. A NULL column gives an empty string.
    const unsigned char* text = sqlite3_column_text(_statement, column);
    int size = sqlite3_column_bytes(_statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : std::string();
}

int64_t SqliteStatement::ColumnInt(int column) const {
    return sqlite3_column_int64(_statement, column);
}

double SqliteStatement::ColumnDouble(int column) const {
    return sqlite3_column_double(_statement, column);
}

int SqliteStatement::ColumnType(int column) const {
    return sqlite3_column_type(_statement, column);
}

void SqliteStatement::Reset() {
    // sqlite3_reset keeps bound values; without the second call, a parameter left unbound would
    // reuse the previous run's value.
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
    _failed = false;
}

} // namespace engine
