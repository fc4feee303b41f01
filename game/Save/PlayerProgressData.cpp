/*
 * Holds the two setters that raise an event of their own and builds the table that ties stored
 * names to getters and setters. The table names setters instead of fields, so a value put in
 * through it takes the same path as a change made by the game, DataChanged included.
 */
#include "game/Save/PlayerProgressData.h"

namespace Tumblewick {

// The field is set before either event, so a listener that reads Wallet() sees the amount it was
// passed.
void PlayerProgressData::SetWallet(int32_t value) {
    _wallet = value;
    WalletChanged.Raise(value);
    DataChanged.Raise();
}

void PlayerProgressData::SetPlayerLevel(int32_t value) {
    _playerLevel = value;
    PlayerLevelChanged.Raise();
    DataChanged.Raise();
}

const engine::RecordSchema<PlayerProgressData>& PlayerProgressData::Properties() {
    using P = PlayerProgressData;
    // Built on the first call and kept, so the returned reference stays valid. The two map getters
    // are lambdas because those getters have const and non-const overloads, which a plain member
    // pointer could not tell apart here.
    static const auto schema =
        engine::RecordSchema<P>()
            .Property("Wallet", &P::Wallet, &P::SetWallet)
            .Property("TotalMoney", &P::TotalMoney, &P::SetTotalMoney)
            .Property("CurrentRagdollIndex", &P::CurrentRagdollIndex, &P::SetCurrentRagdollIndex)
            .Property("PlayerLevel", &P::PlayerLevel, &P::SetPlayerLevel)
            .Property("Skull", &P::Skull, &P::SetSkull)
            .Property("RibCage", &P::RibCage, &P::SetRibCage)
            .Property("Arm", &P::Arm, &P::SetArm)
            .Property("Leg", &P::Leg, &P::SetLeg)
            .Property("TryCount", &P::TryCount, &P::SetTryCount)
            .Property(
                "OwnedMaterialsByRagdoll", [](const P& p) -> const auto& { return p._ownedMaterialsByRagdoll; },
                &P::SetOwnedMaterialsByRagdoll)
            .Property(
                "SelectedMaterialByRagdoll",
                [](const P& p) -> const auto& { return p._selectedMaterialByRagdoll; },
                &P::SetSelectedMaterialByRagdoll)
            .Property("PendingBonusTier", &P::PendingBonusTier, &P::SetPendingBonusTier)
            .Property("BaseMaterialIdForRevert", &P::BaseMaterialIdForRevert, &P::SetBaseMaterialIdForRevert)
            .Property("IsBonusApplied", &P::IsBonusApplied, &P::SetIsBonusApplied)
            .Property("AppliedBonusTier", &P::AppliedBonusTier, &P::SetAppliedBonusTier)
            .Property("AfkTries", &P::AfkTries, &P::SetAfkTries);
    return schema;
}

} // namespace Tumblewick
