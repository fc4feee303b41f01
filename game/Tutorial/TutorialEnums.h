/*
 * Names what finishes a tutorial step and how far it has come; a new step starts as Inactive.
 */
#pragma once

#include <cstdint>

namespace Tumblewick::Tutorial {

enum class TutorialObjectiveType : int32_t {
    None = 0,
    ReachRagdollTrigger = 1,
    PurchaseBoneUpgrade = 2,
    PurchaseNextRagdoll = 3,
    PurchaseMaterialSpin = 4,
};

enum class TutorialStepState : int32_t { Inactive = 0, Active = 1, Completed = 2 };

} // namespace Tumblewick::Tutorial
