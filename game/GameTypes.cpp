/*
 * Fills the engine's registries with the names that designer data uses for this game's layers,
 * enums, assets and components. RegisterGameTypes is one straight sequence: layer names and the
 * picture loader, then the engine modules, then the game's own types, and last the registration
 * functions of separate subsystems. The quoted strings are the link to stored data, so a class can
 * be renamed freely while its string stays the same. The key code table is the one step here that
 * first looks for an earlier registration.
 */
#include "game/GameTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/character/CharacterTypes.h"
#include "engine/core/EnumRegistry.h"
#include "engine/core/Registration.h"
#include "engine/input/KeyCode.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsDesignerData.h"
#include "engine/render/RenderTypes.h"
#include "game/Ads/AdLayerTypes.h"
#include "game/Analytics/EventSender.h"
#include "game/Bots/BotTypes.h"
#include "game/Camera/ExampleCharacterCamera.h"
#include "game/DeviceServiceTypes.h"
#include "game/Environment/AccelerationTrack.h"
#include "game/Environment/AdditionalGravityHandler.h"
#include "game/Environment/AttachHandler.h"
#include "game/Environment/Attachable.h"
#include "game/Environment/GroundChecker.h"
#include "game/GameLayers.h"
#include "game/Input/DeltaTouchHandler.h"
#include "game/Input/InputModule.h"
#include "game/Input/MouseKeyboardInputModule.h"
#include "game/Input/MoveLookController.h"
#include "game/Input/MultiEventButton.h"
#include "game/Input/TouchInputModule.h"
#include "game/Economy/EconomyManager.h"
#include "game/Economy/ShopTypes.h"
#include "game/Tutorial/TutorialTypes.h"
#include "game/Environment/LevelGate.h"
#include "game/Environment/RagdollRespawnTrigger.h"
#include "game/Environment/RagdollRuntimeController.h"
#include "game/Environment/RagdollTrigger.h"
#include "game/GameFlow/GameFlowManager.h"
#include "game/RagDoll/Bone.h"
#include "game/RagDoll/BoneType.h"
#include "game/RagDoll/RagdollActor.h"
#include "game/RagDoll/RagdollActorInfo.h"
#include "game/RagDoll/RagdollManager.h"
#include "game/RagDoll/Materials/DefaultMaterial.h"
#include "game/RagDoll/Materials/FrogMaterial.h"
#include "game/RagDoll/Materials/GlassMaterial.h"
#include "game/RagDoll/Materials/MaterialColorsByTier.h"
#include "game/RagDoll/Materials/OutlineAndMaterialToggle.h"
#include "game/RagDoll/Materials/RagdollMaterialHandler.h"
#include "game/RagDoll/Materials/RagdollMaterialsHolder.h"
#include "game/RagDoll/Materials/RubberMaterial.h"
#include "game/RagDoll/Materials/RunTotalMultiplierMaterial.h"
#include "game/RagDoll/Materials/TitaniumMaterial.h"
#include "game/Save/SaveManager.h"
#include "game/ScoreHandle/FractureHandler.h"
#include "game/UI/FractureInfoRender.h"
#include "game/UI/GameTryInfoRender.h"
#include "game/UI/Hud/HudTypes.h"
#include "game/UI/MaterialRoulette/MaterialRouletteConfig.h"
#include "game/UI/MaterialRoulette/RouletteTypes.h"
#include "game/UI/MultiplierPointerController.h"
#include "game/UI/ResultsPanel.h"
#include "game/UI/TextPicture.h"
#include "game/UI/UIItemLifetime.h"

