#pragma once

#include "engine/ui/ILayoutController.h"

namespace engine {

// A controller that drives its own rect (fitters); it runs before the object's group.
class ILayoutSelfController : public ILayoutController {
protected:
    ~ILayoutSelfController() = default;
};

} // namespace engine
