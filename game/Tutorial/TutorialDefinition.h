#pragma once

#include "engine/core/DataAsset.h"
#include "engine/core/FieldRegistry.h"
#include "game/Tutorial/TutorialEnums.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tumblewick::Tutorial {

// One task of the tutorial as the designer wrote it.
struct TutorialStepDefinition {
    TutorialStepDefinition();

    std::string Id;
    std::string DisplayName;
    TutorialObjectiveType ObjectiveType = TutorialObjectiveType::None;
    int32_t TargetId = 0;
    bool ShowPathToTarget = true;
    bool TrackOnActivation = true;
    int32_t MinimumWalletBalance = 0;
    std::vector<std::string> Dependencies;

    static void RegisterFields(engine::FieldRegistry<TutorialStepDefinition>& r);
};

// A random id in the 36-character hyphenated form, so a step a designer adds never collides with another.
[[nodiscard]] std::string NewStepId();

// The tutorial's task list, in order.
class TutorialDefinition : public engine::DataAsset {
public:
    static constexpr const char* MenuEntry = "Tutorial/Tutorial Definition";
    static constexpr const char* DefaultAssetName = "TutorialDefinition";

    [[nodiscard]] const std::vector<TutorialStepDefinition>& Steps() const { return _steps; }

    static void RegisterFields(engine::FieldRegistry<TutorialDefinition>& r) {
        r.Field("_steps", &TutorialDefinition::_steps);
    }

    std::vector<TutorialStepDefinition> _steps;
};

} // namespace Tumblewick::Tutorial
