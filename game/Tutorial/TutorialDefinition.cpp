/*
 * Gives a newly constructed step a random id and registers the step's fields by name, the id among
 * them.
 */
#include "game/Tutorial/TutorialDefinition.h"

#include <cstdio>
#include <random>

namespace Tumblewick::Tutorial {

TutorialStepDefinition::TutorialStepDefinition() : Id(NewStepId()) {}

void TutorialStepDefinition::RegisterFields(engine::FieldRegistry<TutorialStepDefinition>& r) {
    using T = TutorialStepDefinition;
    r.Field("Id", &T::Id)
        .Field("DisplayName", &T::DisplayName)
        .Field("ObjectiveType", &T::ObjectiveType)
        .Field("TargetId", &T::TargetId)
        .Field("ShowPathToTarget", &T::ShowPathToTarget)
        .Field("TrackOnActivation", &T::TrackOnActivation)
        .Field("MinimumWalletBalance", &T::MinimumWalletBalance)
        .Field("Dependencies", &T::Dependencies);
}

std::string NewStepId() {
    // One generator per thread, seeded on that thread's first call, so callers need no lock.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    const uint64_t high = generator();
    const uint64_t low = generator();
    // Version 4 and the RFC variant bits.
    const uint64_t a = (high & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
    // The top two bits become 10, so the fourth group starts with 8, 9, a or b.
    const uint64_t b = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
    // Room for 32 hex digits, 4 hyphens and the terminating zero.
    char text[37];
    // The first value fills the groups of 8, 4 and 4 digits, the second those of 4 and 12.
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFFF),
                  static_cast<unsigned>(b >> 48), static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
    return text;
}

} // namespace Tumblewick::Tutorial
