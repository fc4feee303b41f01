/*
 * Rebuilds the cached list of an object's layout components, casting each one once and storing the
 * component version that Sync compares against.
 */
#include "engine/ui/LayoutComponents.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/ILayoutGroup.h"
#include "engine/ui/ILayoutIgnorer.h"
#include "engine/ui/ILayoutSelfController.h"

namespace engine {

void LayoutComponents::Refresh(const GameObject& object) {
    _synced = true;
    _version = object.ComponentsVersion();
    _entries.clear();
    for (const auto& c : object.Components()) {
        Entry e;
        e.component = c.get();
        e.element = dynamic_cast<ILayoutElement*>(c.get());
        e.controller = dynamic_cast<ILayoutController*>(c.get());
        e.ignorer = dynamic_cast<ILayoutIgnorer*>(c.get());
        // Testing these three is enough: groups and self controllers derive from
        // ILayoutController, so a component without a controller can be neither.
        if (!e.element && !e.controller && !e.ignorer)
            continue;
        e.group = dynamic_cast<ILayoutGroup*>(c.get()) != nullptr;
        e.selfController = dynamic_cast<ILayoutSelfController*>(c.get()) != nullptr;
        _entries.push_back(e);
    }
}

} // namespace engine
