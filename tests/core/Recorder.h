#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// Shared journal of lifecycle calls: "Name.Call".
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Records every lifecycle call; optional hooks let a test act from inside a callback.
class Recorder : public engine::Component {
public:
    std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy, onFixedUpdate;

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void FixedUpdate() override { Note("FixedUpdate", onFixedUpdate); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Journal().push_back(Name() + ".LateUpdate"); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

private:
    void Note(const char* call, const std::function<void(Recorder&)>& hook) {
        Journal().push_back(Name() + "." + call);
        if (hook)
            hook(*this);
    }
};

template <int Order>
class OrderedRecorder : public Recorder {
public:
    static constexpr int ExecutionOrder = Order;
};

// A world on a stepped clock, with the journal cleared.
class WorldTest : public ::testing::Test {
protected:
    WorldTest() {
        Journal().clear();
        world.UseSteppedClock();
    }
    ~WorldTest() override { Journal().clear(); }

    // Journal entries that contain `text`, in order.
    static std::vector<std::string> Only(const std::string& text) {
        std::vector<std::string> out;
        for (const auto& e : Journal())
            if (e.find(text) != std::string::npos)
                out.push_back(e);
        return out;
    }

    engine::World world;
};

} // namespace testing_support
