#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LoadTime {
    // Before the World's first scene file is read: nothing of the scene exists yet.
    BeforeFirstScene,
    // Right after the World's first scene has loaded: its objects are created and enabled (Awake and
    // OnEnable have run), Start has not.
    AfterFirstScene,
};

// Start-up work of rooms above the engine, which the engine runs around the first scene each World loads
// (SceneManager does): a service that must be up before any scene object asks for it, a setting the scene
// may not leave as it found it. Main thread.
class LoadHooks {
public:
    // Registers `hook` under `name`; a name already registered for that time keeps its first hook, so a
    // room's registration may run more than once. Hooks of one time run in registration order, but no room
    // should rely on running before another's.
    static void Add(LoadTime when, std::string name, std::function<void()> hook);
    // Runs every hook of that time (SceneManager calls this once per World for each time).
    static void Run(LoadTime when);
    [[nodiscard]] static bool Has(LoadTime when, const std::string& name);
    // Forgets every hook; for tests.
    static void Clear();
};

} // namespace engine
