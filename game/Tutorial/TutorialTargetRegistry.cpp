/*
 * Maps positive ids to transforms so that the path can find its target.
 */
#include "game/Tutorial/TutorialTargetRegistry.h"

#include "engine/core/Transform.h"

namespace Tumblewick::Tutorial {

void TutorialTargetRegistry::RegisterTarget(int32_t id, engine::Transform* target) {
    if (id <= 0 || !target)
        return;
    // A later target under the same id replaces the earlier one.
    _targets[id] = target;
}

void TutorialTargetRegistry::UnregisterTarget(int32_t id, engine::Transform* target) {
    if (id <= 0)
        return;
    auto it = _targets.find(id);
    // Removes only its own entry, so a replaced target leaves its successor registered.
    if (it != _targets.end() && it->second == engine::Ref<engine::Transform>(target))
        _targets.erase(it);
}

bool TutorialTargetRegistry::TryGetTarget(int32_t id, engine::Transform*& target) const {
    target = nullptr;
    auto it = _targets.find(id);
    if (it == _targets.end())
        return false;
    // An entry whose reference yields null counts as not found.
    target = it->second.Get();
    return target != nullptr;
}

} // namespace Tumblewick::Tutorial
