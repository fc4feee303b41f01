/*
 * Gives input tests a live world and short helpers that post raw events. Events are posted first
 * and a Frame() call then lets the reads show them, so tests alternate between the two.
 */
#pragma once

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

namespace input_test {

// A world with a stepped clock at 60 frames per second and an input system.
class InputFixture : public testing::Test {
protected:
    InputFixture() : input(world.AddSystem<engine::InputSystem>()) { world.UseSteppedClock(); }

    void Frame(int count = 1) { world.StepFrames(count); }
    void Post(engine::InputEvent::Type type, engine::KeyCode key = engine::KeyCode::None) {
        engine::InputEvent e;
        e.type = type;
        e.key = key;
        input.Post(e);
    }
    void Mouse(engine::InputEvent::Type type, engine::Vector2 position, int button = 0) {
        engine::InputEvent e;
        e.type = type;
        e.position = position;
        e.button = button;
        // Worked out before Post, from the position the system reports at this moment.
        e.delta = position - input.mousePosition();
        input.Post(e);
    }
    void Finger(engine::InputEvent::Type type, int id, engine::Vector2 position) {
        engine::InputEvent e;
        e.type = type;
        e.fingerId = id;
        e.position = position;
        input.Post(e);
    }

    // Must stay above input: members are initialised in declaration order, and input refers to a
    // system added to this world.
    engine::World world;
    engine::InputSystem& input;
};

} // namespace input_test
