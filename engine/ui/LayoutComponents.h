#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"

#include <cstdint>
#include <vector>

namespace engine {

class ILayoutController;
class ILayoutElement;
class ILayoutIgnorer;

// The layout elements, controllers and ignorers among one object's components, found by type once and
// kept until the object's component list changes (GameObject::ComponentsVersion). Whether each one takes
// part (enabled, not destroyed) is read live on every use, so enable switches and destroy marks need no
// invalidation. Layout passes read this instead of casting every component of every object they visit.
// Main thread only.
class LayoutComponents {
public:
    struct Entry {
        Component* component = nullptr;
        ILayoutElement* element = nullptr;
        ILayoutController* controller = nullptr;
        ILayoutIgnorer* ignorer = nullptr;
        bool group = false;          // the controller drives its children (a layout group)
        bool selfController = false; // the controller drives its own rect (a fitter)

        // The component takes part in layout now (see LayoutUtility::Participates).
        [[nodiscard]] bool Participates() const { return LayoutUtility::Participates(*component); }
    };

    // Brings the list up to date with `object`. Cost when its components have not changed since the last
    // call: one compare. A refresh allocates only when the object has more layout components than the list
    // ever held.
    void Sync(const GameObject& object) {
        if (!_synced || _version != object.ComponentsVersion())
            Refresh(object);
    }

    // In component order. Valid until the next Sync that finds the component list changed.
    [[nodiscard]] const std::vector<Entry>& entries() const { return _entries; }

private:
    void Refresh(const GameObject& object);

    std::vector<Entry> _entries;
    uint32_t _version = 0;
    bool _synced = false;
};

} // namespace engine
