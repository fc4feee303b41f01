#pragma once

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/RagDoll/RagdollActorInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Collider;
class GameObject;
class Material;
class MeshRenderer;
class TextLabel;
} // namespace engine

namespace Tumblewick {

class PlayerProgressData;
class RagdollManager;

// A shop stand showing the next ragdoll character (a demo, its price) and selling it to the ragdoll that
// walks into its trigger zone: the player level goes up and the roster switches to the ragdoll bought. The
// last character of the list is shown but never sold here (the selection panel sells it). Main thread.
class InWorldRagdollMarket : public engine::Component {
public:
    static void RegisterFields(engine::FieldRegistry<InWorldRagdollMarket>& r);

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

    [[nodiscard]] int32_t NextLevel() const { return _nextLevel; }
    // Switches the roster to the ragdoll at the record's player level.
    void UpdatePlayer();

    std::vector<engine::Ref<engine::GameObject>> _ragdollsDemo;
    std::vector<engine::AssetRef<RagdollActorInfo>> _actorsInfo;
    engine::Ref<engine::GameObject> _notEnoughtMoneyPanel;
    engine::Ref<RagdollManager> _ragdollManager;
    engine::Ref<engine::TextLabel> _priceText;
    engine::Ref<engine::TextLabel> _levelText;
    engine::Ref<engine::MeshRenderer> _butonRenderer;
    std::shared_ptr<engine::Material> _greenMaterial;
    std::shared_ptr<engine::Material> _redMaterial;

private:
    void ShowOffer();
    void OnWalletChanged(int32_t wallet);
    void RefreshButton(int64_t money);
    // The info at `index`, or null (with one warning per empty slot) when the slot is empty or out of range.
    [[nodiscard]] const RagdollActorInfo* InfoAt(int32_t index);

    int32_t _nextLevel = 0;
    std::shared_ptr<PlayerProgressData> _subscribed;
    std::vector<char> _warnedEmptySlots;
};

} // namespace Tumblewick
