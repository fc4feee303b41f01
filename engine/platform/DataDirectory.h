#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Where the save file, the preferences and the log live. In order of precedence: the `--data-dir`
// flag, the environment variable TUMBLEWICK_DATA_DIR, $XDG_DATA_HOME/tumblewick (when absolute, as XDG
// requires), ~/.local/share/tumblewick. Empty values count as unset; relative paths from the flag or
// TUMBLEWICK_DATA_DIR are taken from the working folder.
class DataDirectory {
public:
    // The inputs, separated from the process so tests can give their own.
    struct Environment {
        std::optional<std::string> dataDir; // TUMBLEWICK_DATA_DIR
        std::optional<std::string> xdgDataHome;
        std::optional<std::string> home;
        [[nodiscard]] static Environment FromProcess();
    };

    // The chosen folder, not touched on disk; nullopt when nothing gives one (no HOME), logged.
    [[nodiscard]] static std::optional<std::filesystem::path> Choose(const std::optional<std::string>& flag,
                                                                     const Environment& environment);

    // Chooses and creates the folder (with its parents). nullopt, with an error naming the path and the
    // reason, when it cannot be created or is not a folder; callers then run without saving.
    [[nodiscard]] static std::optional<std::filesystem::path>
    Resolve(const std::optional<std::string>& flag,
            const Environment& environment = Environment::FromProcess());

    // The executable's --data-dir, given once at boot before anything opens a file there, so the save
    // file, the preferences and the SDK records of one run all land in the same folder. Main thread.
    static void UseCommandLineFlag(std::optional<std::string> flag);
    // Resolve with that flag (when given) and the process environment: what every room that keeps files uses.
    [[nodiscard]] static std::optional<std::filesystem::path> ResolveForProcess();
};

} // namespace engine
