// One save of the progress record (about 1 KB of JSON) through SaveFile, against a raw SQLite insert of
// the same bytes with the same settings (WAL, synchronous=FULL, prepared statement, one transaction), in
// the same run. Also: the JSON encoding alone, and the raw insert with a rollback journal, to show what
// WAL buys. Prints the ratio of the medians at the end (goal: <= 1.5).
//
// The files go to $TW_BENCH_DIR or ./bench-storage in the working folder: fsync cost depends on the disk,
// so a tmpfs folder would measure nothing useful.
#include "bench/BenchSummary.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveFile.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Shaped like the game's progress record: sixteen properties, two per-ragdoll maps.
struct Progress {
    int32_t Wallet = 0, TotalMoney = 0, CurrentRagdollIndex = 0, PlayerLevel = 0, Skull = 0, RibCage = 0,
            Arm = 0, Leg = 0, TryCount = 0, PendingBonusTier = 0, BaseMaterialIdForRevert = 0,
            AppliedBonusTier = 0, AfkTries = 0;
    bool IsBonusApplied = false;
    // Both maps start out absent, which is different from present but empty; they must be given a
    // value before anything indexes into them.
    std::optional<std::map<int32_t, std::vector<bool>>> OwnedMaterialsByRagdoll;
    std::optional<std::map<int32_t, int32_t>> SelectedMaterialByRagdoll;

    // Built on the first call and shared from then on. A member without a Field line is not part
    // of the schema, so a new property needs both.
    static const engine::RecordSchema<Progress>& Properties() {
        using P = Progress;
        static const auto schema = engine::RecordSchema<P>()
                                       .Field("Wallet", &P::Wallet)
                                       .Field("TotalMoney", &P::TotalMoney)
                                       .Field("CurrentRagdollIndex", &P::CurrentRagdollIndex)
                                       .Field("PlayerLevel", &P::PlayerLevel)
                                       .Field("Skull", &P::Skull)
                                       .Field("RibCage", &P::RibCage)
                                       .Field("Arm", &P::Arm)
                                       .Field("Leg", &P::Leg)
                                       .Field("TryCount", &P::TryCount)
                                       .Field("OwnedMaterialsByRagdoll", &P::OwnedMaterialsByRagdoll)
                                       .Field("SelectedMaterialByRagdoll", &P::SelectedMaterialByRagdoll)
                                       .Field("PendingBonusTier", &P::PendingBonusTier)
                                       .Field("BaseMaterialIdForRevert", &P::BaseMaterialIdForRevert)
                                       .Field("IsBonusApplied", &P::IsBonusApplied)
                                       .Field("AppliedBonusTier", &P::AppliedBonusTier)
                                       .Field("AfkTries", &P::AfkTries);
        return schema;
    }
};

// Fixed values, so every benchmark here starts from the same record and the size of the JSON is
// the same from run to run.
Progress MakeProgress() {
    Progress p;
    p.Wallet = 1234567;
    p.TotalMoney = 98765432;
    p.CurrentRagdollIndex = 7;
    p.PlayerLevel = 11;
    p.Skull = 14, p.RibCage = 12, p.Arm = 9, p.Leg = 10, p.TryCount = 317, p.AfkTries = 4;
    // The optionals must hold a map before the loop dereferences them; doing so while they are
    // empty is undefined behaviour.
    p.OwnedMaterialsByRagdoll.emplace();
    p.SelectedMaterialByRagdoll.emplace();
    // Fourteen ragdolls with seven flags each, varied by index. Ragdoll 6 gets true, true, false,
    // true, true, false, true and selection 2; ragdoll 7 gets false in the second and fifth places
    // and selection 3.
    for (int32_t ragdoll = 0; ragdoll < 14; ++ragdoll) {
        (*p.OwnedMaterialsByRagdoll)[ragdoll] = {true, ragdoll % 2 == 0, false, true, ragdoll % 3 == 0, false,
                                                 true};
        (*p.SelectedMaterialByRagdoll)[ragdoll] = ragdoll % 4;
    }
    return p;
}

std::filesystem::path BenchRoot() {
    // An empty variable counts as unset, so the benchmark does not end up writing straight into
    // the working folder.
    const char* root = std::getenv("TW_BENCH_DIR");
    return root && *root ? root : "bench-storage";
}

// Only the folders this run made are cleaned up at exit; a root given by TW_BENCH_DIR is left in place.
std::vector<std::filesystem::path>& MadeDirs() {
    static std::vector<std::filesystem::path> dirs;
    return dirs;
}

