#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the command line asked for; parsing never exits the process, main decides.
struct CommandLine {
    bool headless = false;
    std::optional<int64_t> frames;
    std::optional<std::string> dataDir;
    std::optional<uint32_t> seed;
    std::optional<std::string> scene;
    std::optional<std::string> screenshot;
    std::optional<std::string> inputScript;
    bool help = false;
};

struct CommandLineResult {
    std::optional<CommandLine> options; // empty when the command line is bad
    std::string error;                  // one line naming the bad option
};

[[nodiscard]] CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
[[nodiscard]] std::string CommandLineHelp();

} // namespace app
