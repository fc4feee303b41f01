/*
 * Keeps the player's progress values and material maps in memory and announces changes. A setter
 * ends in DataChanged, which SaveManager answers by writing the whole record. Two ways in bypass
 * the events: RegisterFields hands out the raw fields, and the non-const map getters return
 * references that can be edited in place. The first serves start values; the second needs a
 * NotifyDataChanged call afterwards.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/core/FieldRegistry.h"
#include "engine/storage/RecordSchema.h"
#include "game/Save/MaterialMaps.h"

#include <cstdint>
#include <optional>

namespace Tumblewick {

// The player's progress, saved under "PlayerData". Every setter stores the value as given (no range check,
// no equality test), then raises its specific event where it has one, then DataChanged.
class PlayerProgressData {
public:
    // Passes the new amount, so a listener need not read the record back.
    engine::Event<int32_t> WalletChanged;
    engine::Event<> PlayerLevelChanged;
    // While SaveManager listens, each raise writes the record at once, so setting five values in a
    // row means five writes.
    engine::Event<> DataChanged;

    [[nodiscard]] int32_t Wallet() const { return _wallet; }
    void SetWallet(int32_t value);
    [[nodiscard]] int32_t TotalMoney() const { return _totalMoney; }
    void SetTotalMoney(int32_t value) { Store(_totalMoney, value); }
    [[nodiscard]] int32_t CurrentRagdollIndex() const { return _currentRagdollIndex; }
    void SetCurrentRagdollIndex(int32_t value) { Store(_currentRagdollIndex, value); }
    [[nodiscard]] int32_t PlayerLevel() const { return _playerLevel; }
    void SetPlayerLevel(int32_t value);
    [[nodiscard]] int32_t Skull() const { return _skull; }
    void SetSkull(int32_t value) { Store(_skull, value); }
    [[nodiscard]] int32_t RibCage() const { return _ribCage; }
    void SetRibCage(int32_t value) { Store(_ribCage, value); }
    [[nodiscard]] int32_t Arm() const { return _arm; }
    void SetArm(int32_t value) { Store(_arm, value); }
    [[nodiscard]] int32_t Leg() const { return _leg; }
    void SetLeg(int32_t value) { Store(_leg, value); }
    [[nodiscard]] int32_t TryCount() const { return _tryCount; }
    void SetTryCount(int32_t value) { Store(_tryCount, value); }
    [[nodiscard]] int32_t PendingBonusTier() const { return _pendingBonusTier; }
    void SetPendingBonusTier(int32_t value) { Store(_pendingBonusTier, value); }
    [[nodiscard]] int32_t BaseMaterialIdForRevert() const { return _baseMaterialIdForRevert; }
    void SetBaseMaterialIdForRevert(int32_t value) { Store(_baseMaterialIdForRevert, value); }
    [[nodiscard]] bool IsBonusApplied() const { return _isBonusApplied; }
    // Stores the flag only; the pending and applied tiers keep their values and are set by
    // separate calls.
    void SetIsBonusApplied(bool value) { Store(_isBonusApplied, value); }
    [[nodiscard]] int32_t AppliedBonusTier() const { return _appliedBonusTier; }
    void SetAppliedBonusTier(int32_t value) { Store(_appliedBonusTier, value); }
    [[nodiscard]] int32_t AfkTries() const { return _afkTries; }
    void SetAfkTries(int32_t value) { Store(_afkTries, value); }

    // The material maps; absent until the loader or the ownership store creates them. Code that changes a
    // map in place raises DataChanged itself (NotifyDataChanged).
    [[nodiscard]] std::optional<OwnedMaterialsMap>& OwnedMaterialsByRagdoll() { return _ownedMaterialsByRagdoll; }
    [[nodiscard]] const std::optional<OwnedMaterialsMap>& OwnedMaterialsByRagdoll() const {
        return _ownedMaterialsByRagdoll;
    }
    // Replaces the whole map and raises DataChanged; passing std::nullopt makes it absent again.
    // The value is moved into place, so a caller that passes a temporary pays for no copy of the
    // map.
    void SetOwnedMaterialsByRagdoll(std::optional<OwnedMaterialsMap> value) {
        Store(_ownedMaterialsByRagdoll, std::move(value));
    }
    [[nodiscard]] std::optional<SelectedMaterialsMap>& SelectedMaterialByRagdoll() {
        return _selectedMaterialByRagdoll;
    }
    [[nodiscard]] const std::optional<SelectedMaterialsMap>& SelectedMaterialByRagdoll() const {
        return _selectedMaterialByRagdoll;
    }
    void SetSelectedMaterialByRagdoll(std::optional<SelectedMaterialsMap> value) {
        Store(_selectedMaterialByRagdoll, std::move(value));
    }

    // Call once the in-place edits are complete: the handler saves whatever the record holds at
    // that moment, and each call triggers a save.
    void NotifyDataChanged() { DataChanged.Raise(); }

    // Stored form: these names, in this order.
    static const engine::RecordSchema<PlayerProgressData>& Properties();

    // Designer data sets the backing fields; a scene's record carries no material maps.
    static void RegisterFields(engine::FieldRegistry<PlayerProgressData>& r) {
        // These names differ from the ones in Properties(), so a new member needs an entry in both
        // lists if it is to be set in the scene and also saved.
        r.Field("_wallet", &PlayerProgressData::_wallet)
            .Field("_currentRagdollIndex", &PlayerProgressData::_currentRagdollIndex)
            .Field("_playerLevel", &PlayerProgressData::_playerLevel)
            .Field("_tryCount", &PlayerProgressData::_tryCount)
            .Field("_totalMoney", &PlayerProgressData::_totalMoney)
            .Field("_pendingBonusTier", &PlayerProgressData::_pendingBonusTier)
            .Field("_baseMaterialIdForRevert", &PlayerProgressData::_baseMaterialIdForRevert)
            .Field("_isBonusApplied", &PlayerProgressData::_isBonusApplied)
            .Field("_appliedBonusTier", &PlayerProgressData::_appliedBonusTier)
            .Field("_afkTries", &PlayerProgressData::_afkTries)
            .Field("_skull", &PlayerProgressData::_skull)
            .Field("_ribCage", &PlayerProgressData::_ribCage)
            .Field("_arm", &PlayerProgressData::_arm)
            .Field("_leg", &PlayerProgressData::_leg);
    }

    // Designer-set start values (the scene's record) are the backing fields below.
    int32_t _wallet = 0;
    int32_t _currentRagdollIndex = 0;
    int32_t _playerLevel = 0;
    int32_t _tryCount = 0;
    int32_t _totalMoney = 0;
    int32_t _pendingBonusTier = 0;
    int32_t _baseMaterialIdForRevert = 0;
    bool _isBonusApplied = false;
    int32_t _appliedBonusTier = 0;
    int32_t _afkTries = 0;
    int32_t _skull = 0;
    int32_t _ribCage = 0;
    int32_t _arm = 0;
    int32_t _leg = 0;
    // Three kinds of nothing are kept apart: no map, a key without an array, and an array of
    // length zero. IsOwned answers false for all three.
    std::optional<OwnedMaterialsMap> _ownedMaterialsByRagdoll;
    std::optional<SelectedMaterialsMap> _selectedMaterialByRagdoll;

private:
    // T is deduced from both arguments, so field and value must have exactly the same type; a
    // mismatch fails to compile instead of being converted.
    template <typename T>
    void Store(T& field, T value) {
        // Assign first, then raise, because the save handler reads the field during the raise.
        field = std::move(value);
        DataChanged.Raise();
    }
};

} // namespace Tumblewick
