/*
 * Checks which links the platform layer agrees to pass on and how it passes them on. Refusals are
 * tested on the bare predicate, then through the public entry points with a recording launcher in
 * place of the real one; the last tests go through the code that starts a program. The launcher
 * and PATH belong to the whole process, so a test that changes one puts it back.
 */
#include "engine/platform/ExternalLink.h"
#include "engine/platform/Application.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using engine::ExternalLink;
using engine::LogCapture;
using engine::LogLevel;

TEST(ExternalLink, OnlyWebAndStoreLinksAreAllowed) {
    struct Case {
        std::string url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.org/invite", true},
        {"http://127.0.0.1:8080/a?b=c&d=$(e);f", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"market://details?id=com.example.game", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan#Intent;end", false},
        {"-https://example.org", false},
        {"https://", false},
        {"https:///no-host", false},
        {"market://", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nforged log line", false},
        {"https://example.org/\xC3\xA9", false},
        {"", false},
        {"https://example.org/" + std::string(2100, 'a'), false},
    };
    // The long case is a 20-character prefix plus 2100 letters, 2120 in all, so a failure message
    // prints only the first 60.
    for (const Case& c : cases)
        EXPECT_EQ(ExternalLink::IsAllowed(c.url), c.allowed) << c.url.substr(0, 60);
}

TEST(ExternalLink, RefusedLinksNeverReachTheOpenerAndAreNamedInAWarning) {
    std::vector<std::string> opened;
    ExternalLink::SetLauncher([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    LogCapture capture;
    EXPECT_TRUE(engine::Application::OpenURL("https://example.org/invite"));
    EXPECT_FALSE(engine::Application::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(ExternalLink::Open("https://x/\n[Save] forged"));
    // The launcher holds a reference to the local vector, so it must be removed before this test
    // returns; a later Open would otherwise write to a dead object.
    ExternalLink::SetLauncher(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/invite"});
    EXPECT_EQ(capture.Count(LogLevel::Warning, "refused to open \"file:///etc/passwd\": it is not an http"),
              1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "https://x/\\x0a[Save] forged"), 1) << "control bytes escaped";
}

// The real opener runs through posix_spawnp: a fake xdg-open on PATH records what it was given.
TEST(ExternalLink, OpenerGetsTheLinkAsOneArgumentWithoutAShell) {
    std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("tw-opener-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::path script = dir / "xdg-open";
    std::filesystem::path record = dir / "record.txt";
    // The script writes under a .tmp name and renames it when done, so once the record exists its
    // text is complete and the wait below cannot pick up half of it.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << record.string()
                          << ".tmp\"\nmv \"" << record.string() << ".tmp\" \"" << record.string() << "\"\n";
    chmod(script.c_str(), 0755);
    std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + savedPath).c_str(), 1);
    // A literal space would get the link refused, so ${IFS} takes its place: a shell would expand
    // it and create the file that is checked for at the end.
    const std::string url =
        "https://example.org/a?x=1&y=$(touch${IFS}" + (dir / "pwned").string() + ");z=`id`|w";
    EXPECT_TRUE(ExternalLink::Open(url));
    setenv("PATH", savedPath.c_str(), 1);

    // The opener is a separate process that may still be running when Open returns, so the test
    // polls, giving up after ten seconds.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    std::filesystem::remove_all(dir);
}

TEST(ExternalLink, MissingOpenerIsAWarningNotACrash) {
    LogCapture capture;
    EXPECT_FALSE(ExternalLink::SpawnOpener("tw-no-such-opener", "https://example.org"));
    EXPECT_EQ(capture.Count(LogLevel::Warning, "cannot run tw-no-such-opener"), 1);
}

} // namespace
