/*
 * Hands each pause notice from the SDK's thread to the main thread's queue.
 */
#include "services/Runtime/AdPauseForwarder.h"

#include "services/Runtime/FrameEvents.h"

namespace Quorval::Master {

void AdPauseForwarder::OnApplicationPause(bool paused) {
    // Captured by value, since the lambda can run after this call has returned.
    FrameEvents::MainThreadActions().Post([paused] { FrameEvents::DeliverForwardedPause(paused); });
}

} // namespace Quorval::Master
