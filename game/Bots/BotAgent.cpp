/*
 * Drives a pooled bot through one life as a state machine. Initialize resets it and picks the
 * first target; Update then alternates between walking to an activity point and waiting there
 * until the drawn number of visits is used up, and sends the bot to a slope entry. There
 * EnterRagdoll lets the body loose, turns off navigation and starts a repeating check, which
 * switches the object off once it is far enough from the camera. That in turn brings OnDisable to
 * hand the bot back to its manager.
 */
#include "game/Bots/BotAgent.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/Bots/AttachableBot.h"
#include "game/Bots/BotManager.h"
#include "game/Bots/BotNameBillboard.h"
#include "game/Bots/BotScenePoints.h"

#include <algorithm>

namespace Tumblewick {
namespace {

// A uniformly chosen slot (it may be empty), or null for an empty list.
engine::Transform* PickPoint(const BotScenePoints::Points& points) {
    if (points.empty())
        return nullptr;
    return points[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(points.size())))].Get();
}

} // namespace

void BotAgent::RegisterFields(engine::FieldRegistry<BotAgent>& r) {
    using A = BotAgent;
    r.Field("_agent", &A::_agent)
        .Field("_botAnchor", &A::_botAnchor)
        .Field("_attachable", &A::_attachable)
        .Field("_points", &A::_points)
        .Field("_nameBillboard", &A::_nameBillboard)
        .Field("_minActivities", &A::_minActivities)
        .Field("_maxActivities", &A::_maxActivities)
        .Field("_waitAtPointMin", &A::_waitAtPointMin)
        .Field("_waitAtPointMax", &A::_waitAtPointMax)
        .Field("_despawnCheckInterval", &A::_despawnCheckInterval)
        .Field("_despawnDistanceToCamera", &A::_despawnDistanceToCamera)
        .Field("_slopeDetachDistance", &A::_slopeDetachDistance)
        .Field("_debugLogs", &A::_debugLogs);
}

const engine::MethodTable* BotAgent::Methods() const {
    // The timer calls below name the method by text, so this string must stay the same as the one
    // given to InvokeRepeating and CancelInvoke.
    static const engine::MethodTable table =
        engine::MethodTable::Of<BotAgent>(Component::Methods()).Add("TrySafeDespawn", &BotAgent::TrySafeDespawn);
    return &table;
}

void BotAgent::Awake() {
    if (!_agent)
        _agent = GetComponent<engine::NavMeshAgent>();
    if (!_nameBillboard)
        _nameBillboard = GetComponentInChildren<BotNameBillboard>(true);
}

void BotAgent::Initialize(BotScenePoints* points) {
    _points = points;
    // A bot reused while its despawn check still repeats would otherwise be switched off in its
    // new life as soon as the check found it far from the camera.
    CancelInvoke("TrySafeDespawn");
    _state = State::Idle;
    // The integer Range leaves out its upper bound, hence the + 1: with a minimum of 1 and a
    // maximum of 3 it draws from Range(1, 4), giving 1, 2 or 3.
    _remainingActivities = engine::Random::Range(_minActivities, _maxActivities + 1);
    if (engine::NavMeshAgent* agent = _agent.Get()) {
        agent->SetEnabled(true);
        agent->SetIsStopped(false);
        agent->ResetPath();
    }
    if (_attachable && _botAnchor)
        _attachable->AttachTo(_botAnchor.Get());
    ShowLabel(true);
    // Has to come last: a bot that already stands at its slope goes into EnterRagdoll within this
    // call, which detaches the body, disables the agent and hides the label set up above.
    GotoNextActivityOrSlope();
}

void BotAgent::SetCamera(engine::Transform* camera) {
    _cameraTransform = camera;
    if (BotNameBillboard* label = _nameBillboard.Get())
        label->SetCamera(camera);
}

void BotAgent::SetDisplayName(const std::string& name) {
    if (BotNameBillboard* label = _nameBillboard.Get())
        label->SetName(name);
}

// Falls through to the slope when the visits are used up, there are no activity points, or the
// chosen slot is empty. If no slope entry can be had either, the state stays as it was, so a bot
// in WaitingAtActivity tries again on its next Update.
void BotAgent::GotoNextActivityOrSlope() {
    engine::NavMeshAgent* agent = _agent.Get();
    const BotScenePoints* points = _points.Get();
    if (!agent)
        return;
    if (_remainingActivities > 0 && points && !points->ActivityPoints().empty()) {
        if (const engine::Transform* activity = PickPoint(points->ActivityPoints())) {
            _currentTarget = activity->position();
            agent->SetDestination(_currentTarget);
            _state = State::MovingToActivity;
            return;
        }
    }
    if (!points || points->SlopeEntryPoints().empty())
        return;
    const engine::Transform* slope = PickPoint(points->SlopeEntryPoints());
    if (!slope)
        return;
    _currentTarget = slope->position();
    agent->SetDestination(_currentTarget);
    _state = State::MovingToSlope;
    TryEnterRagdollIfAlreadyAtSlope();
}

