#pragma once

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/Bots/BotScenePoints.h"
#include "game/RagDoll/Materials/RagdollMaterialsHolder.h"

#include <string>
#include <vector>

namespace Tumblewick {

// Keeps the hub's bots: a pool of instances made from the bot templates, a few of them out at a time (more
// added at random intervals of game time while fewer are out), each given a spawn point, a look, a nickname and
// a walk. An instance is replaced after its last use. Bots earn nothing and touch no save data.
class BotManager : public engine::Component {
public:
    // Brings one bot out of the pool; nothing when no usable template or instance is left.
    void SpawnOneImmediate();
    // A despawned bot (its agent's disable hook calls this): out of the active list, replaced after its last use.
    void OnBotReturnedToPool(engine::GameObject* bot);
    void ScheduleNextCheck();

    // Steps of a spawn.
    [[nodiscard]] engine::GameObject* GetFromPool();
    void PlaceAtRandomSpawn(engine::GameObject& bot);
    [[nodiscard]] std::string GetRandomNickname() const;
    void LoadNicknames();
    void PrewarmPool();

    [[nodiscard]] const std::vector<engine::Ref<engine::GameObject>>& Pool() const { return _pool; }
    [[nodiscard]] const std::vector<engine::Ref<engine::GameObject>>& Active() const { return _active; }
    [[nodiscard]] const std::vector<std::string>& Nicknames() const { return _nicknames; }
    [[nodiscard]] float NextCheckTime() const { return _nextCheckTime; }

    void Start() override;
    void Update() override;

    static void RegisterFields(engine::FieldRegistry<BotManager>& r);

    engine::Ref<BotScenePoints> _points;
    engine::Ref<RagdollMaterialsHolder> _materialsHolder;
    engine::Ref<engine::Transform> _cameraTransform;
    std::vector<engine::AssetRef<engine::JsonTemplate>> _botTemplates;
    int _initialBotsMin = 1;
    int _initialBotsMax = 3;
    int _maxActiveBots = 3;
    float _respawnCheckIntervalMin = 8.0f;
    float _respawnCheckIntervalMax = 16.0f;
    std::string _nicknamesResourcePath = "NicknameDatabase";

private:
    // An instance of a uniformly chosen usable template, or null.
    [[nodiscard]] engine::GameObject* InstantiateRandomTemplate();
    // Made for the pool: inactive, with a reuse counter.
    void AddPooledInstance(engine::GameObject& bot);
    [[nodiscard]] int ActiveCount() const;
    void Forget(engine::GameObject* bot);

    std::vector<engine::Ref<engine::GameObject>> _pool;
    std::vector<engine::Ref<engine::GameObject>> _active;
    std::vector<std::string> _nicknames;
    float _nextCheckTime = 0.0f;
    // Indices of the non-empty templates whose root carries the BotAgent (checked at prewarm).
    std::vector<size_t> _usableTemplates;
    // Scratch for GetFromPool, kept so a spawn check does not allocate.
    std::vector<engine::GameObject*> _inactiveScratch;
};

} // namespace Tumblewick
