/*
 * Works out what a broken bone pays and moves money in and out of the saved wallet.
 * RegisterFracture is the main path: it prices the bone, credits the amount and then announces the
 * reward. The level, ragdoll index and balance are read from the progress record on each call, so
 * nothing here has to be kept in step with it. Both wallet changes write the record before raising
 * MoneyChanged, so listeners that ask for the balance see the new one.
 */
#include "game/Economy/EconomyManager.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/Economy/MoneyMath.h"
#include "game/Save/RagdollMaterialsStore.h"
#include "game/Save/SavedRecords.h"
#include "game/Sounds/SoundManager.h"

#include <algorithm>

namespace Tumblewick {
namespace {

int32_t LevelOf(const PlayerProgressData& data, BoneType type) {
    switch (type) {
    case BoneType::Skull:
        return data.Skull();
    case BoneType::RibCage:
        return data.RibCage();
    case BoneType::ArmBone:
        return data.Arm();
    case BoneType::LegBone:
        return data.Leg();
    }
    return 0;
}

void PlayMoneySound() {
    if (SoundManager* sound = SoundManager::Instance())
        sound->InvokeMoneyInteractionSound();
}

} // namespace

// The base call returns normally for a duplicate too, so the event below is also raised on a copy
// about to be destroyed; it is that copy's own event, not the one on Instance().
void EconomyManager::Awake() {
    DontDestroyBehaviour<EconomyManager>::Awake();
    MoneyChanged.Raise(Money());
}

int64_t EconomyManager::Money() const {
    const PlayerProgressData* data = SavedProgress();
    return data ? static_cast<int64_t>(data->Wallet()) : _startingMoney;
}

int32_t EconomyManager::GetBaseReward(BoneType boneType) const {
    switch (boneType) {
    case BoneType::Skull:
        return _baseRewardSkull;
    case BoneType::RibCage:
        return _baseRewardRibCage;
    case BoneType::ArmBone:
        return _baseRewardArmBone;
    case BoneType::LegBone:
        return _baseRewardLegBone;
    }
    return 0;
}

const std::vector<int32_t>* EconomyManager::LevelTable(BoneType boneType) const {
    switch (boneType) {
    case BoneType::Skull:
        return &_skullRewardsByLevel;
    case BoneType::RibCage:
        return &_ribCageRewardsByLevel;
    case BoneType::ArmBone:
        return &_armRewardsByLevel;
    case BoneType::LegBone:
        return &_legRewardsByLevel;
    }
    return nullptr;
}

// Multiplies a per-level amount by the global, material and ragdoll multipliers. With the default
// fields a skull pays 100 * 1 * 1 * 4 = 400 at ragdoll index 3. Without a record, level 0 and
// ragdoll index 0 are used.
int32_t EconomyManager::ComputeReward(BoneType boneType) const {
    const PlayerProgressData* data = SavedProgress();
    const int32_t level = data ? std::max(0, LevelOf(*data, boneType)) : 0;

    int32_t perLevel = GetBaseReward(boneType);
    const std::vector<int32_t>* table = LevelTable(boneType);
    // A filled table replaces the base reward entirely. Levels past its end pay the last entry:
    // with three entries, level 5 reads entry 2. An empty table leaves the base reward in force at
    // every level.
    if (table && !table->empty()) {
        const int32_t last = static_cast<int32_t>(table->size()) - 1;
        perLevel = std::max(0, (*table)[static_cast<size_t>(std::clamp(level, 0, last))]);
    }

    const int32_t ragdollIndex = data ? data->CurrentRagdollIndex() : 0;
    float ragdollMultiplier = 1.0f;
    // The index is clamped in the same way, so with the six default multipliers index 9 still pays
    // 8 times. An empty list means a multiplier of 1.
    if (!_ragdollRewardMultipliersByIndex.empty()) {
        const int32_t last = static_cast<int32_t>(_ragdollRewardMultipliersByIndex.size()) - 1;
        ragdollMultiplier =
            std::max(0.0f, _ragdollRewardMultipliersByIndex[static_cast<size_t>(std::clamp(ragdollIndex, 0, last))]);
    }

    // Single precision, in this grouping, as the reward tables were tuned.
    const float total =
        ((_globalRewardMultiplier * static_cast<float>(perLevel)) * _materialRewardMultiplier) * ragdollMultiplier;
    if (_debugLogs)
        engine::Log(engine::Format(
            "[Economy] ComputeReward bone={0}, level={1}, perLevel={2}, ragdollIndex={3}, ragdollMultiplier={4:F2}, "
            "total={5:F2}",
            BoneTypeName(boneType), level, perLevel, ragdollIndex, ragdollMultiplier, total));
    // The global multiplier is a designer field with no lower limit of its own, so a negative
    // product is cut to 0 here.
    return std::max(0, RoundProductToInt32(total));
}

void EconomyManager::AddMoney(int32_t amount) {
    PlayerProgressData* data = SavedProgress();
    if (amount <= 0 || !data)
        return;
    const int32_t before = data->Wallet();
    const int32_t after = SaturatingAdd(before, amount);
    data->SetWallet(after);
    if (_debugLogs)
        engine::Log(engine::Format("[Economy] AddMoney +{0}. Wallet: {1} \u2192 {2}", amount, before, after));
    PlayMoneySound();
    MoneyChanged.Raise(Money());
}

// A cost of 0 succeeds when there is a record, and it still raises the event and plays the sound.
// Past the first check the wallet is at least the cost, so the subtraction cannot go below 0.
bool EconomyManager::TrySpend(int32_t cost) {
    PlayerProgressData* data = SavedProgress();
    if (cost < 0 || !data || data->Wallet() < cost)
        return false;
    const int32_t before = data->Wallet();
    const int32_t after = std::max(0, before - cost);
    data->SetWallet(after);
    if (_debugLogs)
        engine::Log(engine::Format("[Economy] TrySpend -{0}. Wallet: {1} \u2192 {2}", cost, before, after));
    MoneyChanged.Raise(Money());
    PlayMoneySound();
    return true;
}

void EconomyManager::SetMaterialRewardMultiplier(float multiplier) {
    _materialRewardMultiplier = std::max(0.0f, multiplier);
}

// FractureRewarded is raised even when AddMoney changed nothing, for a reward of 0 or a missing
// record. Its listeners run after those of MoneyChanged.
void EconomyManager::RegisterFracture(BoneType boneType) {
    const int32_t reward = ComputeReward(boneType);
    AddMoney(reward);
    FractureRewarded.Raise(boneType, reward);
}

// Marks the material as owned and takes no money; a caller that charges for it does so separately.
void EconomyManager::UnlockMaterialForCurrentRagdoll(int32_t materialIndex) {
    if (materialIndex >= 0 && SavedProgress())
        RagdollMaterialsStore::Instance().SetOwnedForCurrent(materialIndex, true);
}

} // namespace Tumblewick
