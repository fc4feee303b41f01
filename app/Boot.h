#pragma once

#include "app/CommandLine.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class SaveFile;
}

namespace app {

// Start-up work that is the same windowed and headless: everything designer data names is registered, the
// data directory and its save file are opened for the save layer.
struct BootState {
    std::shared_ptr<engine::SaveFile> saveFile; // null when no data directory could be made (logged)
};

[[nodiscard]] BootState Boot(const CommandLine& options);

enum class SceneStart { Loaded, NotAuthored, Failed };

// Loads the scene asked for (default "Hub") into the current World. NotAuthored: the default scene file
// does not exist yet, so the caller may show something else; Failed: the file was asked for by name and
// is missing, or it does not load (errors logged with file and field).
[[nodiscard]] SceneStart LoadStartScene(const CommandLine& options);

} // namespace app
