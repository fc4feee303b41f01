#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Opens a link outside the game (the system browser or the store app). Only http://, https:// and
// market:// links are accepted, each with something after the "//", at most 2048 characters, printable
// ASCII without spaces (anything else must be percent-encoded). The link is handed to the opener as one
// argument of posix_spawn ("xdg-open" found on PATH), never through a shell, so no character of it is
// interpreted. Refusals and spawn failures are logged as warnings naming the link.
// Main thread. Cost: one process spawn; the child is reaped by a short-lived thread.
class ExternalLink {
public:
    // Whether the link would be opened; `why` gets the reason when not.
    [[nodiscard]] static bool IsAllowed(std::string_view url, std::string* why = nullptr);

    // Returns whether the opener was started (not whether a browser showed the page).
    static bool Open(std::string_view url);

    // Tests replace the opener (it gets the checked link and returns success); empty restores xdg-open.
    using Launcher = std::function<bool(const std::string& url)>;
    static void SetLauncher(Launcher launcher);

    // The default opener: posix_spawnp(program, {program, url}) with the caller's environment.
    [[nodiscard]] static bool SpawnOpener(const char* program, const std::string& url);
};

} // namespace engine
