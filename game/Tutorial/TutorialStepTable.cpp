/*
 * Links each known step id to its saved flag and supplies the text helpers for ids. Reads and
 * writes both go through FindFlag, so an id's getter and setter come from the same row. Adding a
 * step with a saved flag takes a new row here.
 */
#include "game/Tutorial/TutorialStepTable.h"

#include "game/Save/TutorialData.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace Tumblewick::Tutorial {
namespace {

struct StepFlag {
    std::string_view id;
    bool (TutorialData::*get)() const;
    void (TutorialData::*set)(bool);
};

// The search goes by id, so the order of rows does not matter, but the size must match their
// number.
constexpr std::array<StepFlag, 6> Flags{{
    {ReachRagdollTriggerStepId, &TutorialData::FirstTutorialStep, &TutorialData::SetFirstTutorialStep},
    {BuyBoneUpgradeStepId, &TutorialData::SecondTutorialStep, &TutorialData::SetSecondTutorialStep},
    {RagdollSavingsStepId, &TutorialData::ThirdTutorialStep, &TutorialData::SetThirdTutorialStep},
    {BuyNextRagdollStepId, &TutorialData::FourthTutorialStep, &TutorialData::SetFourthTutorialStep},
    {MaterialSavingsStepId, &TutorialData::FifthTutorialStep, &TutorialData::SetFifthTutorialStep},
    {BuyMaterialSpinStepId, &TutorialData::SixthTutorialStep, &TutorialData::SetSixthTutorialStep},
}};

const StepFlag* FindFlag(std::string_view stepId) {
    for (const StepFlag& flag : Flags)
        if (flag.id == stepId)
            return &flag;
    return nullptr;
}

} // namespace

bool IsStepFlagSet(const TutorialData& data, std::string_view stepId) {
    const StepFlag* flag = FindFlag(stepId);
    // The outer parentheses are required, because a call binds tighter than the member pointer
    // operator.
    return flag && (data.*flag->get)();
}

bool SetStepFlag(TutorialData& data, std::string_view stepId) {
    const StepFlag* flag = FindFlag(stepId);
    // A flag already set is not written again, so its setter is not called without a change.
    if (!flag || (data.*flag->get)())
        return false;
    (data.*flag->set)(true);
    return true;
}

bool IsBlank(std::string_view text) {
    // Empty text counts as blank. The cast is needed because std::isspace is undefined for
    // negative char values.
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::string QuoteJsonString(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            // Compared as unsigned, so UTF-8 bytes from 0x80 up pass through unchanged. The buffer
            // fits a backslash, the u, four hex digits and the terminator.
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[7];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

} // namespace Tumblewick::Tutorial
