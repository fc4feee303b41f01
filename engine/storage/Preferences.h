#pragma once

#include "engine/storage/StorageDatabase.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Typed key-value preferences in `prefs.db` of the data directory, table
// `prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)` with kind "int", "float" or "string".
// Every Set and DeleteKey is committed (synchronous, WAL) before it returns; a failed write is logged and
// retried with the next write, while reads already see the new value. Floats are stored as SQLite REAL,
// which holds every float exactly (NaN as NULL), so they read back bit for bit.
// The same open and recovery rules as the save file apply (StorageDatabase). Main thread only; reads are
// served from memory.
class Preferences {
public:
    static constexpr const char* kFileName = "prefs.db";

    [[nodiscard]] static std::unique_ptr<Preferences> Open(const std::filesystem::path& dataDir);

    // The stored value, or defaultValue when the key is absent. A key holding another kind also gives the
    // default, with a warning naming the key and both kinds.
    [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Each returns whether the write is on disk (a failure is already logged). A Set replaces any kind.
    bool SetInt(std::string_view key, int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string value);
    bool DeleteKey(std::string_view key);

    [[nodiscard]] bool HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }
    [[nodiscard]] size_t PendingWrites() const { return _unsaved.size(); }
    [[nodiscard]] const std::filesystem::path& File() const { return _database.File(); }

    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

private:
    using Value = std::variant<int32_t, float, std::string>;

    explicit Preferences(const std::filesystem::path& dataDir);
    void ReadAll();
    bool Store(std::string_view key, Value value);
    bool Flush(std::string_view what);
    template <typename T>
    [[nodiscard]] const T* Find(std::string_view key) const;

    StorageDatabase _database;
    std::map<std::string, Value, std::less<>> _values;
    // Keys whose change (write or delete) is not on disk yet.
    std::set<std::string, std::less<>> _unsaved;
};

} // namespace engine
