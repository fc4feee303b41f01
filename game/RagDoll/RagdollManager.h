#pragma once

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/JsonTemplate.h"
#include "engine/core/Ref.h"
#include "game/RagDoll/RagdollActorInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class CharacterController;
class GameObject;
class MethodTable;
class OutlineSettings;
class Transform;
} // namespace engine

namespace Tumblewick {

class ExampleCharacterCamera;
class FractureHandler;
class GameFlowManager;
class GameTryInfoRender;
class RagdollActor;
class RagdollMaterial;
class RagdollMaterialHandler;

// The roster: spawns the selected ragdoll character at the hub's spawn root, hangs it from the walking
// character, wires it to the run flow, the reward feed, the camera and the character, and publishes it as
// the active actor. Also the ragdoll jump with its cooldown, the HUD's silent respawn and the way every
// material change reaches the ragdoll. Main thread only.
class RagdollManager : public engine::Component {
public:
    // The active actor (the last one wired), or null, also once destroyed. Outlives the roster.
    [[nodiscard]] static RagdollActor* GetActiveRagdollActor() { return _activeRagdollActor.Get(); }
    // The active actor's run scoring as the roster handed it to the run flow and the feed, or null.
    [[nodiscard]] static FractureHandler* GetActiveFractureHandler() { return _activeFractureHandler.Get(); }
    // The new active actor; raised by every successful switch and once more at start.
    static inline engine::Event<RagdollActor*> ActiveRagdollActorChanged;

    // Spawns ragdoll `index`; an invalid index or the current one is ignored.
    void SwitchTo(int32_t index);
    // The jump button: false without an active loose actor or during the cooldown.
    bool TryTriggerJump();
    [[nodiscard]] float JumpCooldownProgress01() const;
    // The HUD's respawn button: the active actor returns without a commit.
    void RespawnActiveRagdoll();
    void ApplyMaterial(const RagdollMaterial* material);
    [[nodiscard]] const RagdollMaterial* GetCurrentMaterial() const;
    [[nodiscard]] int32_t TotalRagdolls() const { return static_cast<int32_t>(_ragdollTemplates.size()); }
    [[nodiscard]] int32_t CurrentIndex() const { return _currentIndex; }
    [[nodiscard]] engine::GameObject* CurrentInstance() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    [[nodiscard]] const engine::MethodTable* Methods() const override;

    static void RegisterFields(engine::FieldRegistry<RagdollManager>& r);

    engine::Ref<engine::Transform> _spawnRoot;
    std::vector<engine::AssetRef<engine::JsonTemplate>> _ragdollTemplates;
    std::vector<engine::AssetRef<RagdollActorInfo>> _actorInfos;
    engine::Ref<GameFlowManager> _flowManager;
    engine::Ref<GameTryInfoRender> _tryInfoRender;
    engine::Ref<engine::Transform> _attachTarget;
    engine::Ref<ExampleCharacterCamera> _cameraController;
    engine::Ref<engine::CharacterController> _characterController;
    engine::Ref<engine::Transform> _controllerCameraTarget;
    // The outline recoloured with the material; the render system's default outline when unset. Not
    // designer data: outlines belong to the render system.
    std::shared_ptr<engine::OutlineSettings> _outlineSettings;
    bool _debugLogs = false;
    bool _debugUIEvents = false;
    float _jumpForce = 7500.0f;
    float _maxJumpForce = 10000.0f;
    float _jumpCooldownSeconds = 10.0f;

private:
    void TeleportCharacterToSpawn();
    void HangFromCharacter(engine::GameObject& instance, int32_t index);
    void WireActor(RagdollActor& actor);
    [[nodiscard]] engine::OutlineSettings* Outline() const;

    static inline engine::Ref<RagdollActor> _activeRagdollActor;
    static inline engine::Ref<FractureHandler> _activeFractureHandler;

    engine::Ref<engine::GameObject> _currentInstance;
    engine::Ref<RagdollActor> _actor;
    engine::Ref<FractureHandler> _handler;
    engine::Ref<RagdollMaterialHandler> _materialHandler;
    int32_t _currentIndex = -1;
    float _jumpCooldownLeft = 0.0f;
};

} // namespace Tumblewick
