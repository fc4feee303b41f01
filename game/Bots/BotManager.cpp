/*
 * Keeps a pool of bot instances and sends them out one at a time. Start prewarms one resting
 * instance per usable template and spawns the first bots; after that Update adds at most one bot
 * per random interval while there is room. A spawn takes an instance from the pool, places it,
 * gives it a look, sets its navigation agent on the mesh and starts its walk. The way back is
 * OnBotReturnedToPool, which frees the place and swaps a used-up instance for a new one. _pool
 * holds instances both out and resting, while _active holds the ones sent out.
 */
#include "game/Bots/BotManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/Bots/BotAgent.h"
#include "game/Bots/BotMaterialHandler.h"
#include "game/Bots/BotReuseCounter.h"
#include "game/Bots/BotScenePoints.h"
#include "game/Bots/NicknameList.h"
#include "game/RagDoll/Materials/RagdollMaterialsHolder.h"

#include <algorithm>

namespace Tumblewick {
namespace {

// How far from a spawn point the navigation mesh is looked for.
constexpr float kSpawnSnapRadius = 2.0f;

// Drops dead references along with the given bot, so neither list fills up with destroyed objects.
// With a null bot only the dead entries go.
void Remove(std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject* bot) {
    std::erase_if(list, [bot](const engine::Ref<engine::GameObject>& b) { return !b || b.Get() == bot; });
}

} // namespace

void BotManager::RegisterFields(engine::FieldRegistry<BotManager>& r) {
    using M = BotManager;
    r.Field("_points", &M::_points)
        .Field("_materialsHolder", &M::_materialsHolder)
        .Field("_cameraTransform", &M::_cameraTransform)
        .Field("_botTemplates", &M::_botTemplates)
        .Field("_initialBotsMin", &M::_initialBotsMin)
        .Field("_initialBotsMax", &M::_initialBotsMax)
        .Field("_maxActiveBots", &M::_maxActiveBots)
        .Field("_respawnCheckIntervalMin", &M::_respawnCheckIntervalMin)
        .Field("_respawnCheckIntervalMax", &M::_respawnCheckIntervalMax)
        .Field("_nicknamesResourcePath", &M::_nicknamesResourcePath);
}

void BotManager::Start() {
    // A reference set by the designer wins; the scene is searched only when the field is empty.
    if (!_points)
        _points = engine::FindObjectOfType<BotScenePoints>();
    LoadNicknames();
    // Has to run before the first spawn: it fills _usableTemplates, and without that list no new
    // instance can be made.
    PrewarmPool();
    // The integer range leaves out its upper end, hence the + 1: with 1 and 3 the result is 1, 2
    // or 3.
    const int initial = engine::Random::Range(_initialBotsMin, _initialBotsMax + 1);
    for (int i = 0; i < initial; ++i)
        SpawnOneImmediate();
    ScheduleNextCheck();
}

void BotManager::Update() {
    if (engine::Time::Now() < _nextCheckTime)
        return;
    // One bot per check, however many are missing: with none of three out, it takes three checks
    // to fill up.
    if (ActiveCount() < _maxActiveBots)
        SpawnOneImmediate();
    // Also runs when the hub is full or the spawn came to nothing, so the next try waits a whole
    // interval instead of coming on the next frame.
    ScheduleNextCheck();
}

void BotManager::ScheduleNextCheck() {
    _nextCheckTime = engine::Time::Now() + engine::Random::Range(_respawnCheckIntervalMin, _respawnCheckIntervalMax);
}

void BotManager::LoadNicknames() {
    _nicknames = NicknameList::Load(_nicknamesResourcePath);
}

std::string BotManager::GetRandomNickname() const {
    if (!_nicknames.empty())
        return _nicknames[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_nicknames.size())))];
    // Stands in when the list is empty; the numbers run from 1000 to 9998.
    return "@player" + std::to_string(engine::Random::Range(1000, 9999));
}

void BotManager::PrewarmPool() {
    _usableTemplates.clear();
    for (size_t i = 0; i < _botTemplates.size(); ++i) {
        const engine::AssetRef<engine::JsonTemplate>& botTemplate = _botTemplates[i];
        if (!botTemplate)
            continue;
        engine::GameObject* bot = engine::Instantiate(*botTemplate);
        if (!bot)
            continue; // the template's builder has logged why
        // The agent's disable hook hands back the object it sits on; anywhere but the root, a despawned bot
        // would stay in the active list for good and the manager would stop spawning.
        if (!bot->GetComponent<BotAgent>()) {
            engine::LogError("[BotManager] Template '" + botTemplate->TemplateName() +
                             "' has no BotAgent on its root object; its bots are left out.");
            engine::Destroy(bot);
            continue;
        }
        // Indices into _botTemplates are kept, so with a template, an empty slot and another
        // template the list is 0, 2 and a random pick cannot land on the gap.
        _usableTemplates.push_back(i);
        AddPooledInstance(*bot);
    }
}

engine::GameObject* BotManager::InstantiateRandomTemplate() {
    if (_usableTemplates.empty())
        return nullptr;
    const size_t index =
        _usableTemplates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_usableTemplates.size())))];
    const engine::AssetRef<engine::JsonTemplate>& botTemplate = _botTemplates[index];
    return botTemplate ? engine::Instantiate(*botTemplate) : nullptr;
}

