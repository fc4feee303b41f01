#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Tumblewick::Tutorial {

class TutorialHandler;

// Plays the tutorial through by itself, a step every few seconds, for showing the handler off.
class TutorialDemoDriver : public engine::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void RegisterFields(engine::FieldRegistry<TutorialDemoDriver>& r) {
        r.Field("_tutorial", &TutorialDemoDriver::_tutorial)
            .Field("_delayBetweenSteps", &TutorialDemoDriver::_delayBetweenSteps);
    }

    engine::Ref<TutorialHandler> _tutorial;
    float _delayBetweenSteps = 2.5f;

private:
    engine::Routine RunDemo();

    engine::RoutineHandle _routine;
};

} // namespace Tumblewick::Tutorial
