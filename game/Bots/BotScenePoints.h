#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <vector>

namespace Tumblewick {

// The scene's places for bots: where they appear, the activity points they walk between, and the slope
// entries where they let their ragdoll loose. Each point gives a position and a rotation; a slot may be empty.
class BotScenePoints : public engine::Component {
public:
    using Points = std::vector<engine::Ref<engine::Transform>>;

    [[nodiscard]] const Points& SpawnPoints() const { return _spawnPoints; }
    [[nodiscard]] const Points& ActivityPoints() const { return _activityPoints; }
    [[nodiscard]] const Points& SlopeEntryPoints() const { return _slopeEntryPoints; }

    static void RegisterFields(engine::FieldRegistry<BotScenePoints>& r) {
        r.Field("_spawnPoints", &BotScenePoints::_spawnPoints)
            .Field("_activityPoints", &BotScenePoints::_activityPoints)
            .Field("_slopeEntryPoints", &BotScenePoints::_slopeEntryPoints);
    }

    Points _spawnPoints;
    Points _activityPoints;
    Points _slopeEntryPoints;
};

} // namespace Tumblewick
