/*
 * Raises pause, focus and frame notices from one component's engine callbacks. An ad's pause takes
 * a second route: DeliverForwardedPause raises it directly and queues its value, and
 * OnApplicationPause drops the World's matching echo. The echo queue and the ad flag have no lock,
 * so both routes belong on the main thread.
 */
#include "services/Runtime/FrameEvents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <deque>

namespace Quorval::Master {
namespace {

engine::Ref<FrameEvents>& InstanceRef() {
    static engine::Ref<FrameEvents> instance;
    return instance;
}

// Forwarded pause notices the World will echo to OnApplicationPause, oldest first.
std::deque<bool>& PendingEchoes() {
    static std::deque<bool> echoes;
    return echoes;
}

bool raisingAdPause = false;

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

void FrameEvents::DeliverForwardedPause(bool paused) {
    // Restoring the earlier value, not false, keeps the flag true for an outer ad notice when a
    // handler delivers another inside it.
    const bool outer = raisingAdPause;
    raisingAdPause = true;
    OnPause.Raise(paused);
    raisingAdPause = outer;
    if (engine::World* world = engine::World::CurrentOrNull()) {
        // Recorded only when a World exists to echo it; a leftover entry would swallow a later
        // notice of equal value.
        PendingEchoes().push_back(paused);
        world->PostApplicationPause(paused);
    }
}

bool FrameEvents::RaisingAdPause() { return raisingAdPause; }

void FrameEvents::OnApplicationPause(bool paused) {
    std::deque<bool>& echoes = PendingEchoes();
    // With true, false queued, an incoming true is dropped; a second true then differs from the
    // front and is raised.
    if (!echoes.empty() && echoes.front() == paused) {
        echoes.pop_front();
        return;
    }
    OnPause.Raise(paused);
}

void FrameEvents::OnApplicationFocus(bool focused) { OnFocus.Raise(focused); }

} // namespace Quorval::Master
