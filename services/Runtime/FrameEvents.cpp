#include "services/Runtime/FrameEvents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Quorval::Master {
namespace {

engine::Ref<FrameEvents>& InstanceRef() {
    static engine::Ref<FrameEvents> instance;
    return instance;
}

} // namespace

FrameEvents::Notice<bool> FrameEvents::OnPause;
FrameEvents::Notice<bool> FrameEvents::OnFocus;
FrameEvents::Notice<float> FrameEvents::OnUpdate;

void FrameEvents::CheckInstance() {
    if (InstanceRef())
        return;
    engine::GameObject* object = engine::GameObject::Create("[Quorval.Master] FrameEvents");
    engine::DontDestroyOnLoad(object);
    InstanceRef() = engine::Ref<FrameEvents>(object->AddComponent<FrameEvents>());
}

FrameEvents* FrameEvents::Instance() { return InstanceRef().Get(); }

engine::MainThreadQueue& FrameEvents::MainThreadActions() {
    static engine::MainThreadQueue queue;
    return queue;
}

void FrameEvents::Update() {
    MainThreadActions().Drain();
    OnUpdate.Raise(engine::Time::DeltaTime());
}

void FrameEvents::OnApplicationPause(bool paused) { OnPause.Raise(paused); }

void FrameEvents::OnApplicationFocus(bool focused) { OnFocus.Raise(focused); }

} // namespace Quorval::Master
