#pragma once

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/IText.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/UI/MaterialRoulette/MaterialRouletteConfig.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Tumblewick {

class PlayerProgressData;
class RagdollMaterialsHolder;

// The sign at the material roulette stand: how many materials the current ragdoll owns of how many, and
// what a spin costs on it. Waits frame by frame for the save layer when it is not there yet. Its labels are
// world labels on the stand or UI texts on a canvas alike.
class MaterialMarketView : public engine::Component {
public:
    // "$ 12 500": thousands grouped by spaces.
    [[nodiscard]] static std::string FormatPrice(int32_t price);
    [[nodiscard]] int32_t Price() const;
    // Owned (clamped to 0..total) and total for the current ragdoll.
    void CountOwned(int32_t& owned, int32_t& total) const;

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterFields(engine::FieldRegistry<MaterialMarketView>& r);

    engine::Ref<engine::IText> _selectMaterialsAmount;
    engine::Ref<engine::IText> _unlockMaterialsPrice;
    engine::Ref<RagdollMaterialsHolder> _materialsHolder;
    engine::AssetRef<MaterialRouletteConfig> _config;
    int32_t _fallbackTotalMaterials = 12;
    int32_t _fallbackUnlockPrice = 0;

private:
    void Attach();
    void UpdateTexts();
    [[nodiscard]] static int32_t CurrentRagdollIndex();
    engine::Routine WaitForSaveData();

    engine::RoutineHandle _waitForSaveData;
    bool _subscribedToSaveData = false;
    std::shared_ptr<PlayerProgressData> _progress;
};

} // namespace Tumblewick
