#pragma once

#include "app/CommandLine.h"

#include "engine/platform/DataDirectoryLock.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class SaveFile;
}

namespace app {

// Start-up work that is the same windowed and headless: everything designer data names is registered, the
// data directory is locked for this run and its save file opened for the save layer.
struct BootState {
    bool ok = true;                             // false: another copy of the game holds the data folder
    std::unique_ptr<engine::DataDirectoryLock> lock;
    std::shared_ptr<engine::SaveFile> saveFile; // null when no data directory could be made (logged)
};

[[nodiscard]] BootState Boot(const CommandLine& options);

// Loads the scene asked for (default "Hub") into the current World; false when its file is missing or
// does not load (errors logged with file and field).
[[nodiscard]] bool LoadStartScene(const CommandLine& options);

} // namespace app
