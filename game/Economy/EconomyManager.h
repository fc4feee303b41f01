#pragma once

#include "engine/core/Event.h"
#include "engine/core/FieldRegistry.h"
#include "game/DontDestroyBehaviour.h"
#include "game/RagDoll/BoneType.h"

#include <cstdint>
#include <vector>

namespace Tumblewick {

// The application-wide economy: prices fractures from the designer tables and the player's progress,
// credits payouts to the saved wallet and spends from it. Keeps no money of its own.
class EconomyManager : public DontDestroyBehaviour<EconomyManager> {
public:
    // int64: the new Money().
    engine::Event<int64_t> MoneyChanged;
    engine::Event<BoneType, int32_t> FractureRewarded;

    // The saved wallet, or _startingMoney while there is no progress record.
    [[nodiscard]] int64_t Money() const;
    // Reward of one fracture of that type, 0 or more.
    [[nodiscard]] int32_t ComputeReward(BoneType boneType) const;
    // Nothing for 0 or less or without a progress record; the sum saturates at the int32 range.
    void AddMoney(int32_t amount);
    // False (changing nothing) for a negative cost, no progress record or a wallet below the cost.
    [[nodiscard]] bool TrySpend(int32_t cost);
    [[nodiscard]] int32_t GetBaseReward(BoneType boneType) const;
    void SetMaterialRewardMultiplier(float multiplier);
    void RegisterFracture(BoneType boneType);
    void UnlockMaterialForCurrentRagdoll(int32_t materialIndex);

    void Awake() override;

    static void RegisterFields(engine::FieldRegistry<EconomyManager>& r) {
        using E = EconomyManager;
        r.Field("_startingMoney", &E::_startingMoney)
            .Field("_baseRewardSkull", &E::_baseRewardSkull)
            .Field("_baseRewardRibCage", &E::_baseRewardRibCage)
            .Field("_baseRewardArmBone", &E::_baseRewardArmBone)
            .Field("_baseRewardLegBone", &E::_baseRewardLegBone)
            .Field("_globalRewardMultiplier", &E::_globalRewardMultiplier)
            .Field("_materialRewardMultiplier", &E::_materialRewardMultiplier)
            .Field("_ragdollRewardMultipliersByIndex", &E::_ragdollRewardMultipliersByIndex)
            .Field("_debugLogs", &E::_debugLogs)
            .Field("_skullRewardsByLevel", &E::_skullRewardsByLevel)
            .Field("_ribCageRewardsByLevel", &E::_ribCageRewardsByLevel)
            .Field("_armRewardsByLevel", &E::_armRewardsByLevel)
            .Field("_legRewardsByLevel", &E::_legRewardsByLevel);
    }

    int64_t _startingMoney = 0;
    int32_t _baseRewardSkull = 100;
    int32_t _baseRewardRibCage = 80;
    int32_t _baseRewardArmBone = 60;
    int32_t _baseRewardLegBone = 70;
    float _globalRewardMultiplier = 1.0f;
    float _materialRewardMultiplier = 1.0f;
    std::vector<float> _ragdollRewardMultipliersByIndex{1, 1, 2, 4, 6, 8};
    bool _debugLogs = false;
    std::vector<int32_t> _skullRewardsByLevel;
    std::vector<int32_t> _ribCageRewardsByLevel;
    std::vector<int32_t> _armRewardsByLevel;
    std::vector<int32_t> _legRewardsByLevel;

private:
    [[nodiscard]] const std::vector<int32_t>* LevelTable(BoneType boneType) const;
};

} // namespace Tumblewick
