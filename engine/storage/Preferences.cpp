/*
 * Keeps typed settings in memory and mirrors them to an SQLite table. Getters read only the map;
 * setters and DeleteKey change the map first, note the key as unsaved and call Flush. Flush writes
 * every unsaved key in one transaction, so a change that failed to reach the file goes along with
 * the next one. ReadAll fills the map from the file without overriding keys that are already set
 * or waiting to be written.
 */
#include "engine/storage/Preferences.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <array>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// The value column has no declared type, so SQLite keeps each value in the storage class it was
// bound with, which ReadAll checks. The primary key is what lets INSERT OR REPLACE overwrite a
// setting.
constexpr const char* kCreateSql =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)";
const std::string kReadAllSql = "SELECT key, kind, value FROM prefs";
const std::string kWriteSql = "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)";
const std::string kDeleteSql = "DELETE FROM prefs WHERE key = ?1";

// Index order of Preferences::Value.
constexpr std::array<const char*, 3> kKindNames = {"int", "float", "string"};

std::string Quoted(std::string_view key) {
    std::string quoted;
    quoted.reserve(key.size() + 2);
    quoted += '"';
    quoted += key;
    quoted += '"';
    return quoted;
}

} // namespace

// The callback captures this, so the object must stay at one address; Open hands it out by
// unique_ptr.
Preferences::Preferences(const std::filesystem::path& dataDir)
    : _database(dataDir / kFileName, kCreateSql, {kReadAllSql, kWriteSql, kDeleteSql},
                [this] { ReadAll(); }) {}

std::unique_ptr<Preferences> Preferences::Open(const std::filesystem::path& dataDir) {
    // The file is opened only once the object is complete, because the callback fills its members.
    std::unique_ptr<Preferences> prefs(new Preferences(dataDir));
    (void)prefs->_database.EnsureOpen(); // a failure is logged; writes retry
    return prefs;
}

void Preferences::ReadAll() {
    SqliteStatement* read = _database.Statement(kReadAllSql);
    if (!read)
        return;
    while (read->Step()) {
        std::string key = read->ColumnText(0);
        std::string kind = read->ColumnText(1);
        // Taken before the value is read, as SQLite does not define the type of a column after a
        // conversion.
        int type = read->ColumnType(2);
        // The unsaved set also covers a deleted key, which is absent from the map and would
        // otherwise come back from its old row.
        if (_values.count(key) || _unsaved.count(key))
            continue; // changed meanwhile: the newer value wins
        // Kind and storage class must agree. SQLite integers have 64 bits, so one outside the
        // int32 range is reported, not cut. A NULL float is how Flush stores NaN.
        if (kind == "int" && type == SQLITE_INTEGER &&
            read->ColumnInt(2) >= std::numeric_limits<int32_t>::min() &&
            read->ColumnInt(2) <= std::numeric_limits<int32_t>::max())
            _values[key] = static_cast<int32_t>(read->ColumnInt(2));
        else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER))
            _values[key] = static_cast<float>(read->ColumnDouble(2));
        else if (kind == "float" && type == SQLITE_NULL)
            _values[key] = std::numeric_limits<float>::quiet_NaN();
        else if (kind == "string" && type == SQLITE_TEXT)
            _values[key] = read->ColumnText(2);
        else
            LogWarning("[Preferences] " + File().string() + " key " + Quoted(key) +
                       " holds a value of kind \"" + kind +
                       "\" that cannot be read; it reads as missing until it is set again");
    }
    // Step returns false at the end and on failure alike, so the two are told apart here. Rows
    // read before a failure stay in the map.
    if (read->Failed())
        LogError("[Preferences] " + File().string() + ": reading failed (" + _database.LastError() +
                 "); keys not read count as missing");
}

// Returns a pointer into the map, good only until that key is changed or deleted. A missing key is
// silent, but one of another kind is logged and not converted: GetFloat on a stored int 3 gives
// the default.
template <typename T>
const T* Preferences::Find(std::string_view key) const {
    auto found = _values.find(key);
    if (found == _values.end())
        return nullptr;
    if (const T* value = std::get_if<T>(&found->second))
        return value;
    LogWarning("[Preferences] key " + Quoted(key) + " holds " + kKindNames[found->second.index()] +
               ", read as " + kKindNames[Value(T{}).index()] + "; the default is returned");
    return nullptr;
}

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) const {
    const int32_t* value = Find<int32_t>(key);
    return value ? *value : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

bool Preferences::SetInt(std::string_view key, int32_t value) {
    return Store(key, value);
}
bool Preferences::SetFloat(std::string_view key, float value) {
    return Store(key, value);
}
bool Preferences::SetString(std::string_view key, std::string value) {
    return Store(key, std::move(value));
}

// The new value may be of another kind than the old one. False means it is not on disk yet;
// getters return it all the same.
bool Preferences::Store(std::string_view key, Value value) {
    auto found = _values.find(key);
    if (found == _values.end())
        _values.emplace(std::string(key), std::move(value));
    else
        found->second = std::move(value);
    _unsaved.emplace(key);
    return Flush("setting key " + Quoted(key));
}

bool Preferences::DeleteKey(std::string_view key) {
    auto found = _values.find(key);
    if (found != _values.end())
        _values.erase(found);
    // Noted even if the map lacks the key, since the file may hold a row that could not be read.
    _unsaved.emplace(key);
    return Flush("deleting key " + Quoted(key));
}

bool Preferences::Flush(std::string_view what) {
    bool written = _database.WriteTransaction(what, [this] {
        for (const std::string& key : _unsaved) {
            auto found = _values.find(key);
            // Whether the map still has the key decides between writing and deleting, so setting
            // and then deleting a key before a successful write ends as one DELETE.
            SqliteStatement* statement = _database.Statement(found == _values.end() ? kDeleteSql : kWriteSql);
            if (!statement)
                return false;
            statement->BindText(1, key);
            if (found != _values.end()) {
                const Value& value = found->second;
                // The kind name is saved in the file, so renaming one makes existing rows
                // unreadable.
                statement->BindText(2, kKindNames[value.index()]);
                if (const int32_t* i = std::get_if<int32_t>(&value))
                    statement->BindInt(3, *i);
                else if (const float* f = std::get_if<float>(&value); f && !std::isnan(*f))
                    statement->BindDouble(3, *f);
                else if (const std::string* s = std::get_if<std::string>(&value))
                    statement->BindText(3, *s);
                else
                    statement->BindNull(3); // NaN: SQLite would store NULL anyway
            }
            if (!statement->Run())
                return false;
        }
        return true;
    });
    // Cleared only after success. If setting A fails and setting B then succeeds, that second
    // transaction has written both.
    if (written)
        _unsaved.clear();
    return written;
}

} // namespace engine
