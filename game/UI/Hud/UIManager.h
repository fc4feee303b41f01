#pragma once

#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/DontDestroyBehaviour.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

namespace Tumblewick {

class PlayerProgressData;
class RagdollManager;

// The HUD root, kept for the whole application: the money label follows the saved wallet, the respawn
// button returns the ragdoll silently, and two buttons open the ragdoll and material selection panels.
class UIManager : public DontDestroyBehaviour<UIManager> {
public:
    static constexpr const char* MoneyFormat = "$ {0}";

    // "$ 12500": plain digits, no grouping.
    [[nodiscard]] static std::string FormatMoney(int64_t amount);

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterFields(engine::FieldRegistry<UIManager>& r);

    engine::Ref<engine::Button> _respawnButton;
    engine::Ref<engine::Button> _ragdollSwitchPanelButton;
    engine::Ref<engine::Button> _materialSwitchPanelButton;
    engine::Ref<engine::GameObject> _ragdollSwitchPanel;
    engine::Ref<engine::GameObject> _materialSwitchPanel;
    engine::Ref<engine::Text> _moneyText;
    engine::Ref<RagdollManager> _ragdollManager;

private:
    void OnWalletChanged(int32_t wallet);
    void OnRespawnClicked();
    void OnRagdollPanelClicked();
    void OnMaterialPanelClicked();
    void ShowMoney(int64_t amount);
    void ReportMissingReferences() const;

    // The record whose WalletChanged this root listens to, so it removes exactly that handler.
    std::shared_ptr<PlayerProgressData> _progress;
};

} // namespace Tumblewick
