#pragma once

namespace Tumblewick {

// The frame rate the game asks for: set before the first scene loads and again once it has loaded (a
// scene object could have changed it while being created). Never changed afterwards.
class StartupFrameRate {
public:
    static constexpr int TargetFrameRate = 60;

    // Puts both settings on the engine's load hooks; harmless to call again.
    static void RegisterLoadHooks();

private:
    static void Apply();
};

} // namespace Tumblewick
