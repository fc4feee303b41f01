/*
 * Tells the engine the names of the HUD's components, of the panels and their cards, and of one
 * enum. The calls form a flat list that keeps no state of its own and reads no result back.
 */
#include "game/UI/Hud/HudTypes.h"

#include "engine/core/EnumRegistry.h"
#include "engine/core/Registration.h"
#include "game/RagDoll/Materials/BonusMaterialController.h"
#include "game/UI/Hud/DiscordLinkButton.h"
#include "game/UI/Hud/InWorldOpenPanelTrigger.h"
#include "game/UI/Hud/JumpButtonController.h"
#include "game/UI/Hud/MaterialMarketView.h"
#include "game/UI/Hud/NewBehaviourScript.h"
#include "game/UI/Hud/ResponsiveGrid.h"
#include "game/UI/Hud/TryBonusProgressUI.h"
#include "game/UI/Hud/UIManager.h"
#include "game/UI/Hud/UIPhaseController.h"
#include "game/UI/Hud/UIPhaseGroup.h"
#include "game/UI/MaterialSelectPanel/MaterialCard.h"
#include "game/UI/MaterialSelectPanel/MaterialSwitchPanel.h"
#include "game/UI/RagdollSelectPanel/RagdollCard.h"
#include "game/UI/RagdollSelectPanel/RagdollSwitchPanel.h"
#include "game/UI/SelectRagdollPanel/SelectRagdollCardHandler.h"
#include "game/UI/SelectRagdollPanel/SelectRagdollPanel.h"
#include "game/UI/Settings/DeveloperMod.h"
#include "game/UI/Settings/SettingsPanel.h"

namespace Tumblewick {

void RegisterHudTypes() {
    // The pairs are typed by hand, so a new phase needs its own pair here. The enum is nested in
    // UIPhaseGroup, so that class's full header has to be included to name it.
    engine::RegisterEnum<UIPhaseGroup::UIPhase>({{"LobbyOnly", 0}, {"RagdollOnly", 1}});
    // Each component is registered under a string equal to its class name. The compiler does not
    // compare the two, so renaming a class leaves the old name in place here unless the text is
    // changed too.
    engine::RegisterComponent<UIManager>("UIManager");
    engine::RegisterComponent<UIPhaseGroup>("UIPhaseGroup");
    engine::RegisterComponent<UIPhaseController>("UIPhaseController");
    engine::RegisterComponent<TryBonusProgressUI>("TryBonusProgressUI");
    engine::RegisterComponent<JumpButtonController>("JumpButtonController");
    engine::RegisterComponent<InWorldOpenPanelTrigger>("InWorldOpenPanelTrigger");
    engine::RegisterComponent<DiscordLinkButton>("DiscordLinkButton");
    engine::RegisterComponent<ResponsiveGrid>("ResponsiveGrid");
    engine::RegisterComponent<NewBehaviourScript>("NewBehaviourScript");
    engine::RegisterComponent<MaterialMarketView>("MaterialMarketView");

    engine::RegisterComponent<RagdollCard>("RagdollCard");
    engine::RegisterComponent<RagdollSwitchPanel>("RagdollSwitchPanel");
    engine::RegisterComponent<SelectRagdollCardHandler>("SelectRagdollCardHandler");
    engine::RegisterComponent<SelectRagdollPanel>("SelectRagdollPanel");
    engine::RegisterComponent<MaterialCard>("MaterialCard");
    engine::RegisterComponent<MaterialSwitchPanel>("MaterialSwitchPanel");
    engine::RegisterComponent<SettingsPanel>("SettingsPanel");
    engine::RegisterComponent<DeveloperMod>("DeveloperMod");

    // Its header sits with the ragdoll materials, outside the UI folders, yet it is registered in
    // this list along with the views.
    engine::RegisterComponent<BonusMaterialController>("BonusMaterialController");
}

} // namespace Tumblewick
