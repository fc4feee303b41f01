/*
 * Steps the registered motors from the frame loop, all through one list of pointers it does not
 * own: riding in the fixed step, then interpolation and platform tracking.
 */
#include "engine/character/CharacterSystem.h"

#include "engine/character/CharacterMotor.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

void CharacterSystem::Add(CharacterMotor& motor) {
    if (std::find(_motors.begin(), _motors.end(), &motor) == _motors.end())
        _motors.push_back(&motor);
}

void CharacterSystem::Remove(CharacterMotor& motor) { std::erase(_motors, &motor); }

void CharacterSystem::OnFixedStep() {
    const float dt = Time::FixedDeltaTime();
    for (CharacterMotor* motor : _motors)
        motor->RideMovingBody(dt);
}

void CharacterSystem::OnAfterFixedSteps() {
    const TimeState& t = World::Current().TimeData();
    // Frame time 0.01 past the last fixed step of 0.02 gives 0.5; a zero step length gives 1.
    const float alpha =
        t.fixedDeltaTime > 0.0f ? Mathf::Clamp01(static_cast<float>((t.time - t.fixedTime) / t.fixedDeltaTime)) : 1.0f;
    for (CharacterMotor* motor : _motors) {
        motor->Interpolate(alpha);
        motor->TrackMovingBodyFrame();
    }
}

} // namespace engine
