/*
 * Loads a small scene from JSON text and checks that a zone opens its panel for the right collider
 * and that the link button passes on its address. The constructor builds the scene and records
 * whether that worked; each test checks the flag before it looks up objects by name. The launcher
 * is replaced, so the test receives the link itself.
 */
#include "GameFixture.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadDiagnostics.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/ExternalLink.h"
#include "game/GameTypes.h"
#include "game/RagDoll/RagdollActor.h"
#include "game/UI/Hud/DiscordLinkButton.h"
#include "game/UI/Hud/InWorldOpenPanelTrigger.h"
#include "game/UI/Hud/NewBehaviourScript.h"

#include <string>
#include <vector>

namespace {

using namespace Tumblewick;

// The HUD's small parts as a designer places them: a zone that opens a panel, the community link and the
// component without behaviour.
class HudSmallPartsTest : public game_tests::SavedGameTest {
protected:
    HudSmallPartsTest() {
        // The scene names its components by type, so the game types are registered before it is
        // built.
        RegisterGameTypes();
        const std::string scene = R"({"objects": [
          {"name": "Panel", "id": "panel", "active": false},
          {"name": "Zone", "components": [{"type": "InWorldOpenPanelTrigger", "fields": {"_panelObject": "panel"}},
                                          {"type": "NewBehaviourScript"}]},
          {"name": "Community", "components": [{"type": "DiscordLinkButton",
              "fields": {"_inviteLink": "https://chat.example.org/invite/abc"}}]}
        ]})";
        engine::LoadDiagnostics diagnostics;
        auto description =
            engine::SceneLoader::ReadText("Hud.json", scene, engine::AssetDatabase::Current(), diagnostics);
        // The result is kept in a flag because ASSERT macros cannot be used in a constructor. When
        // reading fails, the && stops before the empty description is dereferenced.
        loaded = description && engine::SceneLoader::Build(*description, engine::AssetDatabase::Current(),
                                                           diagnostics, &roots);
    }
    // The launcher is static, and the one set by the link test refers to a local vector. Resetting
    // it here keeps it from being called in a later test.
    ~HudSmallPartsTest() override { engine::ExternalLink::SetLauncher({}); }

    // Searches the scene's top-level objects only and returns the first match, or null when the
    // name is not there.
    engine::GameObject* Root(const std::string& name) const {
        for (engine::GameObject* go : roots)
            if (go->Name() == name)
                return go;
        return nullptr;
    }

    bool loaded = false;
    std::vector<engine::GameObject*> roots;
};

TEST_F(HudSmallPartsTest, AZoneOpensItsPanelOnlyWhenARagdollsOwnColliderEnters) {
    ASSERT_TRUE(loaded);
    engine::GameObject* zone = Root("Zone");
    ASSERT_NE(zone, nullptr);
    auto* trigger = zone->GetComponent<InWorldOpenPanelTrigger>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_NE(zone->GetComponent<NewBehaviourScript>(), nullptr);

    engine::GameObject* ragdoll = engine::GameObject::Create("Ragdoll");
    ragdoll->AddComponent<RagdollActor>();
    engine::GameObject* limb = engine::GameObject::Create("Limb"); // a body part under the actor, no actor of its own
    limb->transform().SetParent(&ragdoll->transform(), false);
    engine::GameObject* crate = engine::GameObject::Create("Crate");
    // The limb has an actor on its parent but must still not open the panel, so the lookup may not
    // climb the hierarchy.
    const struct {
        engine::GameObject* entering;
        bool opens;
    } cases[] = {{crate, false}, {limb, false}, {ragdoll, true}};
    engine::GameObject* panel = Root("Panel");
    ASSERT_NE(panel, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entering->Name());
        // Closed again before each case, so an earlier opening cannot pass for the current one.
        panel->SetActive(false);
        // The handler is called directly with a new collider on the entering object, so no physics
        // step is involved.
        trigger->OnTriggerEnter(*c.entering->AddComponent<engine::BoxCollider>());
        EXPECT_EQ(panel->activeSelf(), c.opens);
    }
}

TEST_F(HudSmallPartsTest, TheCommunityButtonHandsItsInviteToTheSystemBrowser) {
    ASSERT_TRUE(loaded);
    std::vector<std::string> opened;
    engine::ExternalLink::SetLauncher([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    auto* link = Root("Community")->GetComponent<DiscordLinkButton>();
    ASSERT_NE(link, nullptr);
    link->OpenDiscordLink();
    // Comparing the whole list also shows that the link was handed over exactly once.
    EXPECT_EQ(opened, std::vector<std::string>{"https://chat.example.org/invite/abc"});

    // The built-in invite is a link the browser is allowed to get.
    const auto* builtIn = engine::GameObject::Create("Plain")->AddComponent<DiscordLinkButton>();
    // This component was not loaded from the scene, so its link still has the built-in value. It
    // is only checked here, not opened.
    EXPECT_TRUE(engine::ExternalLink::IsAllowed(builtIn->_inviteLink));
}

} // namespace
