#include "engine/core/Log.h"
#include "engine/storage/SaveFile.h"
#include "tests/storage/ScratchDir.h"
#include "tests/common/KillableChild.h"
#include "tests/storage/kill/KillRecord.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

namespace {

using storage_test::KillRecord;

// A writer killed with SIGKILL at random moments, also while it opens the file, over and over: every
// reopen must find a readable file whose records are each one whole write, none older than the last
// write acknowledged for its key.
TEST(SaveFileKill, EveryReopenAfterSigkillFindsWholeRecordsAndNoAcknowledgedWriteLost) {
    constexpr int kRounds = 200;
    constexpr int64_t kSeqStride = 1'000'000;
    storage_test::ScratchDir dir;
    std::mt19937 random(20240501u);
    std::map<std::string, int64_t> lastAcknowledged;
    int roundsWithWrites = 0;
    for (int round = 0; round < kRounds; ++round) {
        int64_t firstSeq = (round + 1) * kSeqStride;
        test_common::KillableChild writer(TW_KILL_WRITER, {dir.Path().string(), std::to_string(firstSeq)});
        // One round in eight dies while opening (recovery of the previous round's log included); the others
        // after a few acknowledged saves plus a random fraction of the next one, whatever the machine's
        // speed.
        if (round % 8 != 0) {
            ASSERT_TRUE(writer.WaitReady(random() % 4)) << "round " << round;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        std::vector<int64_t> acknowledged = writer.Kill();
        roundsWithWrites += acknowledged.empty() ? 0 : 1;
        for (int64_t seq : acknowledged)
            lastAcknowledged[storage_test::KillKey(seq)] = seq;

        engine::LogCapture capture;
        auto save = engine::SaveFile::Open(dir.Path());
        for (const auto& [key, seq] : lastAcknowledged) {
            KillRecord record;
            ASSERT_TRUE(save->Load(key, record)) << "round " << round << " key " << key;
            ASSERT_TRUE(record.IsWhole()) << "round " << round << " key " << key << " seq " << record.Seq;
            ASSERT_EQ(storage_test::KillKey(record.Seq), key);
            ASSERT_GE(record.Seq, seq) << "round " << round << ": an acknowledged write was lost";
            ASSERT_LT(record.Seq, firstSeq + kSeqStride);
        }
        ASSERT_EQ(capture.Count(engine::LogLevel::Warning) + capture.Count(engine::LogLevel::Error), 0)
            << "round " << round << ": " << (capture.Entries().empty() ? "" : capture.Entries()[0].message);
    }
    EXPECT_TRUE(storage_test::FilesStartingWith(dir.Path(), "save.db.unreadable").empty());
    EXPECT_GT(roundsWithWrites, kRounds / 2) << "most kills should land in the middle of writing";
}

} // namespace
