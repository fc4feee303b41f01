#pragma once

#include "engine/storage/SaveFile.h"
#include "game/Save/PlayerProgressData.h"
#include "game/Save/SaveManager.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace test_save {

// The wallet a game run left in the save file of `dataDir`, read through the game's own record, as a second
// process sees it; none without a file or a progress record. For tests that link the game.
[[nodiscard]] inline std::optional<int32_t> StoredWallet(const std::filesystem::path& dataDir) {
    const std::unique_ptr<engine::SaveFile> file = engine::SaveFile::Open(dataDir);
    Tumblewick::PlayerProgressData data;
    if (!file || !file->Load(Tumblewick::SaveManager::PlayerKey, data))
        return std::nullopt;
    return data.Wallet();
}

} // namespace test_save