// Returns an empty folder under the root and notes it for the cleanup in main. The same name can
// be listed more than once, because the library may call a benchmark function repeatedly.
std::filesystem::path BenchDir(const char* name) {
    std::filesystem::path dir = BenchRoot() / name;
    // Clears what an earlier call or an interrupted run left behind. Otherwise CREATE TABLE in
    // RawInsert would meet an existing table, and a save would start from old data.
    std::filesystem::remove_all(dir);
    MadeDirs().push_back(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Times each iteration on its own; reports and remembers the median in microseconds.
template <typename Body>
void TimeEach(benchmark::State& state, const char* name, Body body) {
    std::vector<double> micros;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        body();
        // The clock is read before push_back stores the sample, so growth of the vector is not
        // part of any sample.
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    // Takes the upper of the two middle samples when the count is even: index 2, the third
    // smallest, out of four. No samples give 0, which main's check on raw_wal keeps out of the
    // division.
    double median = micros.empty() ? 0.0 : micros[micros.size() / 2];
    state.counters["median_us"] = median;
    bench_summary::Results()[name] = median;
}

// Encoded once from the same starting record that BM_SaveFileSave uses, so the raw inserts write
// JSON of the same shape and size. The string lives until the program exits, which RawInsert
// relies on when it binds the text without a copy.
const std::string& RecordText() {
    static const std::string text = engine::RecordValue<Progress>::Encode(MakeProgress()).dump();
    return text;
}

void BM_SaveFileSave(benchmark::State& state) {
    auto save = engine::SaveFile::Open(BenchDir("savefile"));
    Progress progress = MakeProgress();
    TimeEach(state, "save", [&] {
        // Changes the record so that no two saves in a row carry the same content. The text keeps
        // its length as long as Wallet stays at seven digits.
        ++progress.Wallet;
        benchmark::DoNotOptimize(save->Save("PlayerData", progress));
    });
    state.counters["bytes"] = static_cast<double>(RecordText().size());
}

// The name serves as both the folder and the result key, so the two journal modes work on separate
// databases.
void RawInsert(benchmark::State& state, const char* name, const char* journalMode) {
    std::filesystem::path file = BenchDir(name) / "raw.db";
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    std::string setup = std::string("PRAGMA journal_mode=") + journalMode +
                        "; PRAGMA synchronous=FULL;"
                        "CREATE TABLE records(key TEXT PRIMARY KEY, value TEXT NOT NULL);";
    sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    // Prepared after the table is created, because SQLite resolves table names at this point.
    // Preparing once keeps SQL parsing of the insert out of the timed body.
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO records(key, value) VALUES(?1, ?2)", -1, &insert, nullptr);
    const std::string& text = RecordText();
    TimeEach(state, name, [&] {
        // Takes the write lock at the start instead of at the first write.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        // A statement that has been stepped must be reset before it can be bound again; on the
        // first pass this does nothing.
        sqlite3_reset(insert);
        sqlite3_bind_text(insert, 1, "PlayerData", -1, SQLITE_STATIC);
        // SQLITE_STATIC tells SQLite not to copy, so the bytes have to stay unchanged until the
        // statement is finished with them.
        sqlite3_bind_text(insert, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        benchmark::DoNotOptimize(sqlite3_step(insert));
        // The commit is where the data is synced to disk under synchronous=FULL, so it belongs
        // inside the timed body.
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
    // Statements go before the connection: sqlite3_close refuses to close while one is still open.
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

void BM_RawInsertWal(benchmark::State& state) {
    RawInsert(state, "raw_wal", "WAL");
}
void BM_RawInsertRollbackJournal(benchmark::State& state) {
    RawInsert(state, "raw_delete", "DELETE");
}

// The same change and encoding as a save but with no storage behind it, which shows how much of
// the save time is JSON work.
void BM_EncodeOnly(benchmark::State& state) {
    Progress progress = MakeProgress();
    TimeEach(state, "encode", [&] {
        ++progress.Wallet;
        benchmark::DoNotOptimize(engine::RecordValue<Progress>::Encode(progress).dump());
    });
}

// Waiting for the disk uses almost no CPU time, so the iteration count is chosen by wall time; by
// CPU time the library would run far too many saves. The encoding benchmark below is pure
// computation and does not need this.
BENCHMARK(BM_SaveFileSave)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RawInsertWal)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RawInsertRollbackJournal)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_EncodeOnly)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench_summary::RunThenSummarise(argc, argv, [](std::map<std::string, double>& m) {
        // The journal and encoding lines are nested here, so they are printed only when both the
        // save and the WAL insert have run.
        if (m.count("save") && m.count("raw_wal") && m["raw_wal"] > 0) {
            std::printf("record save: %zu bytes of JSON, median %.1f us; raw WAL insert median %.1f us; "
                        "ratio %.2f (goal <= 1.5)\n",
                        RecordText().size(), m["save"], m["raw_wal"], m["save"] / m["raw_wal"]);
            if (m.count("raw_delete"))
                std::printf("raw insert with a rollback journal: median %.1f us (%.2fx the WAL insert)\n",
                            m["raw_delete"], m["raw_delete"] / m["raw_wal"]);
            if (m.count("encode"))
                std::printf("JSON encoding alone: median %.1f us\n", m["encode"]);
        }
        // The error_code overloads do not throw on a file system error, so a failed cleanup does
        // not end the program. Removing a folder that is listed twice is not an error either.
        std::error_code error;
        for (const std::filesystem::path& dir : MadeDirs())
            std::filesystem::remove_all(dir, error);
        if (BenchRoot() == "bench-storage")
            std::filesystem::remove(BenchRoot(), error); // only when empty: never someone else's files
    });
}
