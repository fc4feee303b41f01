#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/RagDoll/BoneType.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Collider;
class GameObject;
class Material;
class MeshRenderer;
class ParticleSystem;
class TextLabel;
} // namespace engine

namespace Tumblewick {

class PlayerProgressData;

// A shop stand selling the next upgrade level of one bone kind: the ragdoll walked into its trigger zone
// buys at once. _prices[L] is the price of going from level L to L + 1; past the list the stand reads
// "Coming soon" and sells nothing. Its labels and button follow the progress record. Main thread.
class InWorldBodyPartmarket : public engine::Component {
public:
    static void RegisterFields(engine::FieldRegistry<InWorldBodyPartmarket>& r);

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

    [[nodiscard]] int32_t CurrentLevel() const { return _currentLevel; }

    BoneType _type = BoneType::Skull;
    std::vector<int32_t> _prices = std::vector<int32_t>(150, 0);
    engine::Ref<engine::TextLabel> _levelText;
    engine::Ref<engine::TextLabel> _priceText;
    engine::Ref<engine::MeshRenderer> _buttonRenderer;
    std::shared_ptr<engine::Material> _greenMaterial;
    std::shared_ptr<engine::Material> _redMaterial;
    engine::Ref<engine::GameObject> _notEnoughtMoneyPanel;
    engine::Ref<engine::ParticleSystem> _succesFx;

private:
    // How the stand reads and raises its kind's level in the record; null for a type outside the four.
    struct LevelAccess {
        int32_t (PlayerProgressData::*read)() const;
        void (PlayerProgressData::*write)(int32_t);
    };
    [[nodiscard]] static const LevelAccess* AccessFor(BoneType type);

    void OnDataChanged();
    void OnWalletChanged(int32_t wallet);
    void RefreshLevel();
    void RefreshButton(int64_t money);
    // The price of the next level, or null when there is none to sell.
    [[nodiscard]] const int32_t* NextPrice() const;

    int32_t _currentLevel = 0;
    const LevelAccess* _access = nullptr;
    std::shared_ptr<PlayerProgressData> _subscribed;
    bool _warnedLevel = false;
};

} // namespace Tumblewick