// Measures the straight line to the target, not the path, so it can answer before a path exists.
// It dereferences _agent, so callers must have checked it.
bool BotAgent::WithinDetachDistance() const {
    return engine::Vector3::Distance(_agent->transform().position(), _currentTarget) <= _slopeDetachDistance;
}

void BotAgent::TryEnterRagdollIfAlreadyAtSlope() {
    if (_agent && WithinDetachDistance())
        EnterRagdoll();
}

void BotAgent::Update() {
    engine::NavMeshAgent* agent = _agent.Get();
    if (!agent)
        return;
    switch (_state) {
    case State::MovingToActivity:
        // While the path is still being computed the remaining distance does not describe the new
        // target, and reading it could count as an arrival.
        if (!agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance()) {
            _state = State::WaitingAtActivity;
            _waitTimer = engine::Random::Range(_waitAtPointMin, _waitAtPointMax);
        }
        break;
    case State::WaitingAtActivity:
        _waitTimer -= engine::Time::DeltaTime();
        if (_waitTimer <= 0.0f) {
            // A visit is counted when its wait ends, not on arrival: with 2 remaining, the bot
            // waits at two points, reaches 0 and then heads for the slope.
            --_remainingActivities;
            GotoNextActivityOrSlope();
        }
        break;
    case State::MovingToSlope:
        // The floor of 0.1 lets the bot arrive even with a stopping distance of 0, and the
        // straight-line test can release it earlier, before the path is finished.
        if (!agent->pathPending() &&
            (agent->remainingDistance() <= std::max(agent->stoppingDistance(), 0.1f) || WithinDetachDistance()))
            EnterRagdoll();
        break;
    default:
        break;
    }
}

void BotAgent::EnterRagdoll() {
    engine::NavMeshAgent* agent = _agent.Get();
    DebugLog(engine::Format("[BotAgent] EnterRagdoll: name={0}, attached={1}, agentEnabled={2}", gameObject().Name(),
                            static_cast<bool>(_attachable), agent && agent->enabled()));
    if (AttachableBot* attachable = _attachable.Get())
        attachable->Detach();
    if (agent)
        agent->SetEnabled(false);
    ShowLabel(false);
    // Update has no case for this state, so from here the repeating check alone moves the bot on;
    // its first run comes one interval later.
    _state = State::SafeDespawn;
    InvokeRepeating("TrySafeDespawn", _despawnCheckInterval, _despawnCheckInterval);
}

void BotAgent::TrySafeDespawn() {
    const engine::Transform* camera = _cameraTransform.Get();
    // Without a camera the distance cannot be judged, so the bot stays and the timer, still
    // running, asks again.
    if (!camera) {
        DebugLog("[BotAgent] TrySafeDespawn: camera is null, skip. name=" + gameObject().Name());
        return;
    }
    // Both sides are squared, which saves a square root: with a despawn distance of 20 the
    // threshold is 400, so a bot 15 away (225) stays and one 25 away (625) goes.
    const float sqrDist = (transform().position() - camera->position()).SqrMagnitude();
    const float sqrThreshold = _despawnDistanceToCamera * _despawnDistanceToCamera;
    DebugLog(engine::Format("[BotAgent] TrySafeDespawn: name={0}, sqrDist={1:F2}, sqrThreshold={2:F2}",
                            gameObject().Name(), sqrDist, sqrThreshold));
    if (sqrDist < sqrThreshold)
        return;
    CancelInvoke("TrySafeDespawn");
    DebugLog("[BotAgent] Despawn and return to pool: name=" + gameObject().Name());
    // Clears activeSelf, the sign by which OnDisable tells a despawn from other ways of being
    // disabled.
    gameObject().SetActive(false);
}

void BotAgent::OnDisable() {
    // Only a despawn (the bot's own object switched off) returns it; a scene unload or a parent switch does not.
    if (BotManager* manager = _manager.Get(); manager && !gameObject().activeSelf())
        manager->OnBotReturnedToPool(&gameObject());
}

void BotAgent::ShowLabel(bool shown) {
    if (BotNameBillboard* label = _nameBillboard.Get())
        label->gameObject().SetActive(shown);
}

void BotAgent::DebugLog(const std::string& line) const {
    if (_debugLogs)
        engine::Log(line);
}

} // namespace Tumblewick
