#pragma once

namespace engine {

// A part of the engine that plugs into the frame loop (physics, rendering, input, UI...).
// Each hook runs once per frame (or per fixed step) in the order the loop defines; among systems,
// lower Priority() runs first. Systems are owned by the World and live as long as it does.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    [[nodiscard]] virtual int Priority() const { return 0; }

    // Input and UI pointer events, before time advances.
    virtual void OnInput() {}
    // After every component's FixedUpdate of one fixed step: step the simulation, dispatch contacts.
    virtual void OnFixedStep() {}
    // After the frame's fixed steps, before Update: write interpolated poses back.
    virtual void OnAfterFixedSteps() {}
    // After LateUpdate and the one-shot before-render callbacks.
    virtual void OnRender() {}
    // When every object of a scene has been destroyed.
    virtual void OnSceneUnloaded(int /*sceneHandle*/) {}
};

} // namespace engine
