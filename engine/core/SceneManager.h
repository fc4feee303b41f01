#pragma once

#include "engine/core/EngineSystem.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Scene switching for the current World: LoadScene("Hub") replaces the active scene with
// assets/scenes/Hub.json. Objects marked DontDestroyOnLoad stay. The new scene is read, checked and built
// (no callbacks yet) before the old one goes, so a broken scene file leaves the current scene running (and
// logs why); then the old scene's disable and destroy calls run, then the new one's Awake and OnEnable.
//
// Called between frames the switch happens at once; called during a frame (from a component, a routine,
// a UI handler) it happens at the start of the next frame, before input, so no frame runs half in the old
// scene and half in the new. Start of the new scene's components runs before that frame's first Update.
class SceneManager final : public EngineSystem {
public:
    [[nodiscard]] static SceneManager& Current();
    // Returns false when the switch ran now and failed; a deferred switch returns true and reports later.
    static bool LoadScene(std::string_view name);

    bool Load(std::string_view name);
    [[nodiscard]] const std::string& ActiveSceneName() const { return _activeName; }
    [[nodiscard]] bool HasPendingLoad() const { return _pending.has_value(); }

    [[nodiscard]] int Priority() const override { return -1000000; }
    void OnInput() override;

private:
    bool LoadNow(const std::string& name);

    std::string _activeName;
    std::optional<std::string> _pending;
    bool _ranBeforeFirstScene = false;
    bool _ranAfterFirstScene = false;
};

} // namespace engine
