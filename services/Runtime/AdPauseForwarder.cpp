#include "services/Runtime/AdPauseForwarder.h"

#include "engine/core/World.h"
#include "services/Runtime/FrameEvents.h"

namespace Quorval::Master {

void AdPauseForwarder::OnApplicationPause(bool paused) {
    FrameEvents::MainThreadActions().Post([paused] {
        if (engine::World* world = engine::World::CurrentOrNull())
            world->PostApplicationPause(paused);
    });
}

} // namespace Quorval::Master
