#pragma once

#include "engine/render/RenderDevice.h"

namespace engine {

// Something drawn over the finished 3D frame in pixel space (the UI). The render system calls every
// registered overlay once per frame, lowest order first, inside the overlay pass: view is identity and the
// projection maps pixels (origin bottom-left) to clip space. Draw items carry generated vertices only.
class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    [[nodiscard]] virtual int OverlayOrder() const { return 0; }
    virtual void DrawOverlay(RenderDevice& device, const ViewSetup& screen) = 0;
};

} // namespace engine
