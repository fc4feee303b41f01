/*
 * Checks links and passes the accepted ones to an opener outside the game. Open runs IsAllowed
 * first, then calls either the launcher set through SetLauncher or SpawnOpener, so a launcher
 * never receives a refused link. The launcher is shared state guarded by a mutex. Links quoted in
 * warnings pass through Printable, which escapes and shortens them.
 */
#include "engine/platform/ExternalLink.h"

#include "engine/core/Log.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace engine {
namespace {

constexpr size_t kMaxLength = 2048;

std::mutex launcherMutex;
ExternalLink::Launcher customLauncher;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// A link shown in a log line: control bytes would forge log lines, so they are escaped.
std::string Printable(std::string_view url) {
    std::string text;
    for (char c : url.substr(0, 200)) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f) {
            // An escape takes four characters and the terminator, e.g. a line feed becomes \x0a,
            // so 8 bytes are enough.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            text += escaped;
        } else {
            text += c;
        }
    }
    if (url.size() > 200)
        text += "...";
    return text;
}

} // namespace

bool ExternalLink::IsAllowed(std::string_view url, std::string* why) {
    auto refuse = [why](const char* reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (url.size() > kMaxLength)
        return refuse("longer than 2048 characters");
    for (char c : url) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f)
            return refuse("contains a space, a control character or a non-ASCII byte");
    }
    constexpr std::array<std::string_view, 3> schemes = {"http://", "https://", "market://"};
    for (std::string_view scheme : schemes)
        if (StartsWithNoCase(url, scheme)) {
            if (url.size() == scheme.size() || url[scheme.size()] == '/')
                return refuse("has nothing after the scheme");
            return true;
        }
    return refuse("is not an http, https or market link");
}

bool ExternalLink::Open(std::string_view url) {
    std::string why;
    if (!IsAllowed(url, &why)) {
        LogWarning("[ExternalLink] refused to open \"" + Printable(url) + "\": it " + why);
        return false;
    }
    Launcher launcher;
    {
        std::lock_guard lock(launcherMutex);
        // Copied so that the lock is released before the launcher runs; a launcher can then call
        // SetLauncher without a deadlock.
        launcher = customLauncher;
    }
    std::string link(url);
    bool started = launcher ? launcher(link) : SpawnOpener("xdg-open", link);
    if (!started)
        LogWarning("[ExternalLink] could not start the opener for \"" + Printable(url) + "\"");
    return started;
}

void ExternalLink::SetLauncher(Launcher launcher) {
    std::lock_guard lock(launcherMutex);
    customLauncher = std::move(launcher);
}

bool ExternalLink::SpawnOpener(const char* program, const std::string& url) {
    std::array<char*, 3> argv = {const_cast<char*>(program), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno, which is why strerror gets
    // rc below.
    int rc = posix_spawnp(&pid, program, nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        LogWarning(std::string("[ExternalLink] cannot run ") + program + ": " + std::strerror(rc));
        return false;
    }
    // The opener returns at once (it hands the link to the browser); reap it so no zombie stays.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait; only then is it repeated, and any other error ends the
        // thread.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace engine
