/*
 * Tests the log's two kinds of listener: a capture that counts messages by level and text, and a
 * file sink that must keep whole lines when several threads write at once.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace {

using engine::LogLevel;

TEST(Log, CaptureSeesEachLevelAndCountsByText) {
    engine::LogCapture capture;
    engine::Log("[Bone] hit");
    engine::LogWarning("[Bone] missing body");
    engine::LogError("[Scene] broken");
    EXPECT_EQ(capture.Count(LogLevel::Info, "[Bone]"), 1);
    // Without a text, Count takes in the level's messages whatever they say.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error, "[Bone]"), 0);
    EXPECT_TRUE(capture.Contains("broken"));
}

TEST(Log, FileSinkKeepsEveryLineAndThreadsDoNotInterleave) {
    std::string path = ::testing::TempDir() + "log_test.txt";
    // Clears what an earlier run may have left, so the 400 lines counted below come from this one.
    std::remove(path.c_str());
    {
        engine::LogCapture quiet;
        engine::FileLogSink file(path);
        ASSERT_TRUE(file.IsOpen());
        engine::AddLogSink(&file);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([] {
                for (int i = 0; i < 100; ++i)
                    engine::LogWarning("line from a worker");
            });
        for (auto& th : threads)
            th.join();
        // The log was given a pointer to a local sink, so it must be removed before the block
        // ends, and after the joins so that no worker's line is lost. Leaving the block also
        // closes the file before it is read.
        engine::RemoveLogSink(&file);
    }
    std::ifstream in(path);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        // Two writes mixed together would give a line that differs from this text, even if the
        // total still came to 400.
        EXPECT_EQ(line, "warning: line from a worker");
        ++lines;
    }
    EXPECT_EQ(lines, 400);
}

} // namespace