namespace Tumblewick {
namespace {

// Key codes by their input names, for the designer's jump key; the input room registers none.
void RegisterKeyCodes() {
    // An entry found under this type means the names are already in place, so a repeated call
    // leaves the existing table alone.
    if (engine::EnumRegistry::Find(std::type_index(typeid(engine::KeyCode))))
        return;
    engine::EnumInfo info;
    // The loop index serves as both the key code and its stored value, so the codes have to run
    // from 0 to kKeyCodeCount - 1. A code outside that range would get no name here. The
    // std::string gives the table text of its own.
    for (int i = 0; i < engine::kKeyCodeCount; ++i)
        info.values.emplace_back(std::string(engine::KeyCodeName(static_cast<engine::KeyCode>(i))), i);
    // The list is complete and not used again here, so it is moved into the registry.
    engine::EnumRegistry::Add(std::type_index(typeid(engine::KeyCode)), std::move(info));
}

} // namespace

// Belongs on the main thread, since RegisterNames is limited to it. Run it before loading designer
// data that uses these names.
void RegisterGameTypes() {
    // A layer written by name, such as "Ragdoll" for 8, can be resolved only once this table is
    // filled.
    GameLayers::RegisterNames();
    TextPicture::RegisterLoader();
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    engine::RegisterNavTypes();
    engine::RegisterCharacterTypes();
    engine::RegisterAudioTypes();
    // The pairs are written by hand, so a change to the values in BoneType has to be repeated
    // here; otherwise "LegBone" in data would still mean 3.
    engine::RegisterEnum<BoneType>({{"Skull", 0}, {"RibCage", 1}, {"ArmBone", 2}, {"LegBone", 3}});

    // Eight tiers, numbered 0 to 7 under the same rule: a new tier needs its own pair before data
    // can name it.
    engine::RegisterEnum<Tier>({{"Common", 0}, {"Uncommon", 1}, {"Rare", 2}, {"Epic", 3}, {"Mythical", 4},
                                {"Divine", 5}, {"Prismatic", 6}, {"Transcendent", 7}});

    // The base is registered on its own and ahead of the concrete materials, which name it as
    // their second template argument.
    engine::RegisterAsset<RagdollMaterial>("RagdollMaterial");
    engine::RegisterAsset<DefaultMaterial, RagdollMaterial>("DefaultMaterial");
    engine::RegisterAsset<GlassMaterial, RagdollMaterial>("GlassMaterial");
    engine::RegisterAsset<GoldMaterial, RagdollMaterial>("GoldMaterial");
    engine::RegisterAsset<DiamondMaterial, RagdollMaterial>("DiamondMaterial");
    engine::RegisterAsset<FrogMaterial, RagdollMaterial>("FrogMaterial");
    engine::RegisterAsset<RubberMaterial, RagdollMaterial>("RubberMaterial");
    engine::RegisterAsset<TitaniumMaterial, RagdollMaterial>("TitaniumMaterial");
    // No base is given for these two, so they are registered as stand-alone assets and not as
    // kinds of RagdollMaterial.
    engine::RegisterAsset<MaterialColorsByTier>("MaterialColorsByTier");
    engine::RegisterAsset<MaterialRouletteConfig>("MaterialRouletteConfig");

    engine::RegisterComponent<SaveManager>("SaveManager");
    engine::RegisterComponent<RagdollMaterialsHolder>("RagdollMaterialsHolder");
    engine::RegisterComponent<Bone>("Bone");
    engine::RegisterComponent<RagdollMaterialHandler>("RagdollMaterialHandler");
    engine::RegisterComponent<OutlineAndMaterialToggle>("OutlineAndMaterialToggle");
    engine::RegisterComponent<EventSender>("EventSender");
    engine::RegisterComponent<EconomyManager>("EconomyManager");

    // The road of a run: scoring, run flow, results screen, reward feed, roster and zones.
    engine::RegisterComponent<FractureHandler>("FractureHandler");
    engine::RegisterComponent<GameFlowManager>("GameFlowManager");
    engine::RegisterComponent<MultiplierPointerController>("MultiplierPointerController");
    engine::RegisterComponent<ResultsPanel>("ResultsPanel");
    engine::RegisterComponent<UIItemLifetime>("UIItemLifetime");
    engine::RegisterComponent<FractureInfoRender>("FractureInfoRender");
    engine::RegisterComponent<GameTryInfoRender>("GameTryInfoRender");
    // An asset among the components: it is data held through an AssetRef, as in the ragdoll
    // stand's _actorsInfo list, not something attached to an object.
    engine::RegisterAsset<RagdollActorInfo>("RagdollActorInfo");
    engine::RegisterComponent<RagdollManager>("RagdollManager");
    engine::RegisterComponent<RagdollTrigger>("RagdollTrigger");
    engine::RegisterComponent<RagdollRespawnTrigger>("RagdollRespawnTrigger");
    engine::RegisterComponent<LevelGate>("LevelGate");
    // Kept although the game itself no longer uses this component, because scene data may still
    // bind its two operations and needs the name to find the type.
    engine::RegisterComponent<RagdollRuntimeController>("RagdollRuntimeController");

    // Player control, physics aids and the ragdoll actor.
    RegisterKeyCodes();
    engine::RegisterComponent<InputModule>("InputModule");
    engine::RegisterComponent<TouchInputModule>("TouchInputModule");
    engine::RegisterComponent<MouseKeyboardInputModule>("MouseKeyboardInputModule");
    engine::RegisterComponent<DeltaTouchHandler>("DeltaTouchHandler");
    engine::RegisterComponent<MultiEventButton>("MultiEventButton");
    engine::RegisterComponent<MoveLookController>("MoveLookController");
    engine::RegisterComponent<Attachable>("Attachable");
    engine::RegisterComponent<AttachHandler>("AttachHandler");
    engine::RegisterComponent<GroundChecker>("GroundChecker");
    // Works only together with a GroundChecker: without a checker or a body its physics step
    // returns before adding any force.
    engine::RegisterComponent<AdditionalGravityHandler>("AdditionalGravityHandler");
    engine::RegisterComponent<AccelerationTrack>("AccelerationTrack");
    engine::RegisterComponent<ExampleCharacterCamera>("ExampleCharacterCamera");
    engine::RegisterComponent<RagdollActor>("RagdollActor");

    // From here on the subsystems register their own types, so a new shop stand, for example, is
    // added in RegisterShopTypes and needs no change in this function.
    RegisterHudTypes();
    RegisterDeviceServiceTypes();
    RegisterBotTypes();
    RegisterAdLayerTypes();
    RegisterShopTypes();
    RegisterRouletteTypes();
    Tutorial::RegisterTutorialTypes();
}

} // namespace Tumblewick
