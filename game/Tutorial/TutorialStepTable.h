#pragma once

#include <string>
#include <string_view>

namespace Tumblewick {
class TutorialData;
}

namespace Tumblewick::Tutorial {

// The six step ids the game's rules know, and the saved flag each one's completion is kept in.
inline constexpr std::string_view ReachRagdollTriggerStepId = "reach-ragdoll-trigger";
inline constexpr std::string_view BuyBoneUpgradeStepId = "buy-bone-upgrade";
inline constexpr std::string_view RagdollSavingsStepId = "save-money-for-ragdoll";
inline constexpr std::string_view BuyNextRagdollStepId = "buy-next-ragdoll";
inline constexpr std::string_view MaterialSavingsStepId = "save-money-for-material";
inline constexpr std::string_view BuyMaterialSpinStepId = "buy-material-spin";

// An id outside the six reads as not done.
[[nodiscard]] bool IsStepFlagSet(const TutorialData& data, std::string_view stepId);
// Sets the id's flag when it is not yet set (an id outside the six writes nothing); true when it wrote.
bool SetStepFlag(TutorialData& data, std::string_view stepId);

[[nodiscard]] bool IsBlank(std::string_view text);

// The text as a quoted JSON string (quotes, backslashes and control characters escaped).
[[nodiscard]] std::string QuoteJsonString(std::string_view text);

} // namespace Tumblewick::Tutorial
