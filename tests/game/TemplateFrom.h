#pragma once

#include "engine/core/AssetDatabase.h"
#include "engine/core/JsonDocument.h"
#include "engine/core/JsonTemplate.h"
#include "engine/core/LoadDiagnostics.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace game_tests {

// A template read from JSON text named `name`, with the engine's and the game's types registered; a
// parse or load failure fails the test and gives null.
inline std::shared_ptr<engine::JsonTemplate> TemplateFrom(const std::string& name, const std::string& json) {
    engine::RegisterUITypes();
    Tumblewick::RegisterGameTypes();
    engine::LoadDiagnostics diagnostics;
    std::string error;
    auto document = engine::JsonDocument::Parse(name, json, error);
    EXPECT_TRUE(document) << name << ": " << error;
    if (!document)
        return nullptr;
    auto result = engine::JsonTemplate::FromDocument(document, engine::AssetDatabase::Current(), diagnostics);
    EXPECT_TRUE(result) << name;
    return result;
}

} // namespace game_tests
