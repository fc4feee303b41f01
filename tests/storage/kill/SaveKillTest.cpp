#include "engine/core/Log.h"
#include "engine/storage/SaveFile.h"
#include "tests/storage/ScratchDir.h"
#include "tests/storage/kill/KillRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <map>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using storage_test::KillRecord;

// A running writer and the lines it printed.
class Writer {
public:
    Writer(const std::filesystem::path& dir, int64_t firstSeq) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::string first = std::to_string(firstSeq);
        std::array<char*, 4> argv = {const_cast<char*>(TW_KILL_WRITER), const_cast<char*>(dir.c_str()),
                                     first.data(), nullptr};
        EXPECT_EQ(posix_spawn(&_pid, TW_KILL_WRITER, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        _out = fds[0];
    }
    ~Writer() { close(_out); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Reads what is there, waiting at most `wait`.
    void Drain(std::chrono::milliseconds wait) {
        pollfd fd{_out, POLLIN, 0};
        while (poll(&fd, 1, static_cast<int>(wait.count())) > 0) {
            char buffer[4096];
            ssize_t got = read(_out, buffer, sizeof buffer);
            if (got <= 0)
                return;
            _text.append(buffer, static_cast<size_t>(got));
            wait = std::chrono::milliseconds(0);
        }
    }
    // Waits until the writer is open and has acknowledged `writes` saves.
    bool WaitReady(size_t writes) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        auto enough = [this, writes] {
            size_t ready = _text.find("ready\n");
            return ready != std::string::npos &&
                   static_cast<size_t>(
                       std::count(_text.begin() + static_cast<long>(ready), _text.end(), '\n')) > writes;
        };
        while (!enough() && std::chrono::steady_clock::now() < deadline)
            Drain(std::chrono::milliseconds(5));
        return enough();
    }
    // Kills, reaps, and returns the sequence numbers acknowledged before the kill.
    std::vector<int64_t> Kill() {
        kill(_pid, SIGKILL);
        int status = 0;
        waitpid(_pid, &status, 0);
        Drain(std::chrono::milliseconds(0));
        EXPECT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        std::vector<int64_t> acknowledged;
        size_t start = _text.find("ready\n");
        for (size_t pos = start == std::string::npos ? _text.size() : start + 6; pos < _text.size();) {
            size_t end = _text.find('\n', pos);
            if (end == std::string::npos)
                break;
            acknowledged.push_back(std::stoll(_text.substr(pos, end - pos)));
            pos = end + 1;
        }
        return acknowledged;
    }

private:
    pid_t _pid = 0;
    int _out = -1;
    std::string _text;
};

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
        Writer writer(dir.Path(), firstSeq);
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