void BotManager::AddPooledInstance(engine::GameObject& bot) {
    // An inactive object is what GetFromPool takes as free; there is no separate mark for it.
    bot.SetActive(false);
    // A counter already on the template stays, and with it the template's own limit.
    if (!bot.GetComponent<BotReuseCounter>())
        bot.AddComponent<BotReuseCounter>();
    _pool.emplace_back(&bot);
}

engine::GameObject* BotManager::GetFromPool() {
    _inactiveScratch.clear();
    for (const engine::Ref<engine::GameObject>& ref : _pool)
        if (engine::GameObject* bot = ref.Get(); bot && !bot->activeSelf())
            _inactiveScratch.push_back(bot);
    engine::GameObject* bot = nullptr;
    if (!_inactiveScratch.empty()) {
        bot = _inactiveScratch[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_inactiveScratch.size())))];
        bot->SetActive(true);
    } else {
        // Every pooled bot is out, so the pool grows by one.
        bot = InstantiateRandomTemplate();
        if (!bot)
            return nullptr;
        _pool.emplace_back(bot);
    }
    _active.emplace_back(bot);
    return bot;
}

// Without points, or when the drawn slot is empty, the bot stays where it is; there is no second
// draw.
void BotManager::PlaceAtRandomSpawn(engine::GameObject& bot) {
    const BotScenePoints* points = _points.Get();
    if (!points || points->SpawnPoints().empty())
        return;
    const BotScenePoints::Points& spawns = points->SpawnPoints();
    if (const engine::Transform* spawn =
            spawns[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(spawns.size())))].Get())
        bot.transform().SetPositionAndRotation(spawn->position(), spawn->rotation());
}

void BotManager::SpawnOneImmediate() {
    engine::GameObject* bot = GetFromPool();
    if (!bot)
        return;
    PlaceAtRandomSpawn(*bot);

    if (BotMaterialHandler* look = bot->GetComponentInChildren<BotMaterialHandler>(true)) {
        // The catalogue must be set first, because ApplyRandomVisual returns without a change when
        // there is none.
        look->Initialize(_materialsHolder.Get());
        look->ApplyRandomVisual();
    }

    engine::NavMeshAgent* agent = bot->GetComponentInChildren<engine::NavMeshAgent>(true);
    if (!agent) {
        engine::LogError("[BotManager] Bot '" + bot->Name() + "' has no NavMeshAgent; it is left out.");
        // GetFromPool has already put the bot in both lists, so it must leave them or it would
        // take up a place among the active bots.
        Forget(bot);
        return;
    }
    engine::Transform& root = bot->transform();
    // The agent may sit on a child that is not where the root is, so it is brought to the root
    // before the mesh is searched around that same point.
    agent->transform().SetPositionAndRotation(root.position(), root.rotation());
    agent->SetEnabled(true);
    // Clears a stop and a path that may be left from the bot's last walk.
    agent->SetIsStopped(false);
    agent->ResetPath();
    engine::NavMeshHit hit;
    // With no mesh within the snap radius the agent keeps the spawn position.
    if (engine::NavMesh::SamplePosition(root.position(), hit, kSpawnSnapRadius, engine::NavMesh::AllAreas)) {
        agent->Warp(hit.position);
        agent->SetNextPosition(agent->transform().position());
    }

    if (BotAgent* walker = bot->GetComponentInChildren<BotAgent>(true)) {
        if (_cameraTransform)
            walker->SetCamera(_cameraTransform.Get());
        // The camera and the manager are handed over before Initialize starts the walk.
        walker->SetManager(this);
        walker->Initialize(_points.Get());
        walker->SetDisplayName(GetRandomNickname());
    }
    // Counted when sent out, not on return: with a limit of 4 the fourth spawn reaches it, and the
    // bot is replaced when it comes back from that walk.
    if (BotReuseCounter* counter = bot->GetComponent<BotReuseCounter>())
        counter->Increment();
}

void BotManager::OnBotReturnedToPool(engine::GameObject* bot) {
    // Done before the counter is looked at, so the place is freed whether or not the bot is
    // replaced.
    Remove(_active, bot);
    const BotReuseCounter* counter = bot ? bot->GetComponent<BotReuseCounter>() : nullptr;
    if (!counter || !counter->ShouldRecycle())
        return;
    Forget(bot);
    // The template is drawn afresh, so the new bot may be of another kind. If none can be made,
    // the pool is one smaller.
    if (engine::GameObject* fresh = InstantiateRandomTemplate())
        AddPooledInstance(*fresh);
}

void BotManager::Forget(engine::GameObject* bot) {
    Remove(_active, bot);
    Remove(_pool, bot);
    engine::Destroy(bot);
}

// Dead references are not counted, so a bot destroyed elsewhere does not hold a place.
int BotManager::ActiveCount() const {
    return static_cast<int>(std::count_if(_active.begin(), _active.end(),
                                          [](const engine::Ref<engine::GameObject>& b) { return static_cast<bool>(b); }));
}

} // namespace Tumblewick
