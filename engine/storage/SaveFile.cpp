/*
 * Serves stored records from an in-memory map of JSON text and writes changed keys through to
 * SQLite. The first successful open fills the map through ReadAll; after that SaveText updates the
 * map, marks the key in _unsaved and, outside a Batch, calls Flush. Flush writes the marked keys
 * in one transaction and clears the marks only once it has committed. Loads parse the text afresh,
 * and a value that does not fit its type can mark its row to be copied aside by a later Flush.
 */
#include "engine/storage/SaveFile.h"

#include "engine/core/JsonTextReader.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// unreadable_records has no primary key, so several old texts of one key can be kept side by side.
constexpr const char* kCreateSql =
    "CREATE TABLE IF NOT EXISTS records(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS unreadable_records("
    "key TEXT NOT NULL, value TEXT NOT NULL, noticed_at TEXT NOT NULL);";
// Records are a few levels deep; a deeper one is damage, refused before a tree is built.
constexpr int kMaxRecordDepth = 64;
const std::string kReadAllSql = "SELECT key, value FROM records";
const std::string kWriteSql = "INSERT OR REPLACE INTO records(key, value) VALUES(?1, ?2)";
const std::string kKeepSql = "INSERT INTO unreadable_records(key, value, noticed_at) SELECT key, value, ?2 "
                             "FROM records WHERE key = ?1";

} // namespace

// The callback is only stored here. It must not run before this constructor ends, because ReadAll
// fills members declared after _database and so built after it.
SaveFile::SaveFile(const std::filesystem::path& dataDir)
    : _database(dataDir / kFileName, kCreateSql, {kReadAllSql, kWriteSql, kKeepSql}, [this] { ReadAll(); }) {}

std::unique_ptr<SaveFile> SaveFile::Open(const std::filesystem::path& dataDir) {
    std::unique_ptr<SaveFile> save(new SaveFile(dataDir));
    (void)save->_database.EnsureOpen(); // a failure is logged; writes retry
    return save;
}

void SaveFile::ReadAll() {
    SqliteStatement* read = _database.Statement(kReadAllSql);
    if (!read)
        return;
    while (read->Step()) {
        std::string key = read->ColumnText(0);
        std::string value = read->ColumnText(1);
        RecordJson parsed;
        JsonTextProblem problem;
        if (ReadJsonText(value, kMaxRecordDepth, parsed, problem)) {
            _texts.emplace(std::move(key), std::move(value)); // a value written meanwhile is newer
            continue;
        }
        LogWarning(Describe(key) + " is not valid JSON (" + problem.what +
                   "); it reads as missing and its text is kept in unreadable_records when the key is saved "
                   "again");
        // Marked even when a newer value is already pending: if a Flush caused this read, its body
        // then copies the bad row before replacing it.
        _keepBeforeOverwrite.insert(key);
    }
    if (read->Failed())
        LogError("[SaveFile] " + File().string() + ": reading the records failed (" + _database.LastError() +
                 "); keys not read count as missing");
}

bool SaveFile::SaveText(std::string_view key, std::string text) {
    auto found = _texts.find(key);
    if (found == _texts.end())
        _texts.emplace(std::string(key), std::move(text));
    else
        found->second = std::move(text);
    // The map is updated before the write, so after a failed write the new text is still readable
    // and the key stays marked for the next Flush.
    _unsaved.emplace(key);
    if (_batchDepth > 0)
        return true;
    return Flush("saving key \"" + std::string(key) + "\"");
}

SaveFile::Batch::Batch(SaveFile* file) : _file(file) {
    if (_file)
        ++_file->_batchDepth;
}

SaveFile::Batch::~Batch() {
    // The depth drops before the other tests: of two nested batches the inner takes it from 2 to 1
    // and returns, the outer reaches 0 and writes.
    if (!_file || --_file->_batchDepth > 0 || _file->_unsaved.empty())
        return;
    std::string keys;
    for (const std::string& key : _file->_unsaved)
        keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
    (void)_file->Flush("saving keys " + keys);
}

bool SaveFile::Flush(std::string_view what) {
    bool written = _database.WriteTransaction(what, [this] {
        SqliteStatement* keep = _database.Statement(kKeepSql);
        SqliteStatement* write = _database.Statement(kWriteSql);
        if (!keep || !write)
            return false;
        std::string now;
        for (const std::string& key : _unsaved) {
            if (_keepBeforeOverwrite.count(key)) {
                if (now.empty())
                    now = StorageDatabase::UtcTimestamp();
                // The copy selects the row still in records, so it has to run before the write
                // below replaces that row.
                keep->Reset();
                keep->BindText(1, key);
                keep->BindText(2, now);
                if (!keep->Run())
                    return false;
            }
            write->Reset();
            write->BindText(1, key);
            // An unsaved key has its entry in _texts, since SaveText sets both and RejectValue
            // spares unsaved keys, so this lookup adds no empty text.
            write->BindText(2, _texts[key]);
            if (!write->Run())
                return false;
        }
        return true;
    });
    // After a failure both sets stay as they are. The rollback also takes back the copies in
    // unreadable_records, so the next Flush repeats them without duplicates.
    if (written) {
        for (const std::string& key : _unsaved)
            _keepBeforeOverwrite.erase(key);
        _unsaved.clear();
        if (_notSaving) {
            Log("[SaveFile] Progress is being saved again to " + File().string() + ".");
            _notSaving = false;
        }
    } else if (!_notSaving) {
        // Said once to the player, however many saves fail after it.
        LogError("[SaveFile] Progress is not being saved: " + File().string() +
                 " cannot be written. The game goes on and keeps trying at every save.");
        _notSaving = true;
    }
    return written;
}

// The pointer leads into _texts: a later SaveText of the key changes the string behind it, and
// RejectValue may erase it.
const std::string* SaveFile::LoadText(std::string_view key) const {
    auto found = _texts.find(key);
    return found == _texts.end() ? nullptr : &found->second;
}

bool SaveFile::ParsedValue(std::string_view key, RecordJson& json) const {
    const std::string* text = LoadText(key);
    if (!text)
        return false;
    JsonTextProblem problem;
    if (!ReadJsonText(*text, kMaxRecordDepth, json, problem)) {
        LogWarning(Describe(key) + " is not valid JSON (" + problem.what + "); it reads as missing");
        return false;
    }
    return true;
}

std::string SaveFile::Describe(std::string_view key) const {
    return "[SaveFile] " + File().string() + " key \"" + std::string(key) + "\"";
}

bool SaveFile::RejectValue(std::string_view key, std::string_view reason) {
    LogWarning(
        Describe(key) + " cannot be read (" + std::string(reason) +
        "); it reads as missing and its text is kept in unreadable_records when the key is saved again");
    auto found = _texts.find(key);
    // An unsaved text exists only in memory and Flush still needs it, so it is not dropped; the
    // row on disk is an older value than the one rejected.
    if (found != _texts.end() && !_unsaved.count(key)) {
        _keepBeforeOverwrite.emplace(key);
        _texts.erase(found);
    }
    return false;
}

void SaveFile::ReportSkipped(std::string_view key, const RecordDecodeContext& context) {
    for (const std::string& warning : context.Warnings())
        LogWarning(warning);
    // Unlike a rejected value, the text stays in _texts, because the rest of the record was
    // usable.
    if (!context.Warnings().empty() && !_unsaved.count(key))
        _keepBeforeOverwrite.emplace(key);
}

} // namespace engine
