#pragma once

#include "engine/core/Routine.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

// Owns every running routine of a World and resumes them at their points in the frame.
// Waiting routines sit in three lists (per-frame, fixed step, end of frame); each pass swaps its list with
// a spare one so a routine that waits again goes to the next pass, and nothing is allocated in steady state.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& host, Routine routine);
    void Stop(uint64_t id);
    void StopAll(Component& host);
    [[nodiscard]] bool IsRunning(uint64_t id) const;
    [[nodiscard]] size_t RunningCount() const;

    void RunFramePass();    // after Update
    void RunFixedPass();    // after each physics step
    void RunEndOfFramePass();

    // Called by the waits from inside a running routine.
    void Park(RoutineState& state);

private:
    enum class Pass { Frame, Fixed, EndOfFrame };
    void Resume(RoutineState& state);
    void Finish(RoutineState& state);
    void RunPass(std::vector<RoutineState*>& list, std::vector<RoutineState*>& spare, Pass pass);
    [[nodiscard]] bool Ready(const RoutineState& state) const;
    void Release(RoutineState* state);

    std::unordered_map<uint64_t, std::unique_ptr<RoutineState>> _states;
    std::vector<RoutineState*> _frame, _frameSpare;
    std::vector<RoutineState*> _fixed, _fixedSpare;
    std::vector<RoutineState*> _endOfFrame, _endOfFrameSpare;
    uint64_t _nextId = 1;
};

} // namespace engine
