#pragma once

#include "engine/core/World.h"

namespace game_tests {

// Frame stepping for the game fixtures. `Seconds` is the fixture's own clock type (float or double): the
// frame count and the time-out loop run in it, so a fixture keeps exactly the frames it always stepped.

// Steps frames of `frame` seconds for about `seconds`.
template <typename Seconds>
void StepFor(engine::World& world, Seconds seconds, Seconds frame) {
    world.StepFrames(static_cast<int>(seconds / frame + Seconds(0.5)), frame);
}

// Steps frames of `frame` seconds until `pred` holds or `maxSeconds` have run; true when it held.
template <typename Seconds, typename Pred>
bool StepUntil(engine::World& world, Pred pred, Seconds maxSeconds, Seconds frame) {
    for (Seconds t = 0; t < maxSeconds; t += frame) {
        if (pred())
            return true;
        world.StepFrames(1, frame);
    }
    return pred();
}

} // namespace game_tests
