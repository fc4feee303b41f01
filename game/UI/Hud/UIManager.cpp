/*
 * Connects the HUD's buttons and money label to the ragdoll roster, two selection panels and the
 * saved wallet. Enabling logs unset required references, shows the wallet and attaches the
 * listeners; disabling detaches the same set. Wallet changes then arrive through the record's
 * event and go straight to the label, with no per-frame polling. Handlers check their target on
 * use, so an unset reference leaves that control without effect instead of failing.
 */
#include "game/UI/Hud/UIManager.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/RagDoll/RagdollManager.h"
#include "game/Save/SaveManager.h"

namespace Tumblewick {

void UIManager::RegisterFields(engine::FieldRegistry<UIManager>& r) {
    using U = UIManager;
    r.Field("_respawnButton", &U::_respawnButton)
        .Field("_ragdollSwitchPanelButton", &U::_ragdollSwitchPanelButton)
        .Field("_materialSwitchPanelButton", &U::_materialSwitchPanelButton)
        .Field("_ragdollSwitchPanel", &U::_ragdollSwitchPanel)
        .Field("_materialSwitchPanel", &U::_materialSwitchPanel)
        .Field("_moneyText", &U::_moneyText)
        .Field("_ragdollManager", &U::_ragdollManager);
}

std::string UIManager::FormatMoney(int64_t amount) {
    return engine::Format(MoneyFormat, amount);
}

void UIManager::OnEnable() {
    ReportMissingReferences();
    // The subscription is tried once per enable. Without a save record the label keeps its current
    // text and _progress stays empty, which OnDisable accounts for.
    if (SaveManager* save = SaveManager::Instance(); save && save->PlayerData) {
        _progress = save->PlayerData;
        _progress->WalletChanged.Add(this, &UIManager::OnWalletChanged);
        // The stored amount is shown right away, since the event only reports later changes.
        ShowMoney(_progress->Wallet());
    }
    if (_respawnButton)
        _respawnButton->onClick().AddListener(this, &UIManager::OnRespawnClicked);
    if (_ragdollSwitchPanelButton)
        _ragdollSwitchPanelButton->onClick().AddListener(this, &UIManager::OnRagdollPanelClicked);
    if (_materialSwitchPanelButton)
        _materialSwitchPanelButton->onClick().AddListener(this, &UIManager::OnMaterialPanelClicked);
}

void UIManager::OnDisable() {
    if (_progress)
        _progress->WalletChanged.Remove(this, &UIManager::OnWalletChanged);
    // Released only after the handler is removed; the reset may drop the last reference to the
    // record.
    _progress.reset();
    if (_respawnButton)
        _respawnButton->onClick().RemoveListener(this, &UIManager::OnRespawnClicked);
    if (_ragdollSwitchPanelButton)
        _ragdollSwitchPanelButton->onClick().RemoveListener(this, &UIManager::OnRagdollPanelClicked);
    if (_materialSwitchPanelButton)
        _materialSwitchPanelButton->onClick().RemoveListener(this, &UIManager::OnMaterialPanelClicked);
}

// The buttons and the roster are required scene data; a missing one disables its control, named here.
void UIManager::ReportMissingReferences() const {
    // Pairs each reference's presence with the field name to print, so one loop reports them all.
    // The money label and the two panels are not listed; when unset they are skipped without a log
    // entry.
    const struct {
        bool present;
        const char* field;
    } required[] = {{static_cast<bool>(_respawnButton), "_respawnButton"},
                    {static_cast<bool>(_ragdollSwitchPanelButton), "_ragdollSwitchPanelButton"},
                    {static_cast<bool>(_materialSwitchPanelButton), "_materialSwitchPanelButton"},
                    {static_cast<bool>(_ragdollManager), "_ragdollManager"}};
    for (const auto& r : required)
        if (!r.present)
            engine::LogError(engine::Format("[UIManager] '{0}': {1} is not set; its control does nothing.",
                                            gameObject().Name(), r.field));
}

void UIManager::OnWalletChanged(int32_t wallet) {
    // The wallet is widened to 64 bits here, so the event and the first display share one
    // formatting path.
    ShowMoney(wallet);
}

void UIManager::ShowMoney(int64_t amount) {
    if (_moneyText)
        _moneyText->SetText(FormatMoney(amount));
}

void UIManager::OnRespawnClicked() {
    if (_ragdollManager)
        _ragdollManager->RespawnActiveRagdoll();
}

void UIManager::OnRagdollPanelClicked() {
    // The click only opens the panel; a second click leaves it open, as this class does not toggle
    // or hide it.
    if (_ragdollSwitchPanel)
        _ragdollSwitchPanel->SetActive(true);
}

void UIManager::OnMaterialPanelClicked() {
    if (_materialSwitchPanel)
        _materialSwitchPanel->SetActive(true);
}

} // namespace Tumblewick
