#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/Bots/AttachableBot.h"
#include "game/Bots/BotManager.h"
#include "game/Bots/BotNameBillboard.h"
#include "game/Bots/BotScenePoints.h"

#include <string>

namespace engine {
class MethodTable;
}

namespace Tumblewick {

// A bot's walk: one to three activity points with a short wait at each, then a slope entry where its ragdoll
// is let loose, then a despawn check every few seconds until the camera is far enough away not to see the bot
// vanish. Sits on the bot's root object; deactivating that object hands the bot back to its manager. All waits
// run on game time.
class BotAgent : public engine::Component {
public:
    enum class State { Idle = 0, MovingToActivity = 1, WaitingAtActivity = 2, MovingToSlope = 3, EnterRagdoll = 4,
                       SafeDespawn = 5 };

    // Starts a walk over the points (a bot brought out of the pool).
    void Initialize(BotScenePoints* points);
    // Keeps the camera and hands it to the label.
    void SetCamera(engine::Transform* camera);
    void SetDisplayName(const std::string& name);
    void SetManager(BotManager* manager) { _manager = manager; }

    void GotoNextActivityOrSlope();
    void EnterRagdoll();
    void TryEnterRagdollIfAlreadyAtSlope();
    // Repeating on game time once the ragdoll is loose.
    void TrySafeDespawn();

    [[nodiscard]] State GetState() const { return _state; }
    [[nodiscard]] engine::Vector3 CurrentTarget() const { return _currentTarget; }
    [[nodiscard]] int RemainingActivities() const { return _remainingActivities; }
    [[nodiscard]] engine::NavMeshAgent* Agent() const { return _agent.Get(); }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    [[nodiscard]] const engine::MethodTable* Methods() const override;

    static void RegisterFields(engine::FieldRegistry<BotAgent>& r);

    engine::Ref<engine::NavMeshAgent> _agent;
    engine::Ref<engine::Transform> _botAnchor;
    engine::Ref<AttachableBot> _attachable;
    engine::Ref<BotScenePoints> _points;
    engine::Ref<BotNameBillboard> _nameBillboard;
    int _minActivities = 1;
    int _maxActivities = 3;
    float _waitAtPointMin = 1.0f;
    float _waitAtPointMax = 3.0f;
    float _despawnCheckInterval = 6.0f;
    float _despawnDistanceToCamera = 30.0f;
    float _slopeDetachDistance = 1.0f;
    bool _debugLogs = true;

private:
    [[nodiscard]] bool WithinDetachDistance() const;
    void ShowLabel(bool shown);
    void DebugLog(const std::string& line) const;

    int _remainingActivities = 0;
    float _waitTimer = 0.0f;
    State _state = State::Idle;
    engine::Vector3 _currentTarget;
    engine::Ref<engine::Transform> _cameraTransform;
    engine::Ref<BotManager> _manager;
};

} // namespace Tumblewick
