#pragma once

#include "engine/core/AssetDatabase.h"
#include "engine/storage/SaveFile.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"
#include "game/Save/SaveManager.h"

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>

namespace scenario_tests {

// Points the current World's assets at the shipped assets folder.
inline void UseShippedAssets() {
    engine::AssetDatabase::Current().SetRoot(std::string(TW_SOURCE_DIR) + "/assets");
}

// What the executable's boot sets up before the hub loads, for a test or benchmark process: the engine's and
// the game's types registered and a save file of its own in a fresh scratch directory (never the user's data
// directory), removed again with this object. Create it before the World and destroy it after the World is
// gone; the World then needs UseShippedAssets.
class ScratchSave {
public:
    ScratchSave() {
        engine::RegisterUITypes();
        Tumblewick::RegisterGameTypes();
        std::random_device rd;
        _dir = std::filesystem::temp_directory_path() /
               ("tumblewick-scratch-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(_dir);
        _file = std::shared_ptr<engine::SaveFile>(engine::SaveFile::Open(_dir));
        Tumblewick::SaveManager::UseSaveFile(_file);
    }
    ~ScratchSave() {
        Tumblewick::SaveManager::UseSaveFile(nullptr);
        _file.reset();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    ScratchSave(const ScratchSave&) = delete;
    ScratchSave& operator=(const ScratchSave&) = delete;

    [[nodiscard]] const std::filesystem::path& directory() const { return _dir; }
    [[nodiscard]] engine::SaveFile& file() const { return *_file; }

private:
    std::filesystem::path _dir;
    std::shared_ptr<engine::SaveFile> _file;
};

} // namespace scenario_tests
