/*
 * Starts and stops the layer's routines on one component that is found through a static reference.
 * Run and Stop both go through CheckInstance, which creates the component when the reference is
 * empty; Instance only looks.
 */
#include "services/Runtime/RoutineRunner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace Quorval::Master {
namespace {

engine::Ref<RoutineRunner>& InstanceRef() {
    static engine::Ref<RoutineRunner> instance;
    return instance;
}

} // namespace

RoutineRunner& RoutineRunner::CheckInstance() {
    if (RoutineRunner* existing = InstanceRef().Get())
        return *existing;
    // The object must survive scene changes, or the routines running on its component would end
    // with the scene.
    engine::GameObject* object = engine::GameObject::Create("[Quorval.Master] RoutineRunner");
    engine::DontDestroyOnLoad(object);
    RoutineRunner* runner = object->AddComponent<RoutineRunner>();
    InstanceRef() = engine::Ref<RoutineRunner>(runner);
    return *runner;
}

RoutineRunner* RoutineRunner::Instance() { return InstanceRef().Get(); }

engine::RoutineHandle RoutineRunner::Run(engine::Routine routine) {
    return CheckInstance().StartCoroutine(std::move(routine));
}

// Creates the runner if there is none yet, even though there is then nothing to stop.
void RoutineRunner::Stop(const engine::RoutineHandle& handle) { CheckInstance().StopCoroutine(handle); }

} // namespace Quorval::Master
