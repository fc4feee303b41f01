#pragma once

#include "app/CommandLine.h"
#include "engine/input/InputScript.h"

#include <optional>

namespace app {

// Everything the command line and the install name, checked before the game creates anything: a data
// folder that cannot be one, an input script that does not load, an assets folder or start scene that is
// not there. Each problem is logged naming the path.
struct StartChecks {
    int exitCode = 0; // 0: go on; 2: a bad argument or file; 1: a broken install
    std::optional<engine::InputScript> script;
};

[[nodiscard]] StartChecks CheckBeforeStart(const CommandLine& options);

} // namespace app
