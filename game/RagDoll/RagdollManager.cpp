/*
 * Holds at most one spawned ragdoll and swaps it on request. Awake fills unset references by
 * searching the scene, Start switches to the saved index, and each later switch drops the old
 * instance, moves the walking character to the spawn root, builds the new ragdoll, hangs it and
 * hands its parts to the run flow, the feed and the camera. Jump and respawn go through the static
 * active actor that WireActor publishes, while material changes go through the current instance.
 */
#include "game/RagDoll/RagdollManager.h"

#include "engine/character/CharacterController.h"
#include "engine/character/CharacterMotor.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/OutlineSettings.h"
#include "engine/render/RenderSystem.h"
#include "game/Camera/ExampleCharacterCamera.h"
#include "game/Environment/Attachable.h"
#include "game/GameFlow/GameFlowManager.h"
#include "game/RagDoll/Materials/RagdollMaterialHandler.h"
#include "game/RagDoll/RagdollActor.h"
#include "game/Save/RagdollMaterialsStore.h"
#include "game/Save/SaveManager.h"
#include "game/ScoreHandle/FractureHandler.h"
#include "game/UI/GameTryInfoRender.h"

#include <algorithm>

namespace Tumblewick {

namespace {
// Used when an index has no info asset; the same value as the default of AttachAnchorHeightY.
constexpr float DefaultAttachHeight = 1.5f;
}

void RagdollManager::RegisterFields(engine::FieldRegistry<RagdollManager>& r) {
    using M = RagdollManager;
    r.Field("_spawnRoot", &M::_spawnRoot)
        .Field("_ragdollTemplates", &M::_ragdollTemplates)
        .Field("_actorInfos", &M::_actorInfos)
        .Field("_flowManager", &M::_flowManager)
        .Field("_tryInfoRender", &M::_tryInfoRender)
        .Field("_attachTarget", &M::_attachTarget)
        .Field("_cameraController", &M::_cameraController)
        .Field("_characterController", &M::_characterController)
        .Field("_controllerCameraTarget", &M::_controllerCameraTarget)
        .Field("_debugLogs", &M::_debugLogs)
        .Field("_debugUIEvents", &M::_debugUIEvents)
        .Field("_jumpForce", &M::_jumpForce)
        .Field("_maxJumpForce", &M::_maxJumpForce)
        .Field("_jumpCooldownSeconds", &M::_jumpCooldownSeconds);
}

const engine::MethodTable* RagdollManager::Methods() const {
    // Built on the first call and shared by all instances; it starts from Component's own table
    // and adds the two methods that can be called by name.
    static const engine::MethodTable table =
        engine::MethodTable::Of<RagdollManager>(Component::Methods())
            .Add("SwitchTo", &RagdollManager::SwitchTo)
            .Add("RespawnActiveRagdoll", &RagdollManager::RespawnActiveRagdoll);
    return &table;
}

engine::GameObject* RagdollManager::CurrentInstance() const {
    return _currentInstance.Get();
}

void RagdollManager::Awake() {
    // The actor returns the camera after a committed run only for the actor published here.
    RagdollActor::SetActiveActorLookup(&RagdollManager::GetActiveRagdollActor);
    // Only references left unset are searched for, so whatever the designer assigned wins.
    if (!_flowManager)
        _flowManager = engine::FindObjectOfType<GameFlowManager>();
    if (!_tryInfoRender)
        _tryInfoRender = engine::FindObjectOfType<GameTryInfoRender>();
    if (!_cameraController)
        _cameraController = engine::FindObjectOfType<ExampleCharacterCamera>();
    if (!_characterController)
        _characterController = engine::FindObjectOfType<engine::CharacterController>();
    // Needs the character found just above, so this step has to stay last.
    if (!_controllerCameraTarget && _characterController)
        _controllerCameraTarget = &_characterController->transform();
}

void RagdollManager::Start() {
    SaveManager* save = SaveManager::Instance();
    // Without a save or player data the first ragdoll is chosen.
    const int32_t index = save && save->PlayerData ? save->PlayerData->CurrentRagdollIndex() : 0;
    // A save from a build with more ragdolls (or a damaged one) names none of ours: say so, since the hub then
    // shows no ragdoll until the player picks one in the ragdoll panel.
    if (TotalRagdolls() > 0 && (index < 0 || index >= TotalRagdolls()))
        engine::LogWarning(engine::Format("[RagdollManager] The saved PlayerData.CurrentRagdollIndex {0} names no "
                                          "ragdoll (0 to {1}): none is spawned until one is chosen in the ragdoll "
                                          "panel.",
                                          index, TotalRagdolls() - 1));
    // An index out of range is harmless here, because SwitchTo returns before it touches anything.
    SwitchTo(index);
    // After a successful switch WireActor has already raised this event, so a listener subscribed
    // by then gets the same actor twice and must cope with that.
    if (RagdollActor* actor = GetActiveRagdollActor()) {
        if (_debugUIEvents)
            engine::Log("[RagdollManager] ActiveRagdollActorChanged (Initialize): " +
                        actor->gameObject().Name());
        ActiveRagdollActorChanged.Raise(actor);
    }
}

void RagdollManager::Update() {
    // Stops at exactly zero: with 0.01 s left and a frame of 0.016 s the result is 0, not -0.006.
    if (_jumpCooldownLeft > 0.0f)
        _jumpCooldownLeft = std::max(0.0f, _jumpCooldownLeft - engine::Time::DeltaTime());
}

void RagdollManager::SwitchTo(int32_t index) {
    const int32_t count = TotalRagdolls();
    // _currentIndex starts at -1, so the first switch to index 0 is not taken for a repeat.
    if (count == 0 || index < 0 || index >= count || index == _currentIndex)
        return;
    if (_debugLogs)
        engine::Log("[RagdollManager] Switch to index=" + std::to_string(index));
    GameFlowManager::SetScoringEnabled(false);

    // A loose or respawning actor had the camera on its own pivot; it goes with its instance.
    const bool replacedLooseActor = _actor && _actor->ActiveRagdoll();
    if (_currentInstance)
        engine::Destroy(_currentInstance.Get());
    // Cleared at once, so that an early return below leaves no reference to the ragdoll just
    // destroyed.
    _currentInstance.Reset();
    _actor.Reset();
    _handler.Reset();
    _materialHandler.Reset();

    // Done before the new instance is built, so that character and ragdoll both begin at the spawn
    // root.
    TeleportCharacterToSpawn();
    const engine::AssetRef<engine::JsonTemplate>& ragdollTemplate =
        _ragdollTemplates[static_cast<size_t>(index)];
    if (!ragdollTemplate) {
        engine::LogError("[RagdollManager] No template at index " + std::to_string(index) +
                         " of _ragdollTemplates.");
        return;
    }
    // Without a spawn root the ragdoll appears at the world origin, unrotated.
    const engine::Vector3 position = _spawnRoot ? _spawnRoot->position() : engine::Vector3::Zero();
    const engine::Quaternion rotation = _spawnRoot ? _spawnRoot->rotation() : engine::Quaternion::Identity();
    engine::GameObject* instance = engine::Instantiate(*ragdollTemplate, position, rotation);
    if (!instance)
        return; // the template's builder has logged why
    // Stored before the parts are checked, so that an incomplete ragdoll is still known here and
    // the next switch destroys it.
    _currentInstance = instance;

    _actor = instance->GetComponentInChildren<RagdollActor>(true);
    _handler = instance->GetComponentInChildren<FractureHandler>(true);
    // Leaving here skips WireActor, so the published actor and its event stay untouched.
    if (!_actor || !_handler) {
        engine::LogError("[RagdollManager] Template '" + ragdollTemplate->TemplateName() + "' lacks a " +
                         (!_actor ? "RagdollActor" : "FractureHandler") + ".");
        return;
    }

    // The attach target gets its height first, then the run flow and the feed get the scoring;
    // WireActor follows because it tells the listeners.
    HangFromCharacter(*instance, index);
    if (_flowManager)
        _flowManager->SetFractureHandler(_handler.Get());
    if (_tryInfoRender)
        _tryInfoRender->SetFractureHandler(_handler.Get());
    // Raises the change event in the middle of the switch. Listeners find the new instance, actor
    // and scoring in place, but CurrentIndex still gives the previous index and GetCurrentMaterial
    // gives null until the lines below have run.
    WireActor(*_actor);
    // Only a loose actor had taken the camera away from the character; in other cases it is left
    // as it is.
    if (replacedLooseActor && _cameraController && _controllerCameraTarget)
        _cameraController->SetFollowTransform(_controllerCameraTarget.Get());

    // May stay null; ApplyMaterial then searches the instance again.
    _materialHandler = instance->GetComponentInChildren<RagdollMaterialHandler>(true);
    if (SaveManager* save = SaveManager::Instance(); save && save->PlayerData)
        save->PlayerData->SetCurrentRagdollIndex(index);
    RagdollMaterialsStore::Instance().EnsureEntryForCurrent(true);
    _currentIndex = index;
}

void RagdollManager::TeleportCharacterToSpawn() {
    engine::CharacterController* character = _characterController.Get();
    engine::CharacterMotor* motor = character ? character->motor() : nullptr;
    // Without a motor or a spawn root the character simply stays where it is.
    if (!motor || !_spawnRoot)
        return;
    motor->SetPositionAndRotation(_spawnRoot->position(), _spawnRoot->rotation(), true);
    // Stops the walking speed from carrying the character off the spawn root after the move.
    motor->SetBaseVelocity(engine::Vector3::Zero());
}

void RagdollManager::HangFromCharacter(engine::GameObject& instance, int32_t index) {
    if (!_attachTarget)
        return;
    float height = DefaultAttachHeight;
    // The info list may be shorter than the template list or have empty slots: with three
    // templates and two infos, index 2 hangs at 1.5. SwitchTo has already ruled out negative
    // indices.
    if (index < static_cast<int32_t>(_actorInfos.size()))
        if (const RagdollActorInfo* info = _actorInfos[static_cast<size_t>(index)].Get())
            height = info->AttachAnchorHeightY;
    // Only y changes, so the sideways offset set in the scene is kept. The target is moved before
    // anything is attached, so each Attachable joins it at its final height.
    engine::Vector3 local = _attachTarget->localPosition();
    local.y = height;
    _attachTarget->SetLocalPosition(local);
    for (Attachable* attachable : instance.GetComponentsInChildren<Attachable>(true))
        attachable->AttachTo(_attachTarget.Get());
}

// Expects _handler to belong to the same instance as the actor. Unset camera, character and camera
// target are skipped, so the actor keeps what it has, but the respawn position is passed on even
// when it is null.
void RagdollManager::WireActor(RagdollActor& actor) {
    if (_cameraController)
        actor.SetCameraController(_cameraController.Get());
    if (_characterController)
        actor.SetCharacterController(_characterController.Get());
    if (_controllerCameraTarget)
        actor.SetControllerCameraTarget(_controllerCameraTarget.Get());
    actor.SetRespawnPosition(_spawnRoot.Get());
    // Both static references are set before the event, so a listener that asks for the active
    // actor or its scoring gets the new ones.
    _activeRagdollActor = &actor;
    _activeFractureHandler = _handler;
    if (_debugUIEvents)
        engine::Log("[RagdollManager] ActiveRagdollActorChanged (SwitchTo): " + actor.gameObject().Name());
    ActiveRagdollActorChanged.Raise(&actor);
}

bool RagdollManager::TryTriggerJump() {
    RagdollActor* actor = GetActiveRagdollActor();
    if (!actor || !actor->ActiveRagdoll() || _jumpCooldownLeft > 0.0f)
        return false;
    // A negative force or limit counts as zero, then the limit applies: 7500 with a limit of 10000
    // stays 7500, while 12000 becomes 10000.
    actor->ApplyJump(std::min(std::max(0.0f, _jumpForce), std::max(0.0f, _maxJumpForce)));
    // The cooldown starts only after a jump was really applied; a refused press does not extend
    // it.
    _jumpCooldownLeft = std::max(0.0f, _jumpCooldownSeconds);
    return true;
}

float RagdollManager::JumpCooldownProgress01() const {
    // No cooldown means the jump is ready at once; this also keeps the division below from
    // dividing by zero.
    if (_jumpCooldownSeconds <= 0.0f)
        return 1.0f;
    const float r = _jumpCooldownLeft / _jumpCooldownSeconds;
    // Rises from 0 just after a jump to 1 when ready: 2.5 s left of 10 gives 0.75. The cap matters
    // when the cooldown is shortened while it runs: 8 s left of a new 5 s would be 1.6 and counts
    // as 1, giving 0.
    return r < 0.0f ? 1.0f : 1.0f - std::min(r, 1.0f);
}

void RagdollManager::RespawnActiveRagdoll() {
    if (RagdollActor* actor = GetActiveRagdollActor())
        actor->RespawnSilent();
}

const RagdollMaterial* RagdollManager::GetCurrentMaterial() const {
    return _materialHandler ? _materialHandler->CurrentMaterial() : nullptr;
}

// The returned pointer is borrowed from its shared owner, so use it at once and do not store it.
engine::OutlineSettings* RagdollManager::Outline() const {
    if (_outlineSettings)
        return _outlineSettings.get();
    auto* render = engine::World::Current().GetSystem<engine::RenderSystem>();
    return render ? render->DefaultOutline().get() : nullptr;
}

void RagdollManager::ApplyMaterial(const RagdollMaterial* material) {
    if (!_currentInstance) {
        if (_debugLogs)
            engine::Log("[RagdollManager] ApplyMaterial skipped: no current instance");
        return;
    }
    // The handler may have been missing when the switch looked for it, so the instance is searched
    // once more before giving up.
    if (!_materialHandler)
        _materialHandler = _currentInstance->GetComponentInChildren<RagdollMaterialHandler>(true);
    if (!_materialHandler) {
        engine::LogError("[RagdollManager] No RagdollMaterialHandler found on current instance");
        return;
    }
    if (_debugLogs)
        engine::Log(std::string("[RagdollManager] Applying material: ") +
                    (material ? material->AssetPath() : std::string("<null>")));
    _materialHandler->SetMaterial(material);
    // A null material, or one without a visual material, still reaches the handler but leaves the
    // outline colour as it was.
    if (material && material->VisualMaterial())
        if (engine::OutlineSettings* outline = Outline())
            outline->SetColor(material->VisualMaterial()->color());
}

} // namespace Tumblewick
