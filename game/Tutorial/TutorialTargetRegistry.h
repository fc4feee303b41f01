#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <unordered_map>

namespace engine {
class Transform;
}

namespace Tumblewick::Tutorial {

// World targets a step's TargetId names, filled by the anchors placed on them.
class TutorialTargetRegistry : public engine::Component {
public:
    // Ids of 0 or below and missing targets are ignored; a later target with an id replaces the earlier.
    void RegisterTarget(int32_t id, engine::Transform* target);
    // Only when the id still holds this very target, so a replaced anchor leaves its successor in place.
    void UnregisterTarget(int32_t id, engine::Transform* target);
    [[nodiscard]] bool TryGetTarget(int32_t id, engine::Transform*& target) const;

private:
    std::unordered_map<int32_t, engine::Ref<engine::Transform>> _targets;
};

} // namespace Tumblewick::Tutorial
