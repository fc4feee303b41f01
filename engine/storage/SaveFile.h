#pragma once

#include "engine/storage/RecordSchema.h"
#include "engine/storage/StorageDatabase.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace engine {

// The game's save: one SQLite file `save.db` in the data directory, table
// `records(key TEXT PRIMARY KEY, value TEXT NOT NULL)`, one row per key, the value being the record as
// JSON with its properties in declared order.
//
// - Save writes one key in one transaction (keys not named are kept) and is on disk when it returns.
//   Saves made while a Batch is alive are written together, in one transaction, when the last Batch ends,
//   so records that belong together never reach the disk one without the other.
// - A file that cannot be used is moved aside and the game goes on with an empty save (StorageDatabase).
// - A stored value that is not valid JSON, or does not have the shape of the type asked for, reads as a
//   missing key with a warning; its old text is copied to `unreadable_records(key, value, noticed_at)` in
//   the same transaction as the first save that overwrites it. So is the text of a record read with a
//   property skipped (of the wrong type, or an integer out of range), since the save after it drops that value.
// - A failed write (full disk, I/O error, a read-only file) is logged once as an error, with one line
//   for the player that progress is not being saved; the value stays pending in memory, reads see it,
//   and the next Save of any key writes it again.
// Main thread only. Stored values are read once at Open and served from memory afterwards.
class SaveFile {
public:
    static constexpr const char* kFileName = "save.db";

    // Never fails: the worst case is an empty save whose writes keep retrying (logged).
    [[nodiscard]] static std::unique_ptr<SaveFile> Open(const std::filesystem::path& dataDir);

    // Holds back the writes of the saves made during its life and writes them all in one transaction at
    // its end (the outermost one when nested). A null file makes it do nothing.
    class Batch {
    public:
        explicit Batch(SaveFile* file);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SaveFile* _file;
    };

    // Stores the value under the key. Returns whether it is on disk (inside a Batch: true, the batch's
    // end writes it); a failure is already logged, so callers that only need "keep going" may ignore the
    // result.
    template <typename T>
    bool Save(std::string_view key, const T& value) {
        return SaveText(
            key, RecordValue<T>::Encode(value).dump(-1, ' ', false, RecordJson::error_handler_t::replace));
    }

    // Reads the stored value into `out`. For a record, each stored property it knows is assigned through
    // its setter; properties not stored keep what `out` holds, so pass a freshly made record to get its
    // zero values. A property of the wrong type is skipped with a warning. Returns false, leaving `out`
    // untouched, when the key is missing or its value cannot be read as T (warning logged).
    template <typename T>
    [[nodiscard]] bool Load(std::string_view key, T& out) {
        RecordJson json;
        if (!ParsedValue(key, json))
            return false;
        RecordDecodeContext context(Describe(key));
        if constexpr (StoredRecord<T>) {
            if (!json.is_object())
                return RejectValue(key, "expected an object");
            T::Properties().Read(json, out, context);
        } else {
            T value{};
            if (!RecordValue<T>::Decode(json, value, context))
                return RejectValue(key, context.LastFailure());
            out = std::move(value);
        }
        ReportSkipped(key, context);
        return true;
    }

    [[nodiscard]] bool HasKey(std::string_view key) const { return _texts.find(key) != _texts.end(); }

    // Raw JSON text access, for tools and tests; SaveText does not check the text.
    bool SaveText(std::string_view key, std::string text);
    [[nodiscard]] const std::string* LoadText(std::string_view key) const;

    // Keys whose latest value is not on disk yet (after a failed write).
    [[nodiscard]] size_t PendingWrites() const { return _unsaved.size(); }
    [[nodiscard]] const std::filesystem::path& File() const { return _database.File(); }

    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

private:
    explicit SaveFile(const std::filesystem::path& dataDir);
    void ReadAll();
    bool Flush(std::string_view what);
    [[nodiscard]] bool ParsedValue(std::string_view key, RecordJson& json) const;
    [[nodiscard]] std::string Describe(std::string_view key) const;
    bool RejectValue(std::string_view key, std::string_view reason);
    void ReportSkipped(std::string_view key, const RecordDecodeContext& context);

    StorageDatabase _database;
    int _batchDepth = 0;
    bool _notSaving = false; // the player has been told that progress is not being saved
    std::map<std::string, std::string, std::less<>> _texts;
    std::set<std::string, std::less<>> _unsaved;
    // Keys whose row on disk is unreadable; their text is copied aside before it is overwritten.
    std::set<std::string, std::less<>> _keepBeforeOverwrite;
};

} // namespace engine
