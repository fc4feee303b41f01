/*
 * Starts a program with its stdout on a pipe, gathers what it prints and ends it with SIGKILL, to
 * learn which steps it had acknowledged by then. The constructor spawns the child, WaitReady polls
 * through Drain until enough lines are in _text, and Kill reaps the child, takes the rest of the
 * pipe and parses _text.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace test_common {

// A child process that prints "ready" and then one number per acknowledged step, until it is killed.
class KillableChild {
public:
    KillableChild(const char* program, std::vector<std::string> args) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<char*> argv = {const_cast<char*>(program)};
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&_pid, program, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // With the parent's copy open, reading would never reach end of file once the child is
        // gone.
        close(fds[1]);
        _out = fds[0];
    }
    ~KillableChild() { close(_out); }
    KillableChild(const KillableChild&) = delete;
    KillableChild& operator=(const KillableChild&) = delete;

    // Reads what is there, waiting at most `wait`.
    void Drain(std::chrono::milliseconds wait) {
        pollfd fd{_out, POLLIN, 0};
        while (poll(&fd, 1, static_cast<int>(wait.count())) > 0) {
            char buffer[4096];
            ssize_t got = read(_out, buffer, sizeof buffer);
            // An ended child wakes poll too, and read then gives 0.
            if (got <= 0)
                return;
            _text.append(buffer, static_cast<size_t>(got));
            // Only the first poll may wait; later rounds take what is already in the pipe.
            wait = std::chrono::milliseconds(0);
        }
    }
    // Waits until the child is ready and has acknowledged `writes` saves.
    bool WaitReady(size_t writes) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The newline after "ready" is counted as well, hence the strict comparison: 3 writes need
        // 4 newlines.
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
        // The reaped child can write nothing more, so this picks up what was still in the pipe.
        Drain(std::chrono::milliseconds(0));
        EXPECT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;
        std::vector<int64_t> acknowledged;
        size_t start = _text.find("ready\n");
        for (size_t pos = start == std::string::npos ? _text.size() : start + 6; pos < _text.size();) {
            size_t end = _text.find('\n', pos);
            // A line cut off by the kill does not count as acknowledged: "ready\n1\n2\n3" gives 1
            // and 2.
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

} // namespace test_common
