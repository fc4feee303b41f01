#pragma once

#include "engine/ui/ILayoutController.h"

namespace engine {

// A controller that drives its children (layout groups). A rebuild starts at the topmost group of a chain.
class ILayoutGroup : public ILayoutController {
protected:
    ~ILayoutGroup() = default;
};

} // namespace engine
