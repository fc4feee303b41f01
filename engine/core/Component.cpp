/*
 * Connects a component to its game object and, through that, to the World's services. The name and
 * transform are forwarded to the object, delayed calls go to the World's invoke scheduler, and
 * coroutines go to its routine scheduler. The forwarding methods dereference _gameObject
 * unchecked, so the component must be attached to an object before they are called.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return _gameObject->transform(); }

const std::string& Component::Name() const { return _gameObject->Name(); }

void Component::SetName(std::string name) { _gameObject->SetName(std::move(name)); }

// Goes by the delivered OnEnable rather than the switch, so an enabled component whose OnEnable
// has not run answers false.
bool Component::isActiveAndEnabled() const { return _enabledCalled && !IsDestroyed(); }

void Component::SetEnabled(bool enabled) {
    if (_isTransform || _enabled == enabled)
        return;
    _enabled = enabled;
    // The new switch value is already stored; before Awake, inside a creation batch or after
    // destruction, no callback is delivered for it here.
    if (IsDestroyed() || _batchPending || !_awoken)
        return;
    World& world = _gameObject->world();
    if (enabled && _gameObject->activeInHierarchy())
        world.DeliverEnable(*this);
    else if (!enabled)
        world.DeliverDisable(*this);
}

void Component::Invoke(const std::string& methodName, float delaySeconds) {
    _gameObject->world().Invokes().Schedule(*this, methodName, delaySeconds, 0.0f);
}

void Component::InvokeRepeating(const std::string& methodName, float delaySeconds, float repeatRateSeconds) {
    // Invoke passes a rate of 0 for a single call, so a repeating one needs a positive rate.
    if (repeatRateSeconds <= 0.0f) {
        LogError("InvokeRepeating: the repeat rate of " + Name() + "." + methodName + " must be above 0.");
        return;
    }
    _gameObject->world().Invokes().Schedule(*this, methodName, delaySeconds, repeatRateSeconds);
}

void Component::CancelInvoke() { _gameObject->world().Invokes().Cancel(*this); }

void Component::CancelInvoke(const std::string& methodName) {
    _gameObject->world().Invokes().Cancel(*this, methodName);
}

bool Component::IsInvoking() const { return _gameObject->world().Invokes().IsInvoking(*this); }

bool Component::IsInvoking(const std::string& methodName) const {
    return _gameObject->world().Invokes().IsInvoking(*this, methodName);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (IsDestroyed() || !_gameObject->activeInHierarchy()) {
        LogWarning("Coroutine couldn't be started because the game object '" + Name() + "' is inactive!");
        return {};
    }
    return _gameObject->world().Routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    if (handle)
        _gameObject->world().Routines().Stop(handle.Id());
}

void Component::StopAllCoroutines() { _gameObject->world().Routines().StopAll(*this); }

} // namespace engine
