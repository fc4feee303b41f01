#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

// Delivery of pointer events to the handler mixins on an object (Handler is one of the I...Handler
// interfaces, which each provide a static Call). Handlers run in component order; a handler may destroy
// objects, so callers re-check what they hold afterwards. No allocation.
class ExecuteEvents {
public:
    // Calls every active, enabled handler of that kind on `target`; true when there was one.
    template <typename Handler>
    static bool Execute(GameObject* target, PointerEventData& data) {
        if (!target || target->IsDestroyed())
            return false;
        bool handled = false;
        const auto& components = target->Components();
        for (size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i].get();
            auto* handler = dynamic_cast<Handler*>(c);
            if (!handler || !c->isActiveAndEnabled())
                continue;
            Handler::Call(*handler, data);
            handled = true;
            if (target->IsDestroyed())
                break;
        }
        return handled;
    }

    // `root` or its nearest ancestor with an active handler of that kind, or null.
    template <typename Handler>
    [[nodiscard]] static GameObject* GetEventHandler(GameObject* root) {
        for (Transform* t = root ? &root->transform() : nullptr; t; t = t->parent()) {
            GameObject& go = t->gameObject();
            if (CanHandle<Handler>(go))
                return &go;
        }
        return nullptr;
    }

    // Delivers to GetEventHandler(root) and returns it (null when nothing handled the event).
    template <typename Handler>
    static GameObject* ExecuteHierarchy(GameObject* root, PointerEventData& data) {
        GameObject* target = GetEventHandler<Handler>(root);
        if (target)
            Execute<Handler>(target, data);
        return target;
    }

    template <typename Handler>
    [[nodiscard]] static bool CanHandle(const GameObject& object) {
        if (object.IsDestroyed())
            return false;
        for (const auto& c : object.Components())
            if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled())
                return true;
        return false;
    }
};

} // namespace engine
