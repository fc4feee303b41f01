#pragma once

#include "engine/core/EngineSystem.h"

#include <vector>

namespace engine {

class CharacterMotor;

// Runs the motors' work that belongs to the frame loop rather than to a component: after each physics step
// it carries riders with the bodies they stand on; after the frame's fixed steps (and after the physics
// write-back, which runs first) it places every motor's transform between its last two steps. Motors
// register themselves while enabled. Main thread only.
class CharacterSystem final : public EngineSystem {
public:
    // After the physics world (-100) in both hooks.
    [[nodiscard]] int Priority() const override { return 10; }

    void Add(CharacterMotor& motor);
    void Remove(CharacterMotor& motor);
    [[nodiscard]] int MotorCount() const { return static_cast<int>(_motors.size()); }

    void OnFixedStep() override;
    void OnAfterFixedSteps() override;

private:
    std::vector<CharacterMotor*> _motors;
};

} // namespace engine
