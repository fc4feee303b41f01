#pragma once

#include <cstdint>

namespace Tumblewick {

class PlayerProgressData;

// Which materials the player owns per ragdoll, over the save layer's progress record. Holds no data; every
// change raises the record's DataChanged, which saves it. Without a save layer every call returns false or
// does nothing.
class RagdollMaterialsStore {
public:
    // Created on first use (safe against racing first uses), kept for the application's lifetime.
    [[nodiscard]] static RagdollMaterialsStore& Instance();

    // Note: creates the owned map when it is missing (raising DataChanged), as callers rely on.
    [[nodiscard]] bool IsOwned(int32_t ragdollIndex, int32_t materialId);
    // Material ids above MaxMaterialIndex are refused with a warning.
    void SetOwned(int32_t ragdollIndex, int32_t materialId, bool owned);
    [[nodiscard]] bool IsOwnedForCurrent(int32_t materialId);
    void SetOwnedForCurrent(int32_t materialId, bool owned);
    void EnsureEntryForRagdoll(int32_t ragdollIndex, bool ensureDefaultZero);
    void EnsureEntryForCurrent(bool ensureDefaultZero);

private:
    RagdollMaterialsStore() = default;
    [[nodiscard]] static PlayerProgressData* Record();
    static void EnsureMap(PlayerProgressData& data);
};

} // namespace Tumblewick
