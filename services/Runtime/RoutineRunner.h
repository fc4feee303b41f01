#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Quorval::Master {

// Runs the layer's timed routines (connectivity probe, load waits, reload delays) on one hidden,
// keep-across-scenes component, made on first use. Main thread only.
class RoutineRunner : public engine::Component {
public:
    // Starts the routine on the runner (made first when missing); it runs up to its first wait inside the call.
    static engine::RoutineHandle Run(engine::Routine routine);
    // Stops a routine started here; harmless for a finished or stopped one.
    static void Stop(const engine::RoutineHandle& handle);
    [[nodiscard]] static RoutineRunner* Instance();

private:
    static RoutineRunner& CheckInstance();
};

} // namespace Quorval::Master
